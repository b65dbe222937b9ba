/*
 * Runs prepare on helper threads and commit on the calling thread in index order, and falls back
 * to a plain loop when threads would bring nothing. OrderedRun shares one mutex and condition
 * variable between the workers and the committer. Workers claim the next index, prepare it
 * unlocked, then publish its readiness, weight and any exception. The committer waits for each
 * index in turn, commits it and frees its weight, which lets workers claim further items. Stop
 * joins every thread before the run's references to prepare and held go out of scope.
 */
#include "packvfs/format/ordered_work.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace packvfs {
namespace {

// The same contract without threads: worker 0, prepare directly before commit, stopping at the
// first false commit; an exception from prepare leaves here at once.
bool RunInline(std::size_t count, const std::function<void(std::size_t, unsigned)>& prepare,
               const std::function<bool(std::size_t)>& commit) {
    for (std::size_t i = 0; i < count; ++i) {
        prepare(i, 0);
        if (!commit(i)) {
            return false;
        }
    }
    return true;
}

class OrderedRun {
  public:
    // An ahead of 0 becomes 1, so the next item to commit can always be started.
    OrderedRun(std::size_t count, std::size_t ahead,
               const std::function<void(std::size_t, unsigned)>& prepare, const HeldWeight& held)
        : count_(count), ahead_(ahead < 1 ? 1 : ahead), prepare_(prepare), held_(held), ready_(count, 0),
          weights_(count, 0), errors_(count) {}

    ~OrderedRun() { Stop(); }

    // Starts up to `workers` threads; returns how many started.
    unsigned Start(unsigned workers) {
        for (unsigned w = 0; w < workers; ++w) {
            try {
                threads_.emplace_back([this, w] { Work(w); });
            } catch (const std::system_error&) {
                // A thread that cannot be created ends the start-up, and the run goes on with the
                // threads already running.
                break;
            }
        }
        return static_cast<unsigned>(threads_.size());
    }

    bool CommitAll(const std::function<bool(std::size_t)>& commit) {
        for (std::size_t i = 0; i < count_; ++i) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return ready_[i] != 0; });
            }
            // errors_[i] is read unlocked: it was written under the mutex before ready_[i], which
            // this thread saw set under the same mutex.
            if (errors_[i]) {
                Stop();
                std::rethrow_exception(errors_[i]);
            }
            const bool ok = commit(i);
            {
                std::lock_guard lock(mutex_);
                // committed_ advances even when commit returns false, so workers may start further
                // items until the destructor's Stop sets stopping_.
                committed_ = i + 1;
                heldWeight_ -= weights_[i];
            }
            changed_.notify_all();
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
        threads_.clear();
    }

  private:
    void Work(unsigned worker) {
        std::unique_lock lock(mutex_);
        for (;;) {
            // Example with ahead 3 and committed_ 2: items 2 to 4 may start, but those past item 2
            // only while the held weight is at most the limit, so the total can exceed the limit
            // by the weights of items already started.
            changed_.wait(lock, [&] {
                return stopping_ || next_ >= count_ ||
                       (next_ < committed_ + ahead_ && (next_ == committed_ || heldWeight_ <= held_.limit));
            });
            if (stopping_ || next_ >= count_) {
                return;
            }
            const std::size_t item = next_++;
            lock.unlock();
            std::exception_ptr error;
            std::size_t weight = 0;
            try {
                prepare_(item, worker);
                weight = held_.of ? held_.of(item) : 0;
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            errors_[item] = error;
            weights_[item] = weight;
            heldWeight_ += weight;
            ready_[item] = 1;
            changed_.notify_all();
        }
    }

    const std::size_t count_;
    const std::size_t ahead_;
    const std::function<void(std::size_t, unsigned)>& prepare_;
    const HeldWeight& held_;
    std::mutex mutex_;
    std::condition_variable changed_; // an item became ready, one was committed, or the run is stopping
    std::size_t next_ = 0;            // the next item to prepare
    std::size_t committed_ = 0;       // items committed so far
    std::size_t heldWeight_ = 0;      // of the items prepared and not yet committed
    bool stopping_ = false;
    std::vector<char> ready_;
    std::vector<std::size_t> weights_;
    std::vector<std::exception_ptr> errors_;
    std::vector<std::thread> threads_;
};

} // namespace

bool RunOrdered(std::size_t count, unsigned workers, std::size_t ahead,
                const std::function<void(std::size_t, unsigned)>& prepare,
                const std::function<bool(std::size_t)>& commit, const HeldWeight& held) {
    if (workers <= 1 || count <= 1) {
        return RunInline(count, prepare, commit);
    }
    OrderedRun run(count, ahead, prepare, held);
    if (run.Start(workers) == 0) {
        return RunInline(count, prepare, commit);
    }
    return run.CommitAll(commit);
}

} // namespace packvfs

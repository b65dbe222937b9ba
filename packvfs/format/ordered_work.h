// Runs work items on helper threads while their results are taken in order on the calling thread: the pack
// writer compresses several files at once and still writes them in the walk's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace packvfs {

// A bound on what prepared items may hold while they wait for their commit (bytes, say): once the items
// prepared and not yet committed weigh more than limit, no further item is started until commits bring the
// weight down. The next item to commit is always started, so the run never stalls.
struct HeldWeight {
    std::size_t limit = SIZE_MAX;
    std::function<std::size_t(std::size_t)> of; // an item's weight, asked right after it was prepared
};

// Calls prepare(i, worker) for every i in [0, count) on up to `workers` threads (worker: which one, below
// `workers`; each worker runs one item at a time), never more than `ahead` items past
// the next one to commit, and commit(i) on the calling thread in order of i. A false commit stops the run:
// no further item is prepared or committed. An exception from prepare(i) is rethrown by the calling thread
// when item i's turn comes, after every helper thread has been joined. With workers <= 1, or when no
// thread can be started, everything runs on the calling thread as worker 0, prepare(i) directly before
// commit(i).
// held, when given, bounds the prepared items' weight as well.
// Returns false when a commit returned false.
bool RunOrdered(std::size_t count, unsigned workers, std::size_t ahead,
                const std::function<void(std::size_t, unsigned)>& prepare,
                const std::function<bool(std::size_t)>& commit, const HeldWeight& held = {});

} // namespace packvfs

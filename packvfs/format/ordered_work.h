// Runs work items on helper threads while their results are taken in order on the calling thread: the pack
// writer compresses several files at once and still writes them in the walk's order.
#pragma once

#include <cstddef>
#include <functional>

namespace packvfs {

// Calls prepare(i, worker) for every i in [0, count) on up to `workers` threads (worker: which one, below
// `workers`; each worker runs one item at a time), never more than `ahead` items past
// the next one to commit, and commit(i) on the calling thread in order of i. A false commit stops the run:
// no further item is prepared or committed. An exception from prepare(i) is rethrown by the calling thread
// when item i's turn comes, after every helper thread has been joined. With workers <= 1, or when no
// thread can be started, everything runs on the calling thread as worker 0, prepare(i) directly before
// commit(i).
// Returns false when a commit returned false.
bool RunOrdered(std::size_t count, unsigned workers, std::size_t ahead,
                const std::function<void(std::size_t, unsigned)>& prepare,
                const std::function<bool(std::size_t)>& commit);

} // namespace packvfs

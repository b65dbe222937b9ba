// Running the test thread's messages, so windows the test made stay responsive while it waits.
#pragma once

namespace test_support {

// Runs this thread's pending messages for about `ms` milliseconds (just the pending ones, given 0).
void PumpMessages(unsigned long ms);

} // namespace test_support

#pragma once
// Play time: from each start or continue to the next stop, posted as a "USER_TOTAL_TIME" session
// record at once, on a thread of its own, at every stop.

#include <cstdint>

namespace Orvane {

class PlayTimeCheckService {
public:
    static void Start();
    // When this run's play time began (seconds, UTC epoch).
    static int64_t RunStartSeconds();
    static void Reset();
};

} // namespace Orvane

#pragma once
// Once per application start: a retention record on the first run and on the first run of each
// later day, sent once the SDK has initialised.

namespace Orvane {

class RetentionCheckService {
public:
    static constexpr const char* LatestDateKey = "LATEST_DATE";
    static void Run();
};

} // namespace Orvane

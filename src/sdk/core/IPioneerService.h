#pragma once
// Services told first when the application continues after a stop.

namespace Orvane {

class IPioneerService {
public:
    virtual ~IPioneerService() = default;
    virtual void OnPreContinue() = 0;
};

} // namespace Orvane

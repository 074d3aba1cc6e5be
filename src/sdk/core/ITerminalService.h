#pragma once
// Services told last when the application stops.

namespace Orvane {

class ITerminalService {
public:
    virtual ~ITerminalService() = default;
    virtual void OnPostStop() = 0;
};

} // namespace Orvane

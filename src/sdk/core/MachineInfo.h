#pragma once
// What this machine says about itself, for the device information of records and requests.
// Every field has a fallback, so nothing is ever empty.

#include <string>

namespace Orvane {

struct MachineInfo {
    std::string os;         // "ubuntu 22.04.4 lts (linux 6.5.0)"
    std::string model;      // the DMI product name
    std::string deviceName; // the host name
    std::string deviceType; // "desktop"
    std::string cpu;        // the processor model name
    std::string gpu;        // the graphics driver of the first card
    std::string gpuType;    // the kind of graphics interface
    std::string language;   // "English", from LC_ALL / LC_MESSAGES / LANG
    std::string machineId;  // /etc/machine-id, the engine's unique device identifier

    static MachineInfo Read();
    // "English" for "en_GB.UTF-8"; "Unknown" when unset or not known.
    static std::string LanguageName(const std::string& locale);
};

} // namespace Orvane

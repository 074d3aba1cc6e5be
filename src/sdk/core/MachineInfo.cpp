/*
 * Builds a description of the machine from uname, small system files, sysfs and environment
 * variables. The helpers turn a missing or unreadable source into an empty string instead of an
 * error, and Read() then moves on to a second source or a fixed text. Nothing is cached, so each
 * Read() goes back to the system.
 */
#include "sdk/core/MachineInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Orvane {

namespace {

std::string Trim(std::string s) {
    // Quotes count as blanks here because os-release values are often quoted: PRETTY_NAME="Ubuntu
    // 22.04" yields the bare text.
    const auto first = s.find_first_not_of(" \t\r\n\"");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\"");
    return s.substr(first, last - first + 1);
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// The value after "key=" or "key:" in a file of such lines.
std::string Field(const std::string& path, const std::string& key, char separator) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first separator only, so a value may contain it again. Both sides are
        // trimmed, which lets "model name<tab>: X" match the key "model name". The first match
        // wins; for cpuinfo that is the first processor listed.
        const auto at = line.find(separator);
        if (at == std::string::npos) continue;
        if (Trim(line.substr(0, at)) == key) return Trim(line.substr(at + 1));
    }
    return {};
}

std::string Or(std::string value, const char* fallback) {
    return value.empty() ? std::string(fallback) : value;
}

std::string GraphicsDriver() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
        const std::string name = entry.path().filename().string();
        // Entries such as card0-HDMI-A-1 are connectors of a card, not cards, and are skipped;
        // card0 passes.
        if (!name.starts_with("card") || name.find('-') != std::string::npos) continue;
        // The link's last path part is the driver name: a target ending in drivers/i915 gives
        // "i915". A card without the link sets ec, and the search goes on to the next entry.
        const auto driver = std::filesystem::read_symlink(entry.path() / "device/driver", ec);
        if (!ec) return driver.filename().string();
    }
    return {};
}

} // namespace

std::string MachineInfo::LanguageName(const std::string& locale) {
    static const std::map<std::string, std::string> names = {
        {"ar", "Arabic"},     {"cs", "Czech"},     {"da", "Danish"},    {"de", "German"},
        {"el", "Greek"},      {"en", "English"},   {"es", "Spanish"},   {"fi", "Finnish"},
        {"fr", "French"},     {"he", "Hebrew"},    {"hi", "Hindi"},     {"hu", "Hungarian"},
        {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},  {"ko", "Korean"},
        {"nl", "Dutch"},      {"no", "Norwegian"}, {"nb", "Norwegian"}, {"pl", "Polish"},
        {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},   {"sv", "Swedish"},
        {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
        {"zh", "Chinese"},
    };
    // Keeps the part before territory, encoding or modifier: "pt_BR.UTF-8" gives "pt". "C" has no
    // separator, stays whole and ends as "Unknown", as does an empty locale.
    const std::string code = locale.substr(0, locale.find_first_of("_.@"));
    const auto it = names.find(code);
    return it == names.end() ? "Unknown" : it->second;
}

MachineInfo MachineInfo::Read() {
    MachineInfo info;
    utsname uts{};
    const bool haveUts = ::uname(&uts) == 0;
    const std::string kernel = haveUts ? std::string(uts.sysname) + " " + uts.release : "";
    std::string os = Field("/etc/os-release", "PRETTY_NAME", '=');
    // The kernel stands alone when there is no distribution name, and follows it in brackets when
    // both are known.
    if (os.empty())
        os = kernel;
    else if (!kernel.empty())
        os += " (" + kernel + ")";
    info.os = Or(os, "linux");
    info.model = Or(FirstLine("/sys/class/dmi/id/product_name"), "pc");
    // The buffer is zero-filled and its last byte is never offered to gethostname, so even a
    // cut-off name stays terminated.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) info.deviceName = host;
    info.deviceName = Or(info.deviceName, "desktop");
    info.deviceType = "desktop";
    info.cpu = Or(Field("/proc/cpuinfo", "model name", ':'), haveUts ? uts.machine : "cpu");
    info.gpu = Or(GraphicsDriver(), "software renderer");
    info.gpuType = "sdl2";
    std::string locale;
    // The first variable that is set and not empty wins, which is the usual precedence of locale
    // variables.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            locale = v;
            break;
        }
    info.language = LanguageName(locale);
    info.machineId = FirstLine("/etc/machine-id");
    if (info.machineId.empty()) info.machineId = FirstLine("/var/lib/dbus/machine-id");
    return info;
}

} // namespace Orvane

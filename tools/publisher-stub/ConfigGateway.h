#pragma once
// Answers the game's configuration requests from a JSON file of running A/B tests, read afresh
// for every request so that edits apply at once.
//
// The file:
//   {
//     "configs":      { "name": value, ... },           values every device gets
//     "campaignMeta": { "name": true, ... },
//     "tests": [ { "name": "test", "variants": [ { "name": value, ... }, ... ] }, ... ]
//   }
// A device stays in the test it reports running when the file still lists it, else joins the
// first test; it keeps the variant whose values it reports, else gets one picked from its
// "deviceId". The variant's values join "configs" and are the values under test.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace stub {

// The configuration endpoint's body: a JSON object, read bounded. Throws BadBody otherwise.
// Callable without a server (the fuzz targets call it).
nlohmann::ordered_json ReadConfigRequest(std::string_view body);

class ConfigGateway {
public:
    // No file: every answer is empty.
    explicit ConfigGateway(std::string file);

    // The answer to one request body (already parsed). Throws std::runtime_error when the file
    // cannot be read or does not have the shape above.
    nlohmann::ordered_json Answer(const nlohmann::ordered_json& request) const;

private:
    std::string file_;
};

} // namespace stub

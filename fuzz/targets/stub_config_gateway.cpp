// The stand-in service's configuration endpoint: the file of running tests and one request body,
// given as one input split at the first line "=====". The request is read as the endpoint reads
// it, answered from the file, and the answer written as the endpoint writes it.

#include "ConfigGateway.h"
#include "EnvelopeReader.h"
#include "FuzzSupport.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::string file = fuzz::ScratchFolder() + "/tests.json";
    const std::string_view text = fuzz::Text(data, size);
    constexpr std::string_view kSplit = "\n=====\n";
    const size_t split = text.find(kSplit);
    const std::string_view tests = text.substr(0, split);
    const std::string_view body =
        split == std::string_view::npos ? std::string_view{} : text.substr(split + kSplit.size());
    if (!fuzz::WriteFile(file, tests)) return 0;

    nlohmann::ordered_json request;
    try {
        request = stub::ReadConfigRequest(body);
    } catch (const stub::BadBody&) {
        return 0;
    }
    nlohmann::ordered_json answer;
    try {
        answer = stub::ConfigGateway(file).Answer(request);
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Text that is not UTF-8, or a running test that is not a text, makes the endpoint answer 500,
    // as it does for a broken file.
    try {
        (void)answer.dump();
        (void)answer.value("runningAbTesting", "");
    } catch (const nlohmann::json::type_error&) {
    }
    return 0;
}

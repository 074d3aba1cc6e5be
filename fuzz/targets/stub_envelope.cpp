// A request body of the stand-in service's event-log endpoints: read as a batch and as a single
// envelope, and the batch's reply written as the endpoint writes it.

#include "EnvelopeReader.h"
#include "FuzzSupport.h"
#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view body = fuzz::Text(data, size);
    try {
        const stub::BatchIntake intake = stub::ReadBatch(body);
        nlohmann::ordered_json reply = {{"successCount", intake.rows.size()},
                                        {"failCount", intake.errors.size()},
                                        {"errors", nlohmann::ordered_json::array()}};
        for (const stub::EnvelopeError& error : intake.errors)
            reply["errors"].push_back({{"exception", error.exception}, {"data", error.data}});
        (void)engine::DumpJson(reply);
    } catch (const stub::BadBody&) {
    }
    try {
        const nlohmann::json envelope = stub::ReadSingleBody(body);
        std::string problem;
        (void)stub::ReadEnvelope(envelope, &problem);
    } catch (const stub::BadBody&) {
    }
    return 0;
}

#pragma once
// Reads the event-log envelopes the game posts, singly or in batches, into rows to store. Plain
// functions of the request body, callable without a server (the fuzz targets call them). Every
// body is read bounded in size and nesting.

#include "RecordStore.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace stub {

// A request body that is not the JSON its endpoint takes; answered 400 with what().
struct BadBody : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An envelope turned away, in the reply's terms: the problem and the envelope text as received.
struct EnvelopeError {
    std::string exception;
    std::string data;
};

struct BatchIntake {
    std::vector<RecordRow> rows;
    std::vector<EnvelopeError> errors;
};

// The row of one envelope object, or nothing with every problem found written to `problem`.
// Required: "data" (a string holding the record's JSON object), "event", "packageName",
// "platform" (non-empty strings) and "clientSendTime" (an integer). "URL" is optional.
std::optional<RecordRow> ReadEnvelope(const nlohmann::json& envelope, std::string* problem);

// A batch body is a JSON array whose every element is the JSON text of one envelope.
// Throws BadBody when the body is not such an array; bad elements become errors.
BatchIntake ReadBatch(std::string_view body);

// The single endpoint's body is one envelope object. Throws BadBody when it is not JSON or not
// an object.
nlohmann::json ReadSingleBody(std::string_view body);

} // namespace stub

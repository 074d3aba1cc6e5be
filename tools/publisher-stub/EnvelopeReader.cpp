/*
 * Turns request bodies into rows ready to store and puts into words why an envelope is refused. A
 * body that is unusable as a whole throws BadBody, while a bad envelope inside a batch only
 * becomes an error entry and the others go on. ReadBatch runs each element through ReadEnvelope
 * itself; ReadSingleBody leaves that step, and so the field checks, to its caller.
 */
#include "EnvelopeReader.h"

#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

namespace stub {

namespace {

using nlohmann::json;

// Problems join into one text, such as: missing field "event"; missing field "platform". A null
// `problem` means the caller does not want it.
void Note(std::string* problem, std::string_view text) {
    if (!problem) return;
    if (!problem->empty()) *problem += "; ";
    *problem += text;
}

// The string under `key` when it is a non-empty string, else notes why not.
const std::string* RequiredText(const json& envelope, const char* key, std::string* problem) {
    const auto it = envelope.find(key);
    if (it == envelope.end() || it->is_null()) {
        Note(problem, std::string("missing field \"") + key + "\"");
        return nullptr;
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        Note(problem, std::string("field \"") + key + "\" must be a non-empty string");
        return nullptr;
    }
    // Points into the envelope, so it is good only as long as the envelope lives unchanged.
    return &it->get_ref<const std::string&>();
}

} // namespace

std::optional<RecordRow> ReadEnvelope(const json& envelope, std::string* problem) {
    if (!envelope.is_object()) {
        Note(problem, "envelope is not a JSON object");
        return std::nullopt;
    }
    // Collected apart from `problem`, because an empty `found` is the test for success and
    // `problem` may be null or already hold text.
    std::string found;
    const std::string* data = RequiredText(envelope, "data", &found);
    std::string uuid;
    if (data) {
        // Read for its uuid, but stored as the text it came as.
        const auto record = engine::ParseJson(*data);
        if (!record || !record->is_object()) {
            Note(&found, "field \"data\" does not hold a JSON object" +
                             (record ? std::string() : " (" + record.problem().what + ")"));
            data = nullptr;
        } else if (const auto it = record->find("uuid"); it != record->end() && it->is_string()) {
            // Without a string uuid the row's stays empty, and the store then cannot recognise a
            // repeat of the record.
            uuid = it->get<std::string>();
        }
    }
    const std::string* event = RequiredText(envelope, "event", &found);
    const std::string* package = RequiredText(envelope, "packageName", &found);
    // Platform and send time are checked but do not go into the row.
    RequiredText(envelope, "platform", &found);
    const auto sendTime = envelope.find("clientSendTime");
    if (sendTime == envelope.end() || sendTime->is_null())
        Note(&found, "missing field \"clientSendTime\"");
    else if (!sendTime->is_number_integer())
        Note(&found, "field \"clientSendTime\" must be an integer");
    // Each null pointer above came with a note, so past this check data, event and package can be
    // dereferenced.
    if (!found.empty()) {
        Note(problem, found);
        return std::nullopt;
    }
    return RecordRow{*event, *package, *data, std::move(uuid)};
}

BatchIntake ReadBatch(std::string_view body) {
    const auto parsed = engine::ParseJson(body);
    if (!parsed) throw BadBody("batch body is not valid JSON: " + parsed.problem().what);
    const json& batch = *parsed;
    if (!batch.is_array()) throw BadBody("batch body must be a JSON array of envelope texts");
    BatchIntake intake;
    // Each element lands in exactly one of the two lists, so their sizes add up to the batch's
    // length.
    for (const json& element : batch) {
        if (!element.is_string()) {
            intake.errors.push_back({"batch element is not a string holding an envelope's JSON",
                                     engine::DumpJson(element)});
            continue;
        }
        const std::string& text = element.get_ref<const std::string&>();
        const auto envelope = engine::ParseJson(text);
        std::string problem;
        if (!envelope)
            problem = "envelope is not valid JSON: " + envelope.problem().what;
        else if (auto row = ReadEnvelope(*envelope, &problem)) {
            intake.rows.push_back(std::move(*row));
            continue;
        }
        intake.errors.push_back({problem, text});
    }
    return intake;
}

json ReadSingleBody(std::string_view body) {
    auto envelope = engine::ParseJson(body);
    if (!envelope) throw BadBody("body is not valid JSON: " + envelope.problem().what);
    if (!envelope->is_object()) throw BadBody("body must be one envelope, a JSON object");
    return std::move(*envelope);
}

} // namespace stub

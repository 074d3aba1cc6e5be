/*
 * Answers configuration requests from a JSON file, with one variant of one A/B test laid over the
 * file's plain values. ReadConfigRequest turns a request body into an object, and
 * ConfigGateway::Answer uses it to choose the test and the variant. A bad body throws BadBody
 * while a bad config file throws std::runtime_error, so the caller can tell them apart. The
 * gateway holds only the file's path and reads the file anew for each answer, so edits take effect
 * at once.
 */
#include "ConfigGateway.h"

#include "EnvelopeReader.h"
#include "engine/core/Json.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace stub {

namespace {

using nlohmann::ordered_json;

ordered_json ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot read config file {}", path));
    std::stringstream text;
    text << in.rdbuf();
    auto file = engine::ParseOrderedJson(text.str(), path);
    if (!file) throw std::runtime_error(fmt::format("config file {}", file.problem().Text()));
    if (!file->is_object())
        throw std::runtime_error(fmt::format("config file {} is not a JSON object", path));
    return std::move(*file);
}

// The member `key` of `object` when it has the expected type, an empty value when absent.
ordered_json Member(const ordered_json& object, const char* key, ordered_json::value_t type,
                    const std::string& where) {
    // A null counts as absent. Building from the type alone gives {} or [], so callers can use the
    // result without another check.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return ordered_json(type);
    if (it->type() != type)
        throw std::runtime_error(
            fmt::format("config file {}: \"{}\" has the wrong type", where, key));
    return *it;
}

// The text under `key` when `object` is an object holding a string there, else "".
std::string TextOf(const ordered_json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// FNV-1a: the same device lands in the same variant on every run and machine.
uint64_t Hash(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    // Read as unsigned so that bytes above 127 mix in the same way whether or not plain char is
    // signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

ordered_json ReadConfigRequest(std::string_view body) {
    auto request = engine::ParseOrderedJson(body);
    if (!request) throw BadBody("body is not valid JSON: " + request.problem().what);
    if (!request->is_object()) throw BadBody("body must be a configuration request, a JSON object");
    return std::move(*request);
}

ConfigGateway::ConfigGateway(std::string file) : file_(std::move(file)) {}

ordered_json ConfigGateway::Answer(const ordered_json& request) const {
    // These four keys are in every answer, even when there is no file or no test.
    ordered_json answer = {{"runningAbTesting", ""},
                           {"abTestingFields", ordered_json::array()},
                           {"campaignMeta", ordered_json::object()},
                           {"configs", ordered_json::object()}};
    if (file_.empty()) return answer;
    const ordered_json file = ReadFile(file_);
    const auto object = ordered_json::value_t::object;
    answer["configs"] = Member(file, "configs", object, file_);
    answer["campaignMeta"] = Member(file, "campaignMeta", object, file_);
    const ordered_json tests = Member(file, "tests", ordered_json::value_t::array, file_);
    if (tests.empty()) return answer;

    // Every test is checked, not just the one used, so a nameless test shows up whichever device
    // asks. It also means an empty running name can match no test.
    for (const ordered_json& test : tests)
        if (TextOf(test, "name").empty())
            throw std::runtime_error(
                fmt::format("config file {}: every test needs a \"name\"", file_));
    const std::string running = TextOf(request, "runningAbTesting");
    // The first test is the default; a request that names another test in the file stays with that
    // one.
    const ordered_json* test = &tests.front();
    for (const ordered_json& candidate : tests)
        if (TextOf(candidate, "name") == running) {
            test = &candidate;
            break;
        }
    const ordered_json variants = Member(*test, "variants", ordered_json::value_t::array, file_);
    for (const ordered_json& variant : variants)
        if (!variant.is_object())
            throw std::runtime_error(
                fmt::format("config file {}: every variant is an object of values", file_));

    answer["runningAbTesting"] = TextOf(*test, "name");
    if (variants.empty()) return answer;
    const ordered_json* chosen = nullptr;
    const auto held = request.find("abTestingConfigs");
    // A device keeps the variant it already holds as long as the file still has it unchanged. The
    // comparison goes through nlohmann::json, which sorts keys, because ordered_json would find
    // {"a":1,"b":2} and {"b":2,"a":1} different.
    if (running == TextOf(*test, "name") && held != request.end() && held->is_object())
        for (const ordered_json& variant : variants)
            if (nlohmann::json(variant) == nlohmann::json(*held)) chosen = &variant;
    if (!chosen) {
        const auto properties = request.find("properties");
        const std::string device =
            properties != request.end() ? TextOf(*properties, "deviceId") : std::string();
        // The list is not empty here, so the remainder is a valid index: a hash of 7 with 3
        // variants picks index 1. Requests without a device id hash the empty text and so share
        // one variant. Adding or removing variants can move devices to another one.
        chosen = &variants[Hash(device) % variants.size()];
    }
    // A variant's value replaces the file's own value under the same key, and abTestingFields
    // lists the keys that came from the test.
    for (const auto& [key, value] : chosen->items()) {
        answer["configs"][key] = value;
        answer["abTestingFields"].push_back(key);
    }
    return answer;
}

} // namespace stub

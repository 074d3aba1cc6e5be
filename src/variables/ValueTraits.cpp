/*
 * Converts colours, vectors and single floats between C++ values, JSON and display text. Each
 * record's FromJson hands a table of keys and a matching table of member pointers to ReadMembers,
 * which reads member by member through ReadFloatMember and ReadFloat. A problem text travels back
 * up that chain, gaining the key's name on the way, and an empty result means success. Writing
 * goes through the float traits, so every component follows the same rule for non-finite numbers.
 */
#include "variables/ValueTraits.h"

#include <fmt/format.h>

namespace Mirelo::VariableAsset {

namespace detail {

JsonProblem ReadFloat(const Json& json, float& out) {
    if (!json.is_number()) return "not a number";
    const double wide = json.get<double>();
    // The range is checked on the double because narrowing a value beyond float's range is
    // undefined; 1e39, above float's maximum of about 3.4e38, is refused and `out` stays as it
    // was.
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max())
        return "number out of range";
    out = static_cast<float>(wide);
    return {};
}

JsonProblem ReadFloatMember(const Json& json, const char* key, float& out) {
    auto found = json.find(key);
    // A missing key counts as success, so reading {"x": 2} into (1, 5) gives (2, 5).
    if (found == json.end()) return {};
    if (auto problem = ReadFloat(*found, out)) return std::string(key) + " " + *problem;
    return {};
}

std::string FloatText(float value) {
    return fmt::format("{}", value);
}

} // namespace detail

namespace {
// Reads the listed float members of an object into `out`; absent members keep their values.
template <class V, size_t N>
JsonProblem ReadMembers(const Json& json, V& out, const char* const (&keys)[N],
                        float V::*const (&fields)[N]) {
    if (!json.is_object()) return "not an object";
    // Work on a copy so that a failure halfway leaves `out` whole: {"r": 0.5, "g": "x"} returns "g
    // not a number" and r keeps its old value.
    V read = out;
    for (size_t i = 0; i < N; ++i)
        if (auto problem = detail::ReadFloatMember(json, keys[i], read.*fields[i])) return problem;
    out = read;
    return {};
}
// NaN and infinity become null, which ReadFloat refuses when the JSON is read back.
Json FloatJson(float v) {
    return ValueTraits<float>::ToJson(v);
}
} // namespace

Json ValueTraits<engine::Color>::ToJson(const engine::Color& v) {
    return Json{
        {"r", FloatJson(v.r)}, {"g", FloatJson(v.g)}, {"b", FloatJson(v.b)}, {"a", FloatJson(v.a)}};
}
JsonProblem ValueTraits<engine::Color>::FromJson(const Json& json, engine::Color& out) {
    // Keys and fields pair up by index; the compiler checks only that the lengths agree, so keep
    // both in the same order.
    static const char* const keys[] = {"r", "g", "b", "a"};
    static float engine::Color::*const fields[] = {&engine::Color::r, &engine::Color::g,
                                                   &engine::Color::b, &engine::Color::a};
    return ReadMembers(json, out, keys, fields);
}
std::string ValueTraits<engine::Color>::Text(const engine::Color& v) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", v.r, v.g, v.b, v.a);
}

Json ValueTraits<engine::Vector2>::ToJson(const engine::Vector2& v) {
    return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}};
}
JsonProblem ValueTraits<engine::Vector2>::FromJson(const Json& json, engine::Vector2& out) {
    static const char* const keys[] = {"x", "y"};
    static float engine::Vector2::*const fields[] = {&engine::Vector2::x, &engine::Vector2::y};
    return ReadMembers(json, out, keys, fields);
}
std::string ValueTraits<engine::Vector2>::Text(const engine::Vector2& v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

Json ValueTraits<engine::Vector3>::ToJson(const engine::Vector3& v) {
    return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}};
}
JsonProblem ValueTraits<engine::Vector3>::FromJson(const Json& json, engine::Vector3& out) {
    static const char* const keys[] = {"x", "y", "z"};
    static float engine::Vector3::*const fields[] = {&engine::Vector3::x, &engine::Vector3::y,
                                                     &engine::Vector3::z};
    return ReadMembers(json, out, keys, fields);
}
std::string ValueTraits<engine::Vector3>::Text(const engine::Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

} // namespace Mirelo::VariableAsset

/*
 * Turns the JSON text of a pet look file into Look values that can be drawn. ReadLooks parses the
 * text and picks out the looks by name, then ReadParts fills in the rig and ReadClips the
 * animations, with ReadTrack doing each track of a clip. The small readers at the top give a
 * fallback for a value that is absent or of the wrong kind, so odd input costs one value or entry
 * and not the file. The functions share the caller's problems list and only append to it, so
 * messages come out in reading order.
 */
#include "PetLook.h"

#include "engine/core/Json.h"

#include <fmt/format.h>

#include <cmath>

namespace petview {

namespace {

using nlohmann::json;

// Far more than any pet needs; a bigger file is not a look.
constexpr size_t kMaxParts = 128;
// These limits apply per look, per clip and per track in turn, and only entries that were kept
// count towards them.
constexpr size_t kMaxClips = 64;
constexpr size_t kMaxTracks = 256;
constexpr size_t kMaxKeys = 256;

// Numbers written as strings count as wrong input too: "3" gives the fallback, not 3.
float Number(const json& value, float fallback) {
    if (!value.is_number()) return fallback;
    const double d = value.get<double>();
    return std::isfinite(d) ? static_cast<float>(d) : fallback;
}

float NumberAt(const json& object, const char* key, float fallback) {
    const auto it = object.find(key);
    return it == object.end() ? fallback : Number(*it, fallback);
}

std::string TextAt(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The fallback works per component. With a fallback of {1, 1, 1}, the array [2] gives {2, 1, 1},
// while a bare number 2 is not an array and gives {1, 1, 1}.
engine::Vector3 VectorAt(const json& object, const char* key, engine::Vector3 fallback) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return fallback;
    const json& a = *it;
    return {a.size() > 0 ? Number(a[0], fallback.x) : fallback.x,
            a.size() > 1 ? Number(a[1], fallback.y) : fallback.y,
            a.size() > 2 ? Number(a[2], fallback.z) : fallback.z};
}

// On false `out` is left as it was, so the caller must drop the track and not use the property.
bool ReadProperty(std::string_view text, engine::AnimatedProperty& out) {
    using P = engine::AnimatedProperty;
    if (text == "position")
        out = P::LocalPosition;
    else if (text == "rotation")
        out = P::LocalEulerAngles;
    else if (text == "scale")
        out = P::LocalScale;
    else if (text == "alpha")
        out = P::SpriteAlpha;
    else
        return false;
    return true;
}

void ReadParts(const json& parts, Look& look, std::vector<std::string>& problems) {
    if (!parts.is_array()) return;
    for (const json& p : parts) {
        // Tested before the entry is read, so 128 parts are kept and one more entry gives a single
        // message and ends the reading, however many follow.
        if (look.parts.size() >= kMaxParts) {
            problems.push_back(
                fmt::format("{}: parts past the first {} left out", look.name, kMaxParts));
            return;
        }
        if (!p.is_object() || TextAt(p, "name").empty()) {
            problems.push_back(fmt::format("{}: a part without a name left out", look.name));
            continue;
        }
        LookPart part;
        part.name = TextAt(p, "name");
        part.sprite = TextAt(p, "sprite");
        // Kept as a bare name and not checked here. AddPet looks it up among the parts it has
        // already built, so look.parts must stay in file order.
        part.parent = TextAt(p, "parent");
        // Read as a vector of three, but parts are flat, so a third number is ignored here and in
        // the scale below.
        const engine::Vector3 position = VectorAt(p, "position", {});
        part.position = {position.x, position.y};
        part.rotation = NumberAt(p, "rotation", 0);
        const engine::Vector3 scale = VectorAt(p, "scale", {1, 1, 1});
        part.scale = {scale.x, scale.y};
        // Clamped while still a float, because converting a float outside the range of int is
        // undefined. An order of 40000 becomes 32000, and 2.7 is cut to 2.
        part.order = static_cast<int>(std::clamp(NumberAt(p, "order", 0), -32000.0f, 32000.0f));
        part.alpha = std::clamp(NumberAt(p, "alpha", 1), 0.0f, 1.0f);
        look.parts.push_back(std::move(part));
    }
}

void ReadTrack(const json& t, engine::AnimationClip& clip, const std::string& where,
               std::vector<std::string>& problems) {
    engine::AnimationTrack track;
    // Read before the checks so that the message below can name the track; the path is empty when
    // the entry is not an object.
    track.path = t.is_object() ? TextAt(t, "path") : std::string();
    if (!t.is_object() || !ReadProperty(TextAt(t, "property"), track.property)) {
        problems.push_back(
            fmt::format("{}: a track of {} without a known property left out", where, track.path));
        return;
    }
    if (TextAt(t, "interpolation") == "smooth")
        track.interpolation = engine::CurveInterpolation::Smooth;
    const auto keys = t.find("keys");
    if (keys == t.end() || !keys->is_array()) return;
    for (const json& k : *keys) {
        if (track.keys.size() >= kMaxKeys) break;
        if (!k.is_array() || k.empty()) continue;
        engine::Keyframe key;
        // The fallback of -1 sends a time that is not a number into the same rejection as a
        // negative one.
        key.time = Number(k[0], -1);
        // Compared with the last key that was kept, and equal times pass, which allows a jump in
        // value. Times 0, 0.5, 0.3, 0.5 keep the first, second and fourth key. This keeps
        // track.keys sorted by time.
        if (key.time < 0 || (!track.keys.empty() && key.time < track.keys.back().time)) {
            problems.push_back(
                fmt::format("{}: a key of {} out of time order left out", where, track.path));
            continue;
        }
        // Values not given are 0, so [0.5, 2] is a key at time 0.5 with the value {2, 0, 0}.
        key.value = {k.size() > 1 ? Number(k[1], 0) : 0, k.size() > 2 ? Number(k[2], 0) : 0,
                     k.size() > 3 ? Number(k[3], 0) : 0};
        track.keys.push_back(key);
    }
    clip.tracks.push_back(std::move(track));
}

void ReadClips(const json& clips, Look& look, std::vector<std::string>& problems) {
    if (!clips.is_array()) return;
    for (const json& c : clips) {
        if (look.clips.size() >= kMaxClips) break;
        if (!c.is_object() || TextAt(c, "name").empty()) {
            problems.push_back(fmt::format("{}: an animation without a name left out", look.name));
            continue;
        }
        engine::AnimationClip clip;
        clip.name = TextAt(c, "name");
        // A missing length counts as 1 and a negative one is raised to 0.
        clip.length = std::max(NumberAt(c, "length", 1), 0.0f);
        const auto loop = c.find("loop");
        clip.loop = loop != c.end() && loop->is_boolean() && loop->get<bool>();
        // Names the clip inside its look in track messages, for example "trapped/idle".
        const std::string where = look.name + "/" + clip.name;
        if (const auto tracks = c.find("tracks"); tracks != c.end() && tracks->is_array())
            for (const json& t : *tracks) {
                if (clip.tracks.size() >= kMaxTracks) break;
                ReadTrack(t, clip, where, problems);
            }
        look.clips.push_back(std::move(clip));
    }
}

} // namespace

std::vector<Look> ReadLooks(std::string_view text, std::string_view source,
                            std::vector<std::string>& problems) {
    std::vector<Look> looks;
    auto parsed = engine::ParseJson(text, source);
    if (!parsed) {
        problems.push_back(fmt::format("{}: {}", parsed.problem().where, parsed.problem().what));
        return looks;
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        problems.push_back(fmt::format("{}: not a JSON object", source));
        return looks;
    }
    // The result follows this list, trapped before released, whatever their order in the file. One
    // missing look is reported and does not stop the other from being read.
    for (const char* name : {"trapped", "released"}) {
        const auto it = root.find(name);
        if (it == root.end() || !it->is_object()) {
            problems.push_back(fmt::format("{}: no \"{}\" look", source, name));
            continue;
        }
        Look look;
        look.name = name;
        look.scale = VectorAt(*it, "scale", {1, 1, 1});
        look.offset = VectorAt(*it, "offset", {});
        if (const auto parts = it->find("parts"); parts != it->end())
            ReadParts(*parts, look, problems);
        if (const auto clips = it->find("animations"); clips != it->end())
            ReadClips(*clips, look, problems);
        if (const auto sounds = it->find("sounds"); sounds != it->end() && sounds->is_array())
            for (const json& s : *sounds)
                if (s.is_string()) look.sounds.push_back(s.get<std::string>());
        looks.push_back(std::move(look));
    }
    return looks;
}

} // namespace petview

/*
 * Converts a scripted play between its JSON list and LevelMove values. ParseLevelMoves checks the
 * outer list and passes each step to ReadMove; the first bad step ends the parse with its problem
 * and no moves. One table serves both directions for the moves that carry an id, while waits are
 * handled apart because their value is a number.
 */
#include "level/LevelMoves.h"

#include "engine/core/Json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

struct Form {
    std::string_view key;
    LevelMove::Kind kind;
};

// A new kind with an id needs a row here: without one KeyOf would write it as "wait" and ReadMove
// would refuse its key.
constexpr Form kIdForms[] = {
    {"bolt", LevelMove::Kind::PickBolt},
    {"hole", LevelMove::Kind::TapHole},
    {"turbine", LevelMove::Kind::ToggleTurbine},
};
constexpr std::string_view kWaitKey = "wait";

std::string_view KeyOf(LevelMove::Kind kind) {
    for (const Form& form : kIdForms)
        if (form.kind == kind) return form.key;
    return kWaitKey;
}

engine::Result<LevelMove> ReadMove(const nlohmann::json& step, size_t index) {
    std::string where = fmt::format("step {}", index + 1);
    // Exactly one key, so begin() below is valid and no step holds two moves, whose order a JSON
    // object would not settle.
    if (!step.is_object() || step.size() != 1)
        return engine::Problem{std::move(where), "expected one of {\"bolt\": id}, {\"hole\": id}, "
                                                 "{\"turbine\": id} or {\"wait\": seconds}, got " +
                                                     engine::DumpJson(step)};
    const auto first = step.begin();
    const std::string& key = first.key();
    const nlohmann::json& value = first.value();
    LevelMove move;
    if (key == kWaitKey) {
        // Finiteness is tested on the float, the type that is stored: 1e39 is finite as a double
        // but infinite as a float, and is refused.
        if (!value.is_number() || !(value.get<double>() >= 0) || !std::isfinite(value.get<float>()))
            return engine::Problem{std::move(where),
                                   "\"wait\" needs a number of seconds, 0 or more"};
        move.kind = LevelMove::Kind::Wait;
        move.seconds = value.get<float>();
        return move;
    }
    for (const Form& form : kIdForms) {
        if (key != form.key) continue;
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            return engine::Problem{std::move(where), fmt::format("\"{}\" needs a cell id", key)};
        move.kind = form.kind;
        move.id = value.get<std::string>();
        return move;
    }
    return engine::Problem{std::move(where), fmt::format("unknown move \"{}\"", key)};
}

} // namespace

engine::Result<std::vector<LevelMove>> ParseLevelMoves(std::string_view json) {
    engine::Result<nlohmann::json> doc = engine::ParseJson(json, "moves");
    if (!doc) return engine::Problem{"moves", "not valid JSON: " + doc.problem().what};
    if (!doc->is_array()) return engine::Problem{"moves", "not a JSON list of steps"};
    std::vector<LevelMove> moves;
    moves.reserve(doc->size());
    for (size_t i = 0; i < doc->size(); ++i) {
        engine::Result<LevelMove> move = ReadMove((*doc)[i], i);
        if (!move) return move.problem();
        moves.push_back(std::move(*move));
    }
    return moves;
}

// Writes one step per line in the form ParseLevelMoves reads. Ids go through the JSON library for
// their quotes and escapes, and its dump throws on an id that is not valid UTF-8.
std::string LevelMovesToJson(const std::vector<LevelMove>& moves) {
    std::string out = "[";
    for (size_t i = 0; i < moves.size(); ++i) {
        const LevelMove& move = moves[i];
        out += i == 0 ? "\n  " : ",\n  ";
        if (move.kind == LevelMove::Kind::Wait)
            out += fmt::format("{{\"{}\": {}}}", kWaitKey, move.seconds);
        else
            out += fmt::format("{{\"{}\": {}}}", KeyOf(move.kind), nlohmann::json(move.id).dump());
    }
    // The extra line break closes the last step's line; an empty list stays "[]".
    out += moves.empty() ? "]\n" : "\n]\n";
    return out;
}

#pragma once
// The sound ids the game plays: each is the name of a clip in the clip library (the stem of a WAV
// in assets/sounds). Some ids are prefixes completed with a number: "piece-touch" 1 to 4,
// "box-pop" 1 to 3, "break_" and "break_success_" 1 or 2.

#include <string>
#include <string_view>

struct SoundName {
    static constexpr std::string_view ingame_music = "bgm-ingame";
    static constexpr std::string_view bgm_menu = "bgm-menu";
    static constexpr std::string_view level_win = "level-win";
    static constexpr std::string_view sub_level_win = "sub-level-win";
    static constexpr std::string_view timeup = "timeup";
    static constexpr std::string_view button = "button";
    static constexpr std::string_view lock_and_key = "lock-and-key";
    static constexpr std::string_view piece_touch = "piece-touch";
    static constexpr std::string_view stuck = "stuck";
    static constexpr std::string_view unscrew = "unscrew";
    static constexpr std::string_view place_bolt = "place_bolt";
    static constexpr std::string_view select_bolt = "select_bolt";
    static constexpr std::string_view reward_claim = "reward-claim";
    static constexpr std::string_view warning = "warning";
    static constexpr std::string_view piece_drop = "piece-drop";
    static constexpr std::string_view time_item = "time_item";
    static constexpr std::string_view turbine = "turbine";
    static constexpr std::string_view box_pop = "box-pop";
    static constexpr std::string_view break_ = "break_";
    static constexpr std::string_view break_success_ = "break_success_";
    static constexpr std::string_view stamp = "stamp";

    // A prefix id completed with its number in decimal: Numbered(piece_touch, 3) is
    // "piece-touch3".
    static std::string Numbered(std::string_view prefix, int number) {
        return std::string(prefix) + std::to_string(number);
    }
};

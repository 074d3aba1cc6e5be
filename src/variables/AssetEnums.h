#pragma once
// The enumerations of the variable-asset framework, with their members' names for text.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mirelo::VariableAsset {

// Persistent: the authored value is the value. Runtime: a value that starts from the type's
// default in every run and is never written back to the asset.
enum class AssetMode { Persistent = 0, Runtime = 1 };
enum class VariableMode { Constant = 0, Asset = 1 };
enum class LoaderState {
    Idle = 0,
    Start = 1,
    Progress = 2,
    Error = 3,
    Timeout = 4,
    Cancel = 5,
    Complete = 6
};

// An enumeration's members by name, in declaration order, and the enumeration's own name.
template <class E>
struct EnumInfo;

template <>
struct EnumInfo<AssetMode> {
    static constexpr std::string_view typeName = "AssetMode";
    static const std::vector<std::pair<std::string_view, AssetMode>>& Members();
};
template <>
struct EnumInfo<VariableMode> {
    static constexpr std::string_view typeName = "VariableMode";
    static const std::vector<std::pair<std::string_view, VariableMode>>& Members();
};
template <>
struct EnumInfo<LoaderState> {
    static constexpr std::string_view typeName = "LoaderState";
    static const std::vector<std::pair<std::string_view, LoaderState>>& Members();
};

template <class E>
concept NamedEnum = requires {
    EnumInfo<E>::Members();
};

// The member's name; the number for a value that names no member.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& [name, member] : EnumInfo<E>::Members())
        if (member == value) return std::string(name);
    return std::to_string(static_cast<long long>(value));
}

// The member of that name (case-sensitive); none for another text.
template <NamedEnum E>
std::optional<E> EnumByName(std::string_view text) {
    for (const auto& [name, member] : EnumInfo<E>::Members())
        if (name == text) return member;
    return std::nullopt;
}

// The member with that number; none for a number that names no member.
template <NamedEnum E>
std::optional<E> EnumByNumber(long long number) {
    for (const auto& [name, member] : EnumInfo<E>::Members())
        if (static_cast<long long>(member) == number) return member;
    return std::nullopt;
}

} // namespace Mirelo::VariableAsset

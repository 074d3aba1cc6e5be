#pragma once
// A bar's depth: its physics layer ("Bar1".."Bar10" = layers 9..18), drawing order and default
// colour.

#include <optional>
#include <string_view>

enum class BarLayer { Bar1 = 1, Bar2, Bar3, Bar4, Bar5, Bar6, Bar7, Bar8, Bar9, Bar10 };

// "Bar3" -> Bar3; none for a name that is no member.
std::optional<BarLayer> ParseBarLayer(std::string_view name);
// "Bar1".."Bar10".
std::string_view BarLayerName(BarLayer layer);

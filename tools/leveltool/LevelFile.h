#pragma once
// Level documents on disk: the plain draw.io text designers save, or the enciphered text the game
// ships, told apart by what the file holds rather than by its name.

#include <optional>
#include <string>
#include <string_view>

namespace leveltool {

enum class LevelFileKind { Plain, Enciphered };

// Plain when the first character after a byte-order mark and white space is "<".
LevelFileKind KindOf(std::string_view content);

// The whole file, or none with `error` saying why.
std::optional<std::string> ReadFile(const std::string& path, std::string& error);

// Writes the file through a temporary beside it, so a reader never sees half of it; "" or "-"
// writes to standard output. Creates missing parent folders.
bool WriteOutput(const std::string& path, std::string_view content, std::string& error);

// The level password: `override` when given, else the setting "levels.password".
std::string LevelPassword(const std::optional<std::string>& override);

// Deciphers an enciphered level with the password; none with `error` (the cipher's own reason)
// when it does not decipher.
std::optional<std::string> Decipher(std::string_view enciphered, std::string_view password,
                                    std::string& error);

// The plain document of either kind of file content.
std::optional<std::string> PlainDocument(std::string_view content, std::string_view password,
                                         std::string& error);

} // namespace leveltool

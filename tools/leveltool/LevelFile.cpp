/*
 * Moves level files between disk and memory as whole strings, and turns either kind of content
 * into the plain document. PlainDocument asks KindOf what it was given and passes only enciphered
 * text on to Decipher with the caller's password; ReadFile and WriteOutput never look at the
 * content. Nothing is kept between calls. A failure comes back as an empty optional or false with
 * the reason in the caller's error string, which success leaves untouched.
 */
#include "LevelFile.h"

#include "engine/core/Log.h"
#include "framework/Encryption.h"
#include "level/LevelConfigAsset.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace leveltool {

namespace fs = std::filesystem;
using RArereruza::Utils::Encryption;

// Empty or blank content counts as Enciphered, since no "<" is found. The view is a copy, so
// dropping the mark here leaves it in the caller's text.
LevelFileKind KindOf(std::string_view content) {
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    const size_t first = content.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && content[first] == '<' ? LevelFileKind::Plain
                                                                    : LevelFileKind::Enciphered;
}

std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails only on reading, so it is turned away
    // here with a clearer reason.
    if (fs::is_directory(path, ec)) {
        error = "is a folder, not a level file";
        return std::nullopt;
    }
    // Far more than any level document, pictures included; anything bigger is not one.
    constexpr uintmax_t kLargest = 64u << 20;
    // A failed size query, as for a missing file, is passed over and left for the open below to
    // report.
    if (const uintmax_t size = fs::file_size(path, ec); !ec && size > kLargest) {
        error = "is larger than 64 MiB, too large for a level file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return text;
}

bool WriteOutput(const std::string& path, std::string_view content, std::string& error) {
    if (path.empty() || path == "-") {
        std::cout.write(content.data(), static_cast<std::streamsize>(content.size()));
        std::cout.flush();
        if (!std::cout) error = "cannot write to standard output";
        return static_cast<bool>(std::cout);
    }
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "cannot create the folder " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    // One temporary per process, so two builds writing the same file never share one.
    const fs::path temporary = target.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Flushing before the test makes a full disk show up here, while an existing target is
        // still whole.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            error = "cannot write " + path;
            return false;
        }
    }
    // The stream closed with its block, so the temporary is complete; a rename within one folder
    // replaces an existing target in one step.
    fs::rename(temporary, target, ec);
    if (ec) {
        // A separate code, so that ec still holds the rename's reason for the message.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        error = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}

std::string LevelPassword(const std::optional<std::string>& override) {
    return override ? *override : LevelConfigAsset::ENCRYPT_KEY();
}

std::optional<std::string> Decipher(std::string_view enciphered, std::string_view password,
                                    std::string& error) {
    engine::Result<std::string> plain = Encryption::Decipher(enciphered, password);
    if (plain) return std::move(*plain);
    error = "does not decipher with the level password (" + plain.problem().Text() + ")";
    return std::nullopt;
}

std::optional<std::string> PlainDocument(std::string_view content, std::string_view password,
                                         std::string& error) {
    if (KindOf(content) == LevelFileKind::Plain) return std::string(content);
    return Decipher(content, password, error);
}

} // namespace leveltool

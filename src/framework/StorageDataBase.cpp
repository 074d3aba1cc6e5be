/*
 * Turns records into JSON text and back, and files away stored texts that a caller wants to keep.
 * Reading is lenient: FromJsonText parses, then FromJson lets the record's own ReadFields pull its
 * fields through a JsonFieldReader, and whatever does not fit is added to one shared problem list
 * instead of ending the read. KeepAside works apart from that path: it looks for an identical
 * earlier backup and only then writes a new file. The data folder override is one value for the
 * whole process, so it has to be set before the first backup that should use it.
 */
#include "framework/StorageDataBase.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonMembers.h"
#include "engine/core/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace RArereruza {

namespace {

// Built on the first call, so it can be used during static initialisation too. Empty means that no
// folder was set.
std::string& DataFolderSetting() {
    static std::string folder;
    return folder;
}

// Reads errno, so it must be called straight after the failing call, before anything else can
// change it.
std::string SystemError(std::string_view what, std::string_view file) {
    return fmt::format("{} {}: {}", what, file, std::strerror(errno));
}

// Returns none on success, otherwise the error text. A write may accept fewer bytes than offered,
// so the rest is offered again: if 4 of 10 bytes go out, the next round starts at the fifth.
std::optional<std::string> WriteAll(int fd, std::string_view bytes, const std::string& file) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // Interrupted by a signal before any byte was written, so the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            return SystemError("cannot write", file);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return std::nullopt;
}

// The whole text reaches the disk in a temporary file first; it is then linked under the first
// free name, so a reader never sees half a backup and an existing one is never replaced.
std::optional<std::string> WriteNewFile(const std::string& folder, const std::string& stem,
                                        std::string_view bytes, std::string& error) {
    // The file sits in the target folder because a hard link cannot cross file systems. mkostemp
    // replaces the six X's in place, so afterwards `temp` holds the real name.
    std::string temp = folder + "/." + stem + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot create a temporary file in", folder);
        return std::nullopt;
    }
    std::optional<std::string> failed = WriteAll(fd, bytes, temp);
    // Flushed before the link is made, so that the final name cannot reach the disk ahead of its
    // contents.
    if (!failed && ::fsync(fd) != 0) failed = SystemError("cannot flush", temp);
    // The close comes first in the condition, so the descriptor is released even after an earlier
    // failure, whose message is then kept.
    if (::close(fd) != 0 && !failed) failed = SystemError("cannot close", temp);
    std::optional<std::string> placed;
    // Skipped entirely after a failure. link refuses an existing name, where rename would replace
    // it; EEXIST therefore just moves on to "-2", "-3" and so on, and any other error ends the
    // loop.
    for (int n = 1; !failed && !placed; ++n) {
        const std::string path = n == 1 ? fmt::format("{}/{}.txt", folder, stem)
                                        : fmt::format("{}/{}-{}.txt", folder, stem, n);
        if (::link(temp.c_str(), path.c_str()) == 0)
            placed = path;
        else if (errno != EEXIST)
            failed = SystemError("cannot create", path);
    }
    ::unlink(temp.c_str());
    if (failed) {
        error = *failed;
        return std::nullopt;
    }
    // Flushes the folder so that the new name itself survives a crash. This is best effort: the
    // backup counts as made even if it fails.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return placed;
}

engine::DateTime UtcNow() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) return e->clock().UtcNow();
    return std::chrono::system_clock::now();
}

// "20270101T093000Z"
std::string Stamp(engine::DateTime utc) {
    using namespace std::chrono;
    // Rounding down to the day gives the date, and the remainder is the time of day: 09:30:00.750
    // leaves 9 h 30 min 0.75 s, printed as 093000.
    const auto day = floor<days>(utc);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(utc - day)};
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

// The library's message up to where it quotes the text: a stored record is the player's own and
// is not written to the log.
std::string WithoutQuote(const std::string& what) {
    // The JSON library puts this marker before the excerpt of its input; a message without it
    // passes unchanged.
    const size_t quote = what.find("; last read:");
    return quote == std::string::npos ? what : what.substr(0, quote);
}

// An earlier backup "<key>-*.txt" in `folder` holding exactly `text`, so that a record that
// stays unreadable over several starts is kept once.
std::optional<std::string> BackupHolding(const std::string& folder, std::string_view key,
                                         std::string_view text) {
    const std::string prefix = std::string(key) + "-";
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // A folder that cannot be listed counts as holding no earlier backup, so the caller goes on to
    // write one.
    if (error) return std::nullopt;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".txt")) continue;
        std::error_code sizeError;
        // Comparing sizes first means that only files of equal length are opened and read.
        if (entry.file_size(sizeError) != text.size() || sizeError) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string held(text.size(), '\0');
        if (in.read(held.data(), static_cast<std::streamsize>(held.size())) && held == text)
            return entry.path().string();
    }
    return std::nullopt;
}

} // namespace

// ---- JsonFieldReader

const Json* JsonFieldReader::Find(std::string_view key) const {
    // Null is treated like a missing key: the field keeps its value and nothing is noted.
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

// Paths grow with nesting: a reader at "items[2]" names its key "id" as "items[2].id".
std::string JsonFieldReader::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void JsonFieldReader::Note(std::string_view key, std::string_view what) {
    problems_.push_back(fmt::format("{} {}", PathOf(key), what));
}

void JsonFieldReader::Read(std::string_view key, bool& field) {
    const Json* value = Find(key);
    if (!value) return;
    if (!value->is_boolean()) return Note(key, "is not true or false");
    field = value->get<bool>();
}

void JsonFieldReader::Read(std::string_view key, int32_t& field) {
    // Starts from the current value, so a missing key writes the same number back.
    int64_t wide = field;
    const size_t before = problems_.size();
    Read(key, wide);
    // A longer list means the 64-bit read has already noted this key, so it is not noted twice.
    // 3000000000 passes that read and is stopped by the range check below.
    if (problems_.size() != before) return;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return Note(key, "is out of range");
    field = static_cast<int32_t>(wide);
}

void JsonFieldReader::Read(std::string_view key, int64_t& field) {
    const Json* value = Find(key);
    if (!value) return;
    // Must come before the signed test, which is also true for unsigned numbers; a value above the
    // int64_t maximum would otherwise turn negative.
    if (value->is_number_unsigned()) {
        const auto u = value->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Note(key, "is out of range");
        field = static_cast<int64_t>(u);
    } else if (value->is_number_integer()) {
        field = value->get<int64_t>();
    } else {
        Note(key, "is not a whole number");
    }
}

void JsonFieldReader::Read(std::string_view key, std::string& field) {
    const Json* value = Find(key);
    if (!value) return;
    if (!value->is_string()) return Note(key, "is not a text");
    field = value->get<std::string>();
}

// A bad element is dropped rather than failing the list, so later ones move up: [1, "x", 3] gives
// {1, 3} and a note for index 1.
void JsonFieldReader::Read(std::string_view key, std::vector<int32_t>& field) {
    const Json* value = Find(key);
    if (!value) return;
    if (!value->is_array()) return Note(key, "is not a list");
    std::vector<int32_t> out;
    for (size_t i = 0; i < value->size(); ++i) {
        const Json& element = (*value)[i];
        if (element.is_number_integer() && element >= std::numeric_limits<int32_t>::min() &&
            element <= std::numeric_limits<int32_t>::max())
            out.push_back(element.get<int32_t>());
        else
            problems_.push_back(fmt::format("{}[{}] is not a whole number", PathOf(key), i));
    }
    field = std::move(out);
}

void JsonFieldReader::Read(std::string_view key, std::vector<std::string>& field) {
    const Json* value = Find(key);
    if (!value) return;
    if (!value->is_array()) return Note(key, "is not a list");
    std::vector<std::string> out;
    for (size_t i = 0; i < value->size(); ++i) {
        const Json& element = (*value)[i];
        if (element.is_string())
            out.push_back(element.get<std::string>());
        else
            problems_.push_back(fmt::format("{}[{}] is not a text", PathOf(key), i));
    }
    // Replaces the whole field, so an empty list in the text clears it.
    field = std::move(out);
}

// ---- StorageDataBase

Json StorageDataBase::ToJson() const {
    // Starts as an object so that a record writing no fields gives {} and not null.
    Json out = Json::object();
    WriteFields(out);
    return out;
}

// Text fields must hold valid UTF-8, because dump throws on anything else.
std::string StorageDataBase::ToJsonText() const {
    return ToJson().dump();
}

engine::Result<StorageDataBase::FieldProblems>
StorageDataBase::FromJsonText(std::string_view text) {
    auto parsed = engine::ParseJsonMembers<Json>(text);
    if (!parsed) return engine::Problem{{}, WithoutQuote(parsed.problem().what)};
    FieldProblems problems;
    // Members that did not parse are listed first, followed by the fields the record could not
    // take.
    for (const engine::Problem& member : parsed->dropped)
        problems.push_back(
            fmt::format("{} does not parse ({})", member.where, WithoutQuote(member.what)));
    for (std::string& field : FromJson(parsed->object))
        problems.push_back(std::move(field));
    return problems;
}

std::vector<std::string> StorageDataBase::FromJson(const Json& object) {
    std::vector<std::string> problems;
    JsonFieldReader reader(object, problems);
    // Fields read before an exception keep their new values, so the record may be partly filled;
    // the exception becomes one more problem.
    try {
        ReadFields(reader);
    } catch (const std::exception& e) {
        problems.push_back(fmt::format("reading stopped: {}", e.what()));
    }
    return problems;
}

void StorageDataBase::SaveTo(std::string_view key) const {
    engine::PlayerPrefs::SetString(key, ToJsonText());
}

void StorageDataBase::SetDataFolder(std::string folder) {
    DataFolderSetting() = std::move(folder);
}

std::string StorageDataBase::DataFolder() {
    const std::string& set = DataFolderSetting();
    // Looked up on each call, so a later SetDataFolder takes effect at once, and setting an empty
    // folder brings back the environment's.
    return set.empty() ? engine::DataFolder::Resolve(std::nullopt) : set;
}

engine::Result<StorageDataBase::Backup> StorageDataBase::KeepAside(std::string_view key,
                                                                   std::string_view text) {
    const std::string folder = DataFolder() + "/backups";
    if (!engine::DataFolder::Ensure(folder))
        return engine::Problem{folder, "cannot create the folder"};
    if (auto earlier = BackupHolding(folder, key, text)) return Backup{*earlier, true};
    std::string why;
    // The stamp counts whole seconds, so two different texts kept under one key within a second
    // share a stem and are told apart by the "-2" suffix.
    auto path = WriteNewFile(folder, fmt::format("{}-{}", key, Stamp(UtcNow())), text, why);
    if (!path) return engine::Problem{{}, why};
    return Backup{*path, false};
}

} // namespace RArereruza

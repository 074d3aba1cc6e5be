#include "engine/core/Preferences.h"

#include "engine/core/JsonMembers.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

// The file is one JSON object, one member per key, each tagged with its type:
//   {"CurrentLevel": {"int": 12}, "MusicVolume": {"float": 0.5}, "Progress": {"text": "{...}"}}
// A float is written as the double it converts to exactly, which reads back to the same float;
// JSON has no NaN or infinity, so those are written as their bit pattern, "0x7fc00000".

namespace engine {

namespace {

using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Equal down to the bit pattern: setting -0 over 0, or the same NaN again, is told apart right.
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return Bits(*f) == Bits(std::get<float>(b));
    return a == b;
}

template <class T, class Map>
const T* Find(const Map& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

Json ToJson(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return Json::object({{"int", *i}});
    if (const float* f = std::get_if<float>(&value)) {
        if (std::isfinite(*f)) return Json::object({{"float", static_cast<double>(*f)}});
        return Json::object({{"float", fmt::format("{:#010x}", Bits(*f))}});
    }
    return Json::object({{"text", std::get<std::string>(value)}});
}

std::optional<int> IntFromJson(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<float> FloatFromJson(const Json& j) {
    if (j.is_number()) {
        const auto d = j.get<double>();
        if (std::fabs(d) <= static_cast<double>(FLT_MAX)) return static_cast<float>(d);
        return std::nullopt;
    }
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    std::uint32_t bits = 0;
    if (s.size() != 10 || s.compare(0, 2, "0x") != 0) return std::nullopt;
    const auto [end, error] = std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return std::bit_cast<float>(bits);
}

std::optional<Value> FromJson(const Json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto member = entry.begin();
    const Json& j = member.value();
    if (member.key() == "int") {
        if (auto i = IntFromJson(j)) return *i;
    } else if (member.key() == "float") {
        if (auto f = FloatFromJson(j)) return *f;
    } else if (member.key() == "text" && j.is_string()) {
        return j.get<std::string>();
    }
    return std::nullopt;
}

// The entries of a file's text, and the entries it could not read (the key as `where`); the
// problem when the text is no store at all.
template <class Map>
struct Entries {
    Map values;
    std::vector<Problem> dropped;
};

template <class Map>
Result<Entries<Map>> ReadEntries(std::string_view text, std::string_view path) {
    auto doc = ParseJsonMembers<Json>(text, path);
    if (!doc) return doc.problem();
    Entries<Map> read{{}, std::move(doc->dropped)};
    for (const auto& [key, entry] : doc->object.items()) {
        if (auto value = FromJson(entry))
            read.values.emplace(key, std::move(*value));
        else
            read.dropped.push_back({key, "not one of int, float or text"});
    }
    return read;
}

// What failed, on which file, and why; call it first thing after the failure, while errno holds.
std::string SystemError(std::string_view what, std::string_view file = {}) {
    const char* why = std::strerror(errno);
    return file.empty() ? fmt::format("{}: {}", what, why)
                        : fmt::format("{} {}: {}", what, file, why);
}

// The whole file into `out`; 0 or the errno of what failed.
int ReadFile(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return error;
        }
        out.append(buffer, static_cast<size_t>(n));
        // Past what the reader takes: the rest changes nothing, so it is not read into memory.
        if (out.size() > JsonLimits{}.maxBytes) break;
    }
    ::close(fd);
    return 0;
}

std::optional<std::string> WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return SystemError("cannot write the temporary file");
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return std::nullopt;
}

// `prefix` followed by the six letters or digits mkostemp puts in place of "XXXXXX".
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Makes a rename inside the folder holding `path` survive a power cut.
std::optional<std::string> SyncFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return SystemError("cannot open its folder");
    std::optional<std::string> error;
    if (::fsync(fd) != 0) error = SystemError("cannot flush its folder");
    ::close(fd);
    return error;
}

// Replaces `path` by a file holding `bytes`: they go to a temporary file in the same folder,
// which reaches the disk before it is renamed over `path`, so readers and crashes only ever see
// the old file or the new one, whole. Returns what failed.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes) {
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return SystemError("cannot create a temporary file next to it");
    // Plain write(2): no stdio buffer stands between the bytes and fsync.
    std::optional<std::string> error = WriteAll(fd, bytes);
    if (!error && ::fsync(fd) != 0) error = SystemError("cannot flush", temp);
    if (::close(fd) != 0 && !error) error = SystemError("cannot close", temp);
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0)
        error = SystemError("cannot rename into place", temp);
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    return SyncFolder(path);
}

} // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Load();
}

// The first "<path>.bad-<n>" that does not exist yet.
std::string Preferences::FreeBackupName() const {
    for (int n = 1;; ++n) {
        std::string backup = fmt::format("{}.bad-{}", path_, n);
        struct stat info;
        if (::lstat(backup.c_str(), &info) != 0) return backup;
    }
}

void Preferences::Load() {
    RemoveStaleTemporaryFiles();
    std::string text;
    const int readError = ReadFile(path_, text);
    if (readError == ENOENT) return;
    if (readError != 0) return SetAside(std::strerror(readError));
    auto read = ReadEntries<Values>(text, path_);
    if (!read) return SetAside(read.problem().what);
    values_ = std::move(read->values);
    if (!read->dropped.empty()) KeepGoodEntries(read->dropped);
}

// Renames the whole file aside: it is kept for the player or a developer to look at, and the
// next Save() would otherwise replace it.
void Preferences::SetAside(const std::string& problem) {
    values_.clear();
    const std::string backup = FreeBackupName();
    if (::rename(path_.c_str(), backup.c_str()) == 0) {
        Debug::LogWarning(
            "Preferences '{}' could not be read ({}); kept it as '{}', starting empty", path_,
            problem, backup);
    } else {
        Debug::LogWarning("Preferences '{}' could not be read ({}) nor be kept as '{}' ({}); "
                          "starting empty",
                          path_, problem, backup, std::strerror(errno));
    }
}

// The file as read stays under a backup name (a second link, so it costs no copy), and the file
// is rewritten at once with the entries that could be read, so that the next start finds it
// clean and says nothing.
void Preferences::KeepGoodEntries(const std::vector<Problem>& dropped) {
    std::string names;
    for (const Problem& entry : dropped)
        names += fmt::format("{}'{}' ({})", names.empty() ? "" : ", ", entry.where, entry.what);
    const std::string backup = FreeBackupName();
    if (::link(path_.c_str(), backup.c_str()) != 0) {
        Debug::LogWarning("Preferences '{}': dropped the entries it could not read, {}; the file "
                          "could not be kept as '{}' ({}); {} readable entries kept",
                          path_, names, backup, std::strerror(errno), values_.size());
        return;
    }
    Debug::LogWarning("Preferences '{}': dropped the entries it could not read, {}; kept the "
                      "file as '{}'; {} readable entries kept",
                      path_, names, backup, values_.size());
    changed_ = true;
    Save();
}

// Temporary files of saves that never finished ("<name>.tmp-XXXXXX" beside the file): only
// one process uses the store, so any such file is stale when it opens.
void Preferences::RemoveStaleTemporaryFiles() const {
    const size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path_.substr(0, slash);
    const std::string prefix =
        (slash == std::string::npos ? path_ : path_.substr(slash + 1)) + ".tmp-";
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name, prefix)) continue;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(values_, key);
    if (!value) WarnIfOtherType(key, "an int");
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(values_, key);
    if (!value) WarnIfOtherType(key, "a float");
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(values_, key);
    if (!value) WarnIfOtherType(key, "a text");
    return value ? *value : std::string(defaultValue);
}

// Once per key: a key read as one type while it holds another is most likely a bug in a caller.
void Preferences::WarnIfOtherType(std::string_view key, std::string_view asked) const {
    const auto it = values_.find(key);
    if (it == values_.end() || warnedKeys_.contains(key)) return;
    warnedKeys_.emplace(key);
    static constexpr const char* kHeld[] = {"an int", "a float", "a text"};
    Debug::LogWarning("Preference '{}' holds {} and was read as {}; giving the default", key,
                      kHeld[it->second.index()], asked);
}

void Preferences::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void Preferences::SetString(std::string_view key, std::string value) {
    Put(key, std::move(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed_ = true;
}

// Setting a value a key already holds is no change, so that Save() has nothing to write.
void Preferences::Put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (!Same(it->second, value)) {
        it->second = std::move(value);
    } else {
        return;
    }
    changed_ = true;
}

bool Preferences::Save() {
    if (path_.empty() || !changed_) return true;
    std::optional<std::string> error;
    try {
        Json doc = Json::object();
        for (const auto& [key, value] : values_)
            doc[key] = ToJson(value);
        error = ReplaceFile(path_, doc.dump(1, ' ', false, Json::error_handler_t::replace) + '\n');
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error) {
        Debug::LogError("Preferences '{}' could not be saved: {}", path_, *error);
        return false;
    }
    changed_ = false;
    return true;
}

namespace {

// Always holds a store, so PlayerPrefs never has to ask whether one is installed.
std::shared_ptr<Preferences>& Installed() {
    static std::shared_ptr<Preferences> store = std::make_shared<Preferences>(std::string());
    return store;
}

} // namespace

void PlayerPrefs::Use(std::shared_ptr<Preferences> store) {
    Installed() = store ? std::move(store) : std::make_shared<Preferences>(std::string());
}

Preferences* PlayerPrefs::Current() {
    return Installed().get();
}

} // namespace engine

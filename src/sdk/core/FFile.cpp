/*
 * Reads, writes and renames one text file below a root folder shared by the whole process. Each
 * operation asks path() afresh, so OnStart() has to set the root first; while it is empty, nothing
 * touches the disk and the calls report failure or absence. Save() builds the new content in a
 * temporary file beside the target and renames it into place. ClearStaleTemporaries() and
 * SetAside() rely on the same naming by suffix.
 */
#include "sdk/core/FFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace Orvane {

namespace {

// Allocated and never freed, so a thread still saving while the process exits finds the mutex and
// the path alive.
std::mutex& PathMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::string& PathSlot() {
    static auto* path = new std::string();
    return *path;
}

// write() may take fewer bytes than offered: of 10 bytes it may take 4, and the next round offers
// the other 6 from offset 4. A call interrupted by a signal is repeated with `done` unchanged.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool EnsureParent(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return !ec;
}

} // namespace

// "Sdk/Data" becomes "Sdk/Data.txt"; a name that already ends in ".txt" is kept.
FFile::FFile(std::string fileName) : fileName_(std::move(fileName)) {
    if (!fileName_.ends_with(".txt")) fileName_ += ".txt";
}

void FFile::OnStart(std::string persistentDataPath) {
    std::lock_guard guard(PathMutex());
    PathSlot() = std::move(persistentDataPath);
}

std::string FFile::PersistentDataPath() {
    std::lock_guard guard(PathMutex());
    return PathSlot();
}

std::string FFile::path() const {
    const std::string root = PersistentDataPath();
    if (root.empty()) return {};
    return root + "/data/" + fileName_;
}

bool FFile::Save(const std::string& text) const {
    const std::string target = path();
    if (target.empty() || !EnsureParent(target)) return false;
    // Several threads may save the same file; each writes its own temporary file. The name's
    // form is what ClearStaleTemporaries() looks for.
    static std::atomic<unsigned> counter{0};
    // Process 812 saving Data.txt for the first time writes "Data.txt.tmp-812-0", then
    // "Data.txt.tmp-812-1". It lies in the target's folder because rename() cannot cross file
    // systems.
    const std::string temp =
        target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The content must reach the disk before the rename; otherwise a power cut could leave the
    // final name on an incomplete file.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is made durable by syncing the folder.
    const std::string folder = std::filesystem::path(target).parent_path().string();
    // By now the new content is in place, so a folder that cannot be opened does not make the save
    // fail.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FFile::Append(const std::string& text) const {
    const std::string target = path();
    if (target.empty() || !EnsureParent(target)) return false;
    std::ofstream out(target, std::ios::binary | std::ios::app);
    out << text;
    return static_cast<bool>(out);
}

std::optional<std::string> FFile::Load() const {
    const std::string target = path();
    if (target.empty()) return std::nullopt;
    std::ifstream in(target, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not the bad bit on `in`, so it loads as an empty
    // string, not as none.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

void FFile::Delete() const {
    const std::string target = path();
    if (!target.empty()) ::unlink(target.c_str());
}

bool FFile::Exists() const {
    const std::string target = path();
    struct stat info {};
    // lstat() does not follow links, so a link whose target is gone still counts as existing.
    return !target.empty() && ::lstat(target.c_str(), &info) == 0;
}

void FFile::ClearStaleTemporaries() const {
    const std::string target = path();
    if (target.empty()) return;
    const std::filesystem::path file(target);
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    std::filesystem::directory_iterator it(file.parent_path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && it->is_regular_file(ec)) ::unlink(it->path().c_str());
    }
}

std::optional<std::string> FFile::SetAside(std::string* error) const {
    const std::string target = path();
    if (target.empty()) return std::nullopt;
    std::string backup;
    // With ".bad-1" and ".bad-2" present, the loop stops at ".bad-3".
    for (int n = 1;; ++n) {
        backup = target + ".bad-" + std::to_string(n);
        struct stat info {};
        if (::lstat(backup.c_str(), &info) != 0) break;
    }
    if (::rename(target.c_str(), backup.c_str()) != 0) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    return backup;
}

} // namespace Orvane

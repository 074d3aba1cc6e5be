/*
 * Downloads a sheet over HTTP, tries it with the game's own parser, and swaps it into place on
 * disk. What Fetch returns is meant to go through CheckSheet and then to WriteAtomically, which
 * writes whatever it is given without looking at it. They share nothing else, and each reports
 * failure as a Problem naming the url or path, so a caller that stops at the first one leaves the
 * old file as it was.
 */
#include "SheetFetch.h"

#include "level/SheetTable.h"
#include "meta/pets/PetConfigAsset.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sheettool {

namespace {

struct Body {
    std::string text;
    size_t maxBytes = 0;
    bool tooLong = false;
};

// A body of exactly maxBytes still fits: with a bound of 10, pieces of 6 and 4 bytes pass, while 6
// and 5 set tooLong and nothing of the second piece is kept.
size_t Append(char* data, size_t size, size_t count, void* user) {
    Body& body = *static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body.text.size() + bytes > body.maxBytes) {
        body.tooLong = true;
        return 0; // stops the transfer
    }
    body.text.append(data, bytes);
    return bytes;
}

} // namespace

engine::Result<std::string> Fetch(const std::string& url, const FetchOptions& options) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return engine::Problem{url, "the HTTP client cannot start"};
    CURL* curl = curl_easy_init();
    if (!curl) return engine::Problem{url, "the HTTP client cannot start"};
    Body body;
    body.maxBytes = options.maxBytes;
    char error[CURL_ERROR_SIZE] = {};
    const long timeoutMs = std::max(1L, options.timeoutSeconds) * 1000;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // At least one second: 20 seconds in all leave 10 to connect, but 1 second leaves the full
    // second, not half.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1000L, timeoutMs / 2));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "boltwood-sheettool");
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Tested before the code, because stopping the transfer also makes curl report a write error,
    // which would hide the real cause.
    if (body.tooLong)
        return engine::Problem{url,
                               fmt::format("the sheet is longer than {} bytes", options.maxBytes)};
    if (code != CURLE_OK)
        return engine::Problem{url, error[0] ? std::string(error) : curl_easy_strerror(code)};
    // curl counts an error page as a finished transfer, so without this its text would be returned
    // as the sheet.
    if (status >= 400) return engine::Problem{url, fmt::format("HTTP status {}", status)};
    return std::move(body.text);
}

engine::Status CheckSheet(const std::string& text, const std::string& url) {
    PetConfigAsset catalogue;
    catalogue.cardConfigUrl = url;
    if (!catalogue.ParseCardConfig(text))
        return engine::Problem{url, "no card-reward rows could be read"};
    // A page that is no sheet (a sign-in page, an error text) reads as rows of defaults: the
    // header must name the columns the game needs.
    const std::string_view whole(text);
    const std::vector<std::string_view> header =
        sheet::Split(whole.substr(0, whole.find('\n')), '\t');
    for (const char* column : {"group", "level", "stickerBackground", "stickerPet"}) {
        const bool found =
            std::any_of(header.begin(), header.end(), [column](std::string_view cell) {
                return SheetNumber::Trim(cell) == column;
            });
        if (!found) return engine::Problem{url, fmt::format("the header has no column {}", column)};
    }
    if (auto checked = PetConfigAsset::CheckCardRewards(catalogue.cardRewardConfigs); !checked)
        return checked.problem().Within(url);
    return {};
}

engine::Status WriteAtomically(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // mkstemp fills in the six X's in place, so from there on temp is the real name that the
    // clean-up unlinks. It lies in the target's folder because rename cannot cross file systems.
    std::string temp = (folder / (target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return engine::Problem{path, std::string("cannot be written: ") + std::strerror(errno)};
    const auto fail = [&](const char* what) {
        // Taken first, since close and unlink may change errno.
        const std::string why = std::string(what) + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return engine::Status(engine::Problem{path, why});
    };
    for (size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot be written");
        }
        written += static_cast<size_t>(n);
    }
    // mkstemp creates the file for its owner alone.
    if (::fchmod(fd, 0644) != 0) return fail("cannot be written");
    // The bytes must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail("cannot be flushed");
    // fail is not used from here on, as it would close the descriptor a second time.
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return engine::Problem{path, std::string("cannot be written: ") + std::strerror(errno)};
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::string("cannot be replaced: ") + std::strerror(errno);
        ::unlink(temp.c_str());
        return engine::Problem{path, why};
    }
    return {};
}

} // namespace sheettool

#pragma once
// Fetching the designer's card-reward sheet and replacing the shipped one with it, only when the
// game reads it.

#include "engine/core/Result.h"

#include <cstddef>
#include <string>

namespace sheettool {

struct FetchOptions {
    // Seconds for the whole exchange; connecting gets at most half of it.
    long timeoutSeconds = 20;
    // Largest sheet accepted, in bytes.
    size_t maxBytes = size_t{1} << 20;
};

// The body of a GET of `url` (http or https, at most three redirects), or what went wrong: no
// connection, a status of 400 and above, a body over the bound, the time running out.
engine::Result<std::string> Fetch(const std::string& url, const FetchOptions& options);

// The sheet read as the catalogue reads it; the problem says why it is not a card-reward sheet.
engine::Status CheckSheet(const std::string& text, const std::string& url);

// Writes `text` to `path` through a temporary file beside it, so that the file is either the old
// one or the new one whatever happens.
engine::Status WriteAtomically(const std::string& path, const std::string& text);

} // namespace sheettool

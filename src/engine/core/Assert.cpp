/*
 * Reports a failed condition with its place, function and message on stderr, flushes the stream,
 * then aborts, so the call never returns.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* condition, const char* message, SourceLocation where) {
    std::fprintf(stderr, "%s:%u: %s: assertion failed: %s (%s)\n", where.file_name(),
                 static_cast<unsigned>(where.line()), where.function_name(), message, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace engine::detail

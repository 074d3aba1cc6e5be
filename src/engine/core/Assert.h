#pragma once
// Programmer errors (a dead handle dereferenced, no engine running) stop here in debug builds, with
// the condition, the place and a line that says what was wrong. Release builds compile them out.

#include <source_location>

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message,
                               std::source_location where = std::source_location::current());
} // namespace engine::detail

#ifdef NDEBUG
#define BOLTWOOD_ASSERT(condition, message) ((void)0)
#else
#define BOLTWOOD_ASSERT(condition, message)                                                        \
    ((condition) ? (void)0 : ::engine::detail::AssertFailed(#condition, message))
#endif

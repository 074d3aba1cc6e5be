#pragma once
// Programmer errors (a dead handle dereferenced, no engine running) stop here in debug builds, with
// the condition, the place and a line that says what was wrong. Release builds compile them out.

#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

namespace engine::detail {
#ifdef __cpp_lib_source_location
using SourceLocation = std::source_location;
#else
// clang 14 with libstdc++ 12 (the fuzz build) has no std::source_location; the same builtins
// give the place.
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        return {file, line, function};
    }
    constexpr const char* file_name() const noexcept { return file; }
    constexpr unsigned line() const noexcept { return at; }
    constexpr const char* function_name() const noexcept { return function; }
    const char* file;
    unsigned at;
    const char* function;
};
#endif
[[noreturn]] void AssertFailed(const char* condition, const char* message,
                               SourceLocation where = SourceLocation::current());
} // namespace engine::detail

#ifdef NDEBUG
#define BOLTWOOD_ASSERT(condition, message) ((void)0)
#else
#define BOLTWOOD_ASSERT(condition, message)                                                        \
    ((condition) ? (void)0 : ::engine::detail::AssertFailed(#condition, message))
#endif

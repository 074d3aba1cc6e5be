/*
 * Draws 128 random bits, fixes the version and variant bits, and prints them as hexadecimal
 * groups.
 */
#include "sdk/log/Guid.h"

#include <cstdio>
#include <random>

namespace Orvane {

std::string NewGuid() {
    // One generator per thread, so no lock is needed.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    const uint64_t hi = (generator() & ~uint64_t{0xF000}) | uint64_t{0x4000};
    // The top two bits become 10, so this group starts with 8, 9, a or b.
    const uint64_t lo = (generator() & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48),
                  static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return text;
}

} // namespace Orvane

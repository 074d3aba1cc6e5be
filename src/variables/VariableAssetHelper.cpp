/*
 * Bounds the length of quoted text and draws random integers below a limit, two independent
 * services.
 */
#include "variables/VariableAssetHelper.h"

namespace Mirelo::VariableAsset {

std::string BoundedQuote(std::string_view text) {
    constexpr size_t kMaxQuoted = 512;
    if (text.size() <= kMaxQuoted) return std::string(text);
    // Never cut inside a UTF-8 sequence.
    size_t end = kMaxQuoted;
    // `text[end]` is the first byte left out; while it is a continuation byte, step back to its
    // lead byte. A three-byte character starting at 511 moves the cut from 512 to 511.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace Mirelo::VariableAsset

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <limits>

namespace Mirelo::VariableAsset {

int RandomBelow(engine::Random* random, long long maxExclusive) {
    if (maxExclusive <= 0) return 0;
    if (!random)
        if (engine::Engine* running = engine::Engine::CurrentOrNull()) random = &running->random();
    static engine::Random fallback(12345);
    if (!random) random = &fallback;
    // Capping first keeps the narrowing to int from changing the value.
    const long long bound = std::min<long long>(maxExclusive, std::numeric_limits<int>::max());
    return random->Range(0, static_cast<int>(bound));
}

} // namespace Mirelo::VariableAsset

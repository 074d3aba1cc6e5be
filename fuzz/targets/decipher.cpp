// A shipped level text: Base64 of the AES-128-CBC cipher text, deciphered with the level password
// and read as a level document, as the play controller loads a stage. The same bytes also go
// through the logging decipher (whose listener's last call must be the outcome), the decipher into
// a buffer kept across inputs, the byte-level decipher and the checksummed envelope.

#include "FuzzSupport.h"
#include "engine/core/Settings.h"
#include "framework/Encryption.h"
#include "level/DiagramFile.h"
#include "level/LevelConfigAsset.h"

#include <cstdlib>
#include <optional>
#include <span>
#include <string>

namespace {

using RArereruza::Utils::Encryption;

// The level password of the shipped settings.
const std::string& Password() {
    static const std::string password = [] {
        engine::Settings::Use(std::make_shared<engine::Settings>(
            engine::Settings::Load(BOLTWOOD_SOURCE_DIR "/assets/config/settings.json", "")));
        return LevelConfigAsset::ENCRYPT_KEY();
    }();
    return password;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::Text(data, size);
    const engine::Result<std::string> content = Encryption::Decipher(text, Password());
    if (content && !content->empty()) (void)LoadDiagram(*content);

    // One buffer kept across every input, as the play controller keeps it: the same text.
    static std::string reused;
    const engine::Status again = Encryption::Decipher(text, Password(), reused);
    if (again.ok() != content.ok() || reused != content.value_or(std::string())) std::abort();

    std::optional<bool> told;
    const std::string logged =
        Encryption::Decrypt(text, Password(), [&](bool outcome) { told = outcome; });
    if (told != content.ok()) std::abort();
    if (logged != content.value_or(std::string())) std::abort();

    try {
        (void)Encryption::Decrypt(std::span<const uint8_t>(data, size),
                                  Encryption::GetRijndaelManaged(Password()));
    } catch (const Encryption::Error&) {
    }

    std::optional<std::string> message;
    (void)Encryption::DecryptWithChecksum(text, Password(), message);
    (void)Encryption::DecryptNetworkMessage(text, Password());
    return 0;
}

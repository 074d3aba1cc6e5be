// A shipped level text: Base64 of the AES-128-CBC cipher text, deciphered with the level password
// and read as a level document, as the play controller loads a stage. The same bytes also go
// through the byte-level decipher and the checksummed envelope.

#include "FuzzSupport.h"
#include "engine/core/Settings.h"
#include "framework/Encryption.h"
#include "level/DiagramFile.h"
#include "level/LevelConfigAsset.h"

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
    const std::string content = Encryption::Decrypt(text, Password());
    if (!content.empty()) {
        try {
            (void)LoadDiagram(content);
        } catch (const DiagramError&) {
        }
    }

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

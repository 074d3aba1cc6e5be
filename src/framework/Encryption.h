#pragma once
// The content cipher: AES-128-CBC with PKCS#7, key and initialisation vector both derived from a
// password, cipher texts in standard Base64. Protects the shipped level documents.
//
//   std::string sealed = Encryption::Encrypt(xml, password);
//   engine::Result<std::string> again = Encryption::Decipher(sealed, password);

#include "engine/core/Result.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace RArereruza::Utils {

class Encryption {
public:
    // Told whether deciphering went through; a valid Base64 text that does not decipher is told
    // true and then false, so a listener takes the last call as the outcome.
    using ResultListener = std::function<void(bool)>;
    using Bytes = std::vector<uint8_t>;

    // A byte-level cipher step that failed: bad padding, a partial block.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The cipher set-up of one password: AES-128, CBC, PKCS#7; the key doubles as the IV.
    struct RijndaelManaged {
        std::array<uint8_t, 16> key{};
        std::array<uint8_t, 16> iv{};
    };

    // The first 16 bytes of the password's UTF-8, zero-padded when shorter.
    static RijndaelManaged GetRijndaelManaged(std::string_view secretKey);

    static Bytes Encrypt(std::span<const uint8_t> plainBytes, const RijndaelManaged& cipher);
    // Throws Error for a buffer that is not whole blocks or whose padding is bad.
    static Bytes Decrypt(std::span<const uint8_t> encryptedData, const RijndaelManaged& cipher);

    // Base64 of the enciphered UTF-8 text; `result` is never called.
    static std::string Encrypt(std::string_view plainText, std::string_view key,
                               const ResultListener& result = {});
    static std::string Encrypt(std::span<const uint8_t> plainBytes, std::string_view key,
                               const ResultListener& result = {});
    // The plain text, or why it does not decipher (not Base64, not whole blocks, bad padding);
    // logs nothing. Spaces and line breaks around and inside the Base64 text are ignored.
    static engine::Result<std::string> Decipher(std::string_view encryptedText,
                                                std::string_view key);
    // The same into `plain`, which it overwrites: a buffer kept from one call to the next is
    // neither allocated nor cleared again. `plain` is left empty when the text does not decipher.
    static engine::Status Decipher(std::string_view encryptedText, std::string_view key,
                                   std::string& plain);
    // The plain text, or "" after logging the warning "Decode Exception: " + why (Decipher's
    // reason). Spaces and line breaks around and inside the Base64 text are ignored.
    static std::string Decrypt(std::string_view encryptedText, std::string_view key,
                               const ResultListener& result = {});

    static std::string EncryptNetworkMessage(std::string_view plainText, std::string_view key);
    // Like Decrypt, but a failure is logged as the error "Decode Exception:" + why.
    static std::string DecryptNetworkMessage(std::string_view encryptedText, std::string_view key);

    // 32 upper-case hexadecimal digits.
    static std::string GetMD5Hash(std::string_view plainText);
    static std::string GetMD5Hash(std::span<const uint8_t> plainBytes);

    // Enciphers GetMD5Hash(plainText) + "," + plainText.
    static std::string EncryptWithChecksum(std::string_view plainText, std::string_view key);
    // True, with the message in `result`, only when the envelope deciphers and its checksum
    // matches the message exactly; otherwise false and `result` none.
    static bool DecryptWithChecksum(std::string_view encryptedText, std::string_view key,
                                    std::optional<std::string>& result);

    // Standard Base64 with "=" padding.
    static std::string ToBase64(std::span<const uint8_t> bytes);
    // False for anything but standard padded Base64; spaces, tabs and line breaks are skipped.
    static bool FromBase64(std::string_view text, Bytes& out);
};

} // namespace RArereruza::Utils

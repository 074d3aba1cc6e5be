/*
 * Enciphers data with AES-128-CBC and carries it as Base64 text, deciphers it again, and makes MD5
 * hex digests for checksummed messages. Text encryption goes through key setup, Transform and
 * ToBase64; text decryption goes back through FromBase64 and Transform, with its variants sharing
 * DecryptText. Encryption and the byte forms throw Encryption::Error, while text decryption turns
 * that error into a returned problem or a log line and an empty string. The fetched cipher and
 * hash are shared by all threads; the cipher context and scratch buffers belong to one thread and
 * are reused between calls.
 */
#include "framework/Encryption.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace RArereruza::Utils {
namespace {

// A fetched algorithm is a counted reference that its holder must release; the deleters here let
// unique_ptr do that.
struct CipherFree {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct MdFree {
    void operator()(EVP_MD* m) const { EVP_MD_free(m); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Fetched once: an implicit fetch on every initialisation costs more than deciphering a level.
const EVP_CIPHER* Aes128Cbc() {
    // The first caller fetches, and the language makes other threads wait for it. A failed fetch
    // is not retried: the pointer stays null and each later call throws.
    static const std::unique_ptr<EVP_CIPHER, CipherFree> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr));
    if (!cipher) throw Encryption::Error("AES-128-CBC is not available");
    return cipher.get();
}

// The shared MD5 hasher.
const EVP_MD* Md5() {
    static const std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(nullptr, "MD5", nullptr));
    if (!md) throw Encryption::Error("MD5 is not available");
    return md.get();
}

// One context per thread, owned by the thread_local pointer: callers must neither free it nor pass
// it to another thread. It still holds the state of its last use, so Transform initialises it each
// time.
EVP_CIPHER_CTX* CipherContext() {
    thread_local std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw Encryption::Error("cannot allocate a cipher context");
    return ctx.get();
}

bool IsBase64Space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The first byte at or after `from` below '!': every Base64 character is above it, the spaces and
// line breaks below. Eight bytes at a time, since a level is tens of kilobytes.
size_t FindLow(std::string_view text, size_t from) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    size_t i = from;
    // Only finds the word that holds a low byte; the byte loop below then starts at that word and
    // locates it, and also covers the last bytes that do not fill a word.
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // Subtracting '!' (0x21) sets a byte's high bit when the byte is smaller, and `~word`
        // drops bytes that had it set already. A space gives 0x20 - 0x21 = 0xFF, which is flagged;
        // 'A' gives 0x20, which is not. A borrow can flag a neighbour wrongly, but only next to a
        // real match, so the test for the whole word holds.
        if ((word - kOnes * '!') & ~word & kHighs) break;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < '!') return i;
    return std::string_view::npos;
}

// The text without spaces and line breaks; a view of `text` itself when it has none inside.
std::string_view WithoutSpaces(std::string_view text, std::string& scratch) {
    // Trimming the ends first means that text with just a final line break needs no copy. The
    // returned view points into `text` or `scratch`, so both must outlive it.
    while (!text.empty() && IsBase64Space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBase64Space(text.back()))
        text.remove_suffix(1);
    size_t low = FindLow(text, 0);
    if (low == std::string_view::npos) return text;
    scratch.resize(text.size());
    size_t n = 0, from = 0;
    // Copies the runs between low bytes: for "QU\nJD" it copies "QU", skips the break at 2, then
    // copies "JD", and `n` ends at 4.
    for (;;) {
        const size_t end = low == std::string_view::npos ? text.size() : low;
        std::memcpy(scratch.data() + n, text.data() + from, end - from);
        n += end - from;
        if (low == std::string_view::npos) break;
        // Other control characters stay, so that the decoder rejects the text.
        if (!IsBase64Space(text[low])) scratch[n++] = text[low];
        from = low + 1;
        low = FindLow(text, from);
    }
    scratch.resize(n);
    return scratch;
}

// Runs one whole buffer through the cipher: one update and the final block.
size_t Transform(bool encrypt, std::span<const uint8_t> in,
                 const Encryption::RijndaelManaged& cipher, uint8_t* out) {
    // OpenSSL counts in int, and the output can be a block longer than the input, so the limit
    // leaves headroom below INT_MAX.
    if (in.size() > static_cast<size_t>(INT_MAX) - 32) throw Encryption::Error("buffer too large");
    EVP_CIPHER_CTX* ctx = CipherContext();
    if (EVP_CipherInit_ex2(ctx, Aes128Cbc(), cipher.key.data(), cipher.iv.data(), encrypt ? 1 : 0,
                           nullptr) != 1)
        throw Encryption::Error("cannot set up the cipher");
    // `out` must have room for in.size() + 16 bytes. Padding adds 1 to 16 bytes when encrypting:
    // 20 bytes become 32, and 32 become 48.
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx, out, &written, in.data(), static_cast<int>(in.size())) != 1)
        throw Encryption::Error("cipher update failed");
    // When deciphering, the update holds back the last block until its padding is checked and
    // removed here: 32 bytes that hold 20 plain ones give `written` 16 and `last` 4.
    if (EVP_CipherFinal_ex(ctx, out + written, &last) != 1)
        throw Encryption::Error("bad padding: wrong key or damaged data");
    return static_cast<size_t>(written + last);
}

// Padding makes even an empty message one block long, so a length of zero is refused along with
// uneven ones such as 24.
void CheckWholeBlocks(size_t size) {
    if (size == 0 || size % 16 != 0)
        throw Encryption::Error("the cipher text is " + std::to_string(size) +
                                " bytes, not a whole number of 16-byte blocks");
}

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Deciphers Base64 text into `plain`, reusing its memory; the reason goes to `error` when it fails.
bool DecryptText(std::string_view encryptedText, std::string_view key,
                 const Encryption::ResultListener& result, std::string& plain, std::string& error) {
    thread_local Encryption::Bytes data;
    if (!Encryption::FromBase64(encryptedText, data)) {
        plain.clear();
        error = "the text is not valid Base64";
        return false;
    }
    // Reports only that the Base64 was readable. If deciphering then fails, Decrypt calls the
    // listener again with false; for bad Base64 it hears false alone.
    if (result) result(true);
    // Only Encryption::Error becomes a message; other exceptions, such as a failed allocation, go
    // on to the caller.
    try {
        CheckWholeBlocks(data.size());
        // Only what the buffer grows by is cleared; the cipher overwrites the rest.
        plain.resize(data.size() + 16);
        const size_t n = Transform(false, data, Encryption::GetRijndaelManaged(key),
                                   reinterpret_cast<uint8_t*>(plain.data()));
        plain.resize(n);
        return true;
    } catch (const Encryption::Error& e) {
        plain.clear();
        error = e.what();
        return false;
    }
}

} // namespace

// Uses at most the first 16 bytes of the key and ignores the rest. Both directions build their
// setup here, so a change to it makes text enciphered earlier unreadable.
Encryption::RijndaelManaged Encryption::GetRijndaelManaged(std::string_view secretKey) {
    RijndaelManaged setup;
    std::copy_n(secretKey.begin(), std::min<size_t>(16, secretKey.size()), setup.key.begin());
    setup.iv = setup.key;
    return setup;
}

Encryption::Bytes Encryption::Encrypt(std::span<const uint8_t> plainBytes,
                                      const RijndaelManaged& cipher) {
    // Room for the largest padding; the buffer is then cut to the length Transform reports.
    Bytes out(plainBytes.size() + 16);
    out.resize(Transform(true, plainBytes, cipher, out.data()));
    return out;
}

Encryption::Bytes Encryption::Decrypt(std::span<const uint8_t> encryptedData,
                                      const RijndaelManaged& cipher) {
    // Throws on a bad length, as Transform does on bad padding: this form neither logs nor returns
    // an empty result.
    CheckWholeBlocks(encryptedData.size());
    Bytes out(encryptedData.size() + 16);
    out.resize(Transform(false, encryptedData, cipher, out.data()));
    return out;
}

std::string Encryption::Encrypt(std::string_view plainText, std::string_view key,
                                const ResultListener& result) {
    return Encrypt(BytesOf(plainText), key, result);
}

std::string Encryption::Encrypt(std::span<const uint8_t> plainBytes, std::string_view key,
                                const ResultListener&) {
    return ToBase64(Encrypt(plainBytes, GetRijndaelManaged(key)));
}

// Hands the reason for a failure to the caller and logs nothing.
engine::Result<std::string> Encryption::Decipher(std::string_view encryptedText,
                                                 std::string_view key) {
    std::string plain, error;
    if (DecryptText(encryptedText, key, {}, plain, error)) return plain;
    return engine::Problem{{}, std::move(error)};
}

// Deciphers into the caller's string, so repeated calls can reuse its memory. On failure `plain`
// is left empty.
engine::Status Encryption::Decipher(std::string_view encryptedText, std::string_view key,
                                    std::string& plain) {
    std::string error;
    if (DecryptText(encryptedText, key, {}, plain, error)) return {};
    return engine::Problem{{}, std::move(error)};
}

// A failure returns "", the same as an enciphered empty text; only the listener's false or the
// logged warning tells them apart. Decipher returns the difference directly.
std::string Encryption::Decrypt(std::string_view encryptedText, std::string_view key,
                                const ResultListener& result) {
    std::string plain, error;
    if (DecryptText(encryptedText, key, result, plain, error)) return plain;
    engine::Debug::LogWarning("Decode Exception: " + error);
    if (result) result(false);
    return "";
}

std::string Encryption::EncryptNetworkMessage(std::string_view plainText, std::string_view key) {
    return Encrypt(plainText, key);
}

// Takes no listener and logs failures as errors, where Decrypt logs warnings.
std::string Encryption::DecryptNetworkMessage(std::string_view encryptedText,
                                              std::string_view key) {
    std::string plain, error;
    if (DecryptText(encryptedText, key, {}, plain, error)) return plain;
    engine::Debug::LogError("Decode Exception:" + error);
    return "";
}

std::string Encryption::GetMD5Hash(std::string_view plainText) {
    return GetMD5Hash(BytesOf(plainText));
}

std::string Encryption::GetMD5Hash(std::span<const uint8_t> plainBytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(plainBytes.data(), plainBytes.size(), digest, &size, Md5(), nullptr) != 1)
        throw Error("MD5 failed");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex(size * 2, '0');
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, in capitals: 0x3F becomes "3F", and the 16 bytes of an MD5 digest give
        // 32 characters. DecryptWithChecksum compares this text exactly, so the case matters.
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return hex;
}

// The enciphered text is the digest, a comma and the message, in the layout DecryptWithChecksum
// takes apart.
std::string Encryption::EncryptWithChecksum(std::string_view plainText, std::string_view key) {
    std::string envelope = GetMD5Hash(plainText);
    envelope += ',';
    envelope += plainText;
    return Encrypt(envelope, key);
}

bool Encryption::DecryptWithChecksum(std::string_view encryptedText, std::string_view key,
                                     std::optional<std::string>& result) {
    result.reset();
    const std::string envelope = Decrypt(encryptedText, key);
    // The digest contains no comma, so the first one is the separator and the message may have its
    // own. A failed Decrypt gives "", which has no comma and ends in false.
    const size_t comma = envelope.find(',');
    if (comma == std::string::npos || comma == 0) return false;
    std::string_view checksum(envelope.data(), comma);
    std::string_view message = std::string_view(envelope).substr(comma + 1);
    if (checksum != GetMD5Hash(message)) return false;
    // Copied because `message` points into `envelope`, which ends with this call. An empty message
    // still sets `result`, so it differs from a failure.
    result = std::string(message);
    return true;
}

std::string Encryption::ToBase64(std::span<const uint8_t> bytes) {
    // Every 3 bytes become 4 characters, so this bound keeps the encoded length within int.
    if (bytes.size() > static_cast<size_t>(INT_MAX) / 4 * 3) throw Error("buffer too large");
    // The extra character is for the NUL that EVP_EncodeBlock writes: 5 bytes take 8 characters
    // plus 1, and the resize below drops it.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

namespace {

// A byte the block decoder neither refuses nor trims off the end of its text.
bool IsBase64Byte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

} // namespace

bool Encryption::FromBase64(std::string_view text, Bytes& out) {
    // Counts at most two "=", the most that Base64 padding can have.
    size_t trailing = 0;
    while (trailing < 2 && trailing < text.size() && text[text.size() - 1 - trailing] == '=')
        ++trailing;
    // The usual text, unbroken, goes straight to the decoder, which refuses any space or stray
    // byte inside; it reads an "=" as zero bits, so only one before the padding is looked for.
    // Sized without clearing first: a buffer reused from the last call is not zeroed again.
    if (!text.empty() && text.size() % 4 == 0 && text.size() <= static_cast<size_t>(INT_MAX) &&
        static_cast<unsigned char>(text.front()) > ' ' && IsBase64Byte(text.back())) {
        out.resize(text.size() / 4 * 3);
        const int n =
            EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
        if (n >= 0 && !std::memchr(text.data(), '=', text.size() - trailing)) {
            // The decoder counts padding as decoded zero bytes: "QUI=" returns 3, and taking off 1
            // leaves the two bytes of "AB".
            out.resize(static_cast<size_t>(n) - trailing);
            return true;
        }
    }
    // Reached when the text has breaks or the direct attempt failed; whatever that left in `out`
    // is overwritten or cleared.
    thread_local std::string compact;
    const std::string_view s = WithoutSpaces(text, compact);
    if (s.size() % 4 != 0 || s.size() > static_cast<size_t>(INT_MAX)) {
        out.clear();
        return false;
    }
    size_t pad = 0;
    // A non-empty `s` has at least four characters after the length check, so looking at the one
    // before the last stays inside it.
    if (!s.empty() && s.back() == '=') pad = s[s.size() - 2] == '=' ? 2 : 1;
    // The block decoder reads "=" as zero bits anywhere; only trailing padding is Base64.
    if (s.empty() || std::memchr(s.data(), '=', s.size() - pad)) {
        out.clear();
        // Text of nothing but spaces decodes to no bytes and succeeds; an "=" before the padding,
        // as in "QQ==QUI=", fails.
        return s.empty();
    }
    out.resize(s.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(s.data()),
                                  static_cast<int>(s.size()));
    if (n < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(n) - pad);
    return true;
}

} // namespace RArereruza::Utils

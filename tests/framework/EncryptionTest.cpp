/*
 * Checks AES-128-CBC with the password's bytes serving as both key and IV, along with the Base64,
 * MD5 and checksum layers built around it. Fixed cipher texts come first, so that a change made
 * alike to both directions is still caught; round trips then cover block edges and reused buffers.
 * Failures are driven through the text calls, which give an empty string and a log entry, and
 * through the byte calls, which throw. The result listener follows the two stages of deciphering,
 * first the Base64 step and then the cipher. The tests share no state beyond the password, so they
 * can run in any order.
 */
#include "framework/Encryption.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;
using RArereruza::Utils::Encryption;

constexpr const char* kPassword = "hw5tq!e";

// Turns each char into an unsigned byte, so "\xff" becomes 0xFF even where char is signed.
Encryption::Bytes BytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// Cipher texts made with `openssl enc -aes-128-cbc -K <key> -iv <key> -base64`.
struct KnownAnswer {
    std::string plain, key, sealed;
};

// GoogleTest finds this overload through the argument's namespace and prints its text on a failure
// instead of the raw bytes of the struct.
void PrintTo(const KnownAnswer& c, std::ostream* os) {
    *os << '"' << c.plain << "\" with the key \"" << c.key << '"';
}

class EncryptionKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

TEST_P(EncryptionKnownAnswer, EnciphersAndDeciphersLikeOpenSslCbcWithTheKeyAsIv) {
    const KnownAnswer& c = GetParam();
    EXPECT_EQ(Encryption::Encrypt(c.plain, c.key), c.sealed);
    EXPECT_EQ(Encryption::Decrypt(c.sealed, c.key), c.plain);
    // The network variants must give the same cipher text as the plain calls; it is in how a
    // failure is logged that they differ, as a later test shows.
    EXPECT_EQ(Encryption::EncryptNetworkMessage(c.plain, c.key), c.sealed);
    EXPECT_EQ(Encryption::DecryptNetworkMessage(c.sealed, c.key), c.plain);
}

// Each sealed text has 24 characters, which decode to 16 bytes: the 15 bytes of "Hello, Boltwood"
// plus one padding byte, or 16 bytes of padding for the empty text.
INSTANTIATE_TEST_SUITE_P(
    Passwords, EncryptionKnownAnswer,
    testing::Values(
        // 7 bytes of password, 9 zero bytes.
        KnownAnswer{"Hello, Boltwood", kPassword, "L0PHtg7e71rBDAb2i/UPJF=="},
        // The empty text is one whole padding block.
        KnownAnswer{"", kPassword, "T4Yt5wb+OFAlCid8QbVFPI=="},
        // Exactly 16 characters: all of them.
        KnownAnswer{"Hello, Boltwood", "0123456789abcdef", "/fHrYKfINgb/B3EE0wRtoQ=="},
        // Longer passwords are cut at 16 bytes.
        KnownAnswer{"Hello, Boltwood", "0123456789abcdefWXYZ", "/fHrYKfINgb/B3EE0wRtoQ=="}),
    [](const testing::TestParamInfo<KnownAnswer>& p) {
        // The lengths make up the test name, as in Text15BytesKey7Bytes. GoogleTest needs these
        // names to be unique, so a new case with both lengths equal to an existing one needs
        // another naming scheme.
        return "Text" + std::to_string(p.param.plain.size()) + "BytesKey" +
               std::to_string(p.param.key.size()) + "Bytes";
    });

TEST(EncryptionTest, KeySetUpPadsWithZerosCutsAtSixteenBytesAndUsesTheKeyAsIv) {
    const auto shortKey = Encryption::GetRijndaelManaged(kPassword);
    // Only seven elements are given; aggregate initialisation sets the other nine to zero, which
    // is the padding expected.
    const std::array<uint8_t, 16> padded{'h', 'w', '5', 't', 'q', '!', 'e'};
    EXPECT_EQ(shortKey.key, padded);
    EXPECT_EQ(shortKey.iv, padded);

    // Bytes of UTF-8, not characters: ten two-byte letters give sixteen bytes of eight letters.
    const auto wide = Encryption::GetRijndaelManaged("ääääääääää");
    const auto eight = Encryption::GetRijndaelManaged("ääääääää");
    EXPECT_EQ(wide.key, eight.key);
    // In UTF-8 the letter is the pair C3 A4, so index 15 holds the second byte of the eighth
    // letter.
    EXPECT_EQ(wide.key[15], 0xA4);
}

TEST(EncryptionTest, BytesRoundTripInWholeBlocks) {
    const auto cipher = Encryption::GetRijndaelManaged(kPassword);
    // The sizes lie on both sides of a block edge, where the amount of padding jumps from one byte
    // to a full block.
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        Encryption::Bytes plain(size);
        // The products wrap at 256, so i = 7 gives 259 - 256 = 3. Byte 0 is zero, which also shows
        // that a zero byte does not end the text.
        for (size_t i = 0; i < size; ++i)
            plain[i] = static_cast<uint8_t>(i * 37);
        const auto sealed = Encryption::Encrypt(plain, cipher);
        // Padding is added even to full blocks: 15 bytes seal to 16, 16 to 32, and 1000 to 62 * 16
        // + 16 = 1008.
        EXPECT_EQ(sealed.size(), size / 16 * 16 + 16) << size;
        EXPECT_EQ(Encryption::Decrypt(sealed, cipher), plain) << size;
        EXPECT_EQ(Encryption::Decrypt(Encryption::Encrypt(plain, kPassword), kPassword),
                  std::string(plain.begin(), plain.end()))
            << size;
    }
    // Fifteen bytes are no whole block, and no bytes at all fail too, because even an empty plain
    // text seals to one block.
    EXPECT_THROW(Encryption::Decrypt(Encryption::Bytes(15), cipher), Encryption::Error);
    EXPECT_THROW(Encryption::Decrypt(Encryption::Bytes{}, cipher), Encryption::Error);
}

TEST(EncryptionTest, SpacesAndLineBreaksAroundAndInsideTheBase64AreIgnored) {
    EXPECT_EQ(Encryption::Decrypt("\n  L0LPzg2p89lC\r\nXZi8k/OD FQ==\t\n", kPassword),
              "Hello, Boltwood");
}

TEST(EncryptionTest, OneBufferTakesEachTextInTurnWithNothingLeftOfTheOneBefore) {
    const std::string longer(300, 'L'), shorter = "short";
    std::string plain = "left over from somewhere else";
    // Long, short, empty and long again: the shrinking steps would show a tail left over from the
    // text before.
    for (const std::string& text : {longer, shorter, std::string(), longer}) {
        ASSERT_TRUE(Encryption::Decipher(Encryption::Encrypt(text, kPassword), kPassword, plain));
        EXPECT_EQ(plain, text);
    }
    // The cipher has no randomness here, as the IV comes from the password, so this wrong key
    // fails in the same way on each run.
    const engine::Status failed =
        Encryption::Decipher(Encryption::Encrypt(shorter, "another"), kPassword, plain);
    ASSERT_FALSE(failed);
    EXPECT_EQ(
        failed.problem().what,
        Encryption::Decipher(Encryption::Encrypt(shorter, "another"), kPassword).problem().what);
    // A failure empties the buffer, so a caller that overlooks the status does not read the
    // previous text as the new one.
    EXPECT_EQ(plain, "");
    EXPECT_FALSE(Encryption::Decipher("not Base64!", kPassword, plain));
    EXPECT_EQ(plain, "");
}

struct Failure {
    const char* name;
    std::string sealed;
    // One entry for the Base64 step, and a second one only if that step succeeded and the cipher
    // then failed.
    std::vector<bool> told; // what the result listener hears, in order
};

void PrintTo(const Failure& c, std::ostream* os) {
    *os << c.name;
}

class EncryptionFailure : public testing::TestWithParam<Failure> {};

TEST_P(EncryptionFailure, GivesEmptyTextWarnsAndTellsTheListener) {
    const Failure& c = GetParam();
    ScopedLogCapture log;
    std::vector<bool> told;
    EXPECT_EQ(Encryption::Decrypt(c.sealed, kPassword, [&](bool ok) { told.push_back(ok); }), "");
    EXPECT_EQ(told, c.told);
    // Asserted rather than expected, because the lines below index the first entry.
    ASSERT_EQ(log->entries().size(), 1u);
    EXPECT_EQ(log->entries()[0].level, LogLevel::Warning);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // entry begins with the prefix.
    EXPECT_EQ(log->entries()[0].text.rfind("Decode Exception: ", 0), 0u) << log->entries()[0].text;
    EXPECT_GT(log->entries()[0].text.size(), std::string("Decode Exception: ").size());
}

// The first three stop at the Base64 step: a foreign character, an "=" inside, and 23 characters
// where a multiple of four is needed. PartialBlock gets past it, but its 16 characters decode to
// only 12 bytes, less than a block.
INSTANTIATE_TEST_SUITE_P(
    Texts, EncryptionFailure,
    testing::Values(
        Failure{"NotBase64", "L0LPzg2p89lC@Zi8k/ODFQ==", {false}},
        Failure{"PaddingInTheMiddle", "L0LP=g2p89lCXZi8k/ODFQ==", {false}},
        Failure{"CutShort", "L0LPzg2p89lCXZi8k/ODFQ=", {false}},
        // Valid Base64 that does not decipher: true, then false.
        Failure{"WrongKey", Encryption::Encrypt("Hello, Boltwood", "another"), {true, false}},
        Failure{"PartialBlock", "L0LPzg2p89lCXZi8", {true, false}},
        Failure{"Empty", "", {true, false}}),
    [](const testing::TestParamInfo<Failure>& p) { return p.param.name; });

TEST(EncryptionTest, SuccessTellsTheListenerTrueOnce) {
    std::vector<bool> told;
    Encryption::Decrypt("L0PHtg7e71rBDAb2i/UPJF==", kPassword,
                        [&](bool ok) { told.push_back(ok); });
    // The single true comes from the Base64 step; a cipher step that succeeds adds no second call.
    EXPECT_EQ(told, std::vector<bool>{true});
    // Enciphering never calls it.
    Encryption::Encrypt("x", kPassword, [&](bool ok) { told.push_back(ok); });
    EXPECT_EQ(told.size(), 1u);
}

TEST(EncryptionTest, NetworkMessageFailureIsAnErrorWithNoSpaceAfterTheColon) {
    ScopedLogCapture log;
    // Four characters make a full Base64 group, so the refusal comes from the characters and not
    // from the length.
    EXPECT_EQ(Encryption::DecryptNetworkMessage("@@@@", kPassword), "");
    ASSERT_EQ(log->entries().size(), 1u);
    EXPECT_EQ(log->entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log->entries()[0].text, "Decode Exception:the text is not valid Base64");
}

TEST(EncryptionTest, Md5IsUpperCaseHexWithoutSeparators) {
    EXPECT_EQ(Encryption::GetMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Encryption::GetMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Encryption::GetMD5Hash(BytesOf("abc")), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(EncryptionTest, ChecksumEnvelopeRoundTripsAndRejectsBadEnvelopes) {
    std::optional<std::string> message;
    // The message has commas of its own, so the envelope must be split at the first one, right
    // after the checksum.
    EXPECT_TRUE(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum("a,b,c", kPassword),
                                                kPassword, message));
    EXPECT_EQ(message, "a,b,c");

    // This is the right MD5 of "abc" in the wrong case; it is refused because the checksum is
    // compared with upper-case hex.
    const std::string lower = "900150983cd24fb0d6963f7d28e17f72,abc";
    const std::string bad[] = {
        Encryption::Encrypt(",abc", kPassword), // comma first
        Encryption::Encrypt("abc", kPassword),  // no comma
        Encryption::Encrypt(lower, kPassword),  // lower-case checksum
        Encryption::Encrypt(Encryption::GetMD5Hash("abc") + ",abd", kPassword), // tampered
        Encryption::EncryptWithChecksum("abc", "another"),                      // wrong key
    };
    ScopedLogCapture log;
    for (const std::string& sealed : bad) {
        // Filled again on each turn, so the nullopt below proves that this very call cleared it.
        message = "stale";
        EXPECT_FALSE(Encryption::DecryptWithChecksum(sealed, kPassword, message)) << sealed;
        EXPECT_EQ(message, std::nullopt);
    }
    // The empty message is still a message.
    EXPECT_TRUE(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum("", kPassword),
                                                kPassword, message));
    // An empty message and no message are different results, which is why the output is an
    // optional and not a plain string.
    EXPECT_EQ(message, "");
}

TEST(EncryptionTest, Base64IsStandardAndPadded) {
    // The last pair reaches the end of the standard alphabet: the bits of FF FE split into 63, 63
    // and 56, written "//4" plus one "=".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Encryption::ToBase64(BytesOf(plain)), text);
        Encryption::Bytes out;
        ASSERT_TRUE(Encryption::FromBase64(text, out)) << text;
        EXPECT_EQ(out, BytesOf(plain));
    }
    // One buffer reused from longer to shorter texts holds only the last one's bytes.
    Encryption::Bytes reused(64, 0x5a);
    // Walked backwards, the decoded lengths are 2, 3, 2, 1 and 0 bytes, after a start with 64
    // bytes of filler.
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
        ASSERT_TRUE(Encryption::FromBase64(it->second, reused)) << it->second;
        EXPECT_EQ(reused, BytesOf(it->first));
    }
    // Long texts: a line break anywhere is read past, an "=" or a control byte inside refused.
    const std::string plain(100, 'x');
    std::string text = Encryption::ToBase64(BytesOf(plain));
    ASSERT_TRUE(Encryption::FromBase64(text, reused));
    EXPECT_EQ(reused, BytesOf(plain));
    // The 100 bytes encode to 34 groups, 136 characters ending in "==". Offset 133 is therefore
    // the last data character, and a break put there splits the final group.
    for (size_t at : {0u, 17u, 40u, 133u}) {
        std::string broken = text;
        broken.insert(at, "\r\n");
        ASSERT_TRUE(Encryption::FromBase64(broken, reused)) << at;
        EXPECT_EQ(reused, BytesOf(plain)) << at;
        for (char inside : {'=', '\x01'}) {
            std::string bad = text;
            // Replacing keeps the length at 136, so the character alone must cause the refusal.
            bad[at] = inside;
            EXPECT_FALSE(Encryption::FromBase64(bad, reused)) << at;
        }
    }
    for (const char* bad :
         {"Zg=", "Z===", "Zm=v", "Zg==Zg==", "Zm9v!AAA", "Zm9", "Zm9\x01", "Zm\x01\n9v"}) {
        // Starts filled, so that the empty check shows a failed decode clears its output.
        Encryption::Bytes out{1, 2, 3};
        EXPECT_FALSE(Encryption::FromBase64(bad, out)) << bad;
        EXPECT_TRUE(out.empty()) << bad;
    }
}

} // namespace

/*
 * Computes SHA-1 in memory. Sha1Hex pads a copy of the input to whole 64-byte blocks, and Block
 * folds them in order into five running words, which are then printed as 40 hex digits.
 */
#include "sdk/core/Sha1.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace Orvane {

namespace {

// n must stay within 1 to 31, since n = 0 would shift right by the full 32 bits, which is
// undefined.
uint32_t Rotl(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

void Block(std::array<uint32_t, 5>& h, const unsigned char* p) {
    uint32_t w[80];
    // Builds big-endian words byte by byte, so the host's byte order has no effect.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t{p[4 * i]} << 24 | uint32_t{p[4 * i + 1]} << 16 |
               uint32_t{p[4 * i + 2]} << 8 | uint32_t{p[4 * i + 3]};
    for (int i = 16; i < 80; ++i)
        w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t t = Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

} // namespace

std::string Sha1Hex(std::string_view bytes) {
    std::array<uint32_t, 5> h = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string data(bytes);
    const uint64_t bits = uint64_t{data.size()} * 8;
    data.push_back(static_cast<char>(0x80));
    // Leaves 8 bytes for the bit length: "abc" plus the 0x80 byte is 4, so 52 zeros follow, while
    // a 56-byte input spills into a second block.
    while (data.size() % 64 != 56)
        data.push_back('\0');
    for (int i = 7; i >= 0; --i)
        data.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    for (size_t off = 0; off < data.size(); off += 64)
        Block(h, reinterpret_cast<const unsigned char*>(data.data() + off));
    std::string hex;
    char part[9];
    for (uint32_t v : h) {
        std::snprintf(part, sizeof part, "%08x", v);
        hex += part;
    }
    return hex;
}

} // namespace Orvane

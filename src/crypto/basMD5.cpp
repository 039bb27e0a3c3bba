// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/basMD5.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/ansi.h"

namespace quillona::basMD5 {
namespace {

using Word = std::uint32_t;

constexpr Word Rotl(Word x, int n) {
    return (x << n) | (x >> (32 - n));
}

// RFC 1321's compression function, written out step by step. Each step's auxiliary function is
// arranged so that the parts that do not need b (the previous step's result) start early: the
// chain through the 64 steps, not the number of instructions, bounds its speed.
#define QUILLONA_MD5_F(a, b, c, d, x, t, s)       \
    a += ((((c) ^ (d)) & (b)) ^ (d)) + (x) + (t); \
    a = Rotl(a, s) + (b)
// G = (b & d) | (c & ~d); the two parts share no bits, so they may be added one at a time.
#define QUILLONA_MD5_G(a, b, c, d, x, t, s) \
    a += ((~(d)) & (c)) + (x) + (t);        \
    a += (d) & (b);                         \
    a = Rotl(a, s) + (b)
#define QUILLONA_MD5_H(a, b, c, d, x, t, s) \
    a += ((b) ^ (c) ^ (d)) + (x) + (t);     \
    a = Rotl(a, s) + (b)
#define QUILLONA_MD5_I(a, b, c, d, x, t, s) \
    a += (((b) | ~(d)) ^ (c)) + (x) + (t);  \
    a = Rotl(a, s) + (b)

void Compress(std::array<Word, 4>& state, const Word* x) {
    Word a = state[0], b = state[1], c = state[2], d = state[3];
    QUILLONA_MD5_F(a, b, c, d, x[0], 0xd76aa478, 7);
    QUILLONA_MD5_F(d, a, b, c, x[1], 0xe8c7b756, 12);
    QUILLONA_MD5_F(c, d, a, b, x[2], 0x242070db, 17);
    QUILLONA_MD5_F(b, c, d, a, x[3], 0xc1bdceee, 22);
    QUILLONA_MD5_F(a, b, c, d, x[4], 0xf57c0faf, 7);
    QUILLONA_MD5_F(d, a, b, c, x[5], 0x4787c62a, 12);
    QUILLONA_MD5_F(c, d, a, b, x[6], 0xa8304613, 17);
    QUILLONA_MD5_F(b, c, d, a, x[7], 0xfd469501, 22);
    QUILLONA_MD5_F(a, b, c, d, x[8], 0x698098d8, 7);
    QUILLONA_MD5_F(d, a, b, c, x[9], 0x8b44f7af, 12);
    QUILLONA_MD5_F(c, d, a, b, x[10], 0xffff5bb1, 17);
    QUILLONA_MD5_F(b, c, d, a, x[11], 0x895cd7be, 22);
    QUILLONA_MD5_F(a, b, c, d, x[12], 0x6b901122, 7);
    QUILLONA_MD5_F(d, a, b, c, x[13], 0xfd987193, 12);
    QUILLONA_MD5_F(c, d, a, b, x[14], 0xa679438e, 17);
    QUILLONA_MD5_F(b, c, d, a, x[15], 0x49b40821, 22);

    QUILLONA_MD5_G(a, b, c, d, x[1], 0xf61e2562, 5);
    QUILLONA_MD5_G(d, a, b, c, x[6], 0xc040b340, 9);
    QUILLONA_MD5_G(c, d, a, b, x[11], 0x265e5a51, 14);
    QUILLONA_MD5_G(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    QUILLONA_MD5_G(a, b, c, d, x[5], 0xd62f105d, 5);
    QUILLONA_MD5_G(d, a, b, c, x[10], 0x02441453, 9);
    QUILLONA_MD5_G(c, d, a, b, x[15], 0xd8a1e681, 14);
    QUILLONA_MD5_G(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    QUILLONA_MD5_G(a, b, c, d, x[9], 0x21e1cde6, 5);
    QUILLONA_MD5_G(d, a, b, c, x[14], 0xc33707d6, 9);
    QUILLONA_MD5_G(c, d, a, b, x[3], 0xf4d50d87, 14);
    QUILLONA_MD5_G(b, c, d, a, x[8], 0x455a14ed, 20);
    QUILLONA_MD5_G(a, b, c, d, x[13], 0xa9e3e905, 5);
    QUILLONA_MD5_G(d, a, b, c, x[2], 0xfcefa3f8, 9);
    QUILLONA_MD5_G(c, d, a, b, x[7], 0x676f02d9, 14);
    QUILLONA_MD5_G(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    QUILLONA_MD5_H(a, b, c, d, x[5], 0xfffa3942, 4);
    QUILLONA_MD5_H(d, a, b, c, x[8], 0x8771f681, 11);
    QUILLONA_MD5_H(c, d, a, b, x[11], 0x6d9d6122, 16);
    QUILLONA_MD5_H(b, c, d, a, x[14], 0xfde5380c, 23);
    QUILLONA_MD5_H(a, b, c, d, x[1], 0xa4beea44, 4);
    QUILLONA_MD5_H(d, a, b, c, x[4], 0x4bdecfa9, 11);
    QUILLONA_MD5_H(c, d, a, b, x[7], 0xf6bb4b60, 16);
    QUILLONA_MD5_H(b, c, d, a, x[10], 0xbebfbc70, 23);
    QUILLONA_MD5_H(a, b, c, d, x[13], 0x289b7ec6, 4);
    QUILLONA_MD5_H(d, a, b, c, x[0], 0xeaa127fa, 11);
    QUILLONA_MD5_H(c, d, a, b, x[3], 0xd4ef3085, 16);
    QUILLONA_MD5_H(b, c, d, a, x[6], 0x04881d05, 23);
    QUILLONA_MD5_H(a, b, c, d, x[9], 0xd9d4d039, 4);
    QUILLONA_MD5_H(d, a, b, c, x[12], 0xe6db99e5, 11);
    QUILLONA_MD5_H(c, d, a, b, x[15], 0x1fa27cf8, 16);
    QUILLONA_MD5_H(b, c, d, a, x[2], 0xc4ac5665, 23);

    QUILLONA_MD5_I(a, b, c, d, x[0], 0xf4292244, 6);
    QUILLONA_MD5_I(d, a, b, c, x[7], 0x432aff97, 10);
    QUILLONA_MD5_I(c, d, a, b, x[14], 0xab9423a7, 15);
    QUILLONA_MD5_I(b, c, d, a, x[5], 0xfc93a039, 21);
    QUILLONA_MD5_I(a, b, c, d, x[12], 0x655b59c3, 6);
    QUILLONA_MD5_I(d, a, b, c, x[3], 0x8f0ccc92, 10);
    QUILLONA_MD5_I(c, d, a, b, x[10], 0xffeff47d, 15);
    QUILLONA_MD5_I(b, c, d, a, x[1], 0x85845dd1, 21);
    QUILLONA_MD5_I(a, b, c, d, x[8], 0x6fa87e4f, 6);
    QUILLONA_MD5_I(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    QUILLONA_MD5_I(c, d, a, b, x[6], 0xa3014314, 15);
    QUILLONA_MD5_I(b, c, d, a, x[13], 0x4e0811a1, 21);
    QUILLONA_MD5_I(a, b, c, d, x[4], 0xf7537e82, 6);
    QUILLONA_MD5_I(d, a, b, c, x[11], 0xbd3af235, 10);
    QUILLONA_MD5_I(c, d, a, b, x[2], 0x2ad7d2bb, 15);
    QUILLONA_MD5_I(b, c, d, a, x[9], 0xeb86d391, 21);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef QUILLONA_MD5_F
#undef QUILLONA_MD5_G
#undef QUILLONA_MD5_H
#undef QUILLONA_MD5_I

// The character codes of a text, one position at a time in increasing order. ASCII is its own
// code in every ANSI code page and costs nothing; a run of other characters goes through the
// code page once, when its first character is asked for, and is kept until the run ends.
class CharCodes {
  public:
    explicit CharCodes(std::u16string_view text) : text_(text) {}

    std::int32_t At(std::size_t i) {
        const char16_t ch = text_[i];
        if (ch < 0x80) {
            return ch;
        }
        if (i < runStart_ || i >= runStart_ + run_.size()) {
            std::size_t end = i;
            while (end < text_.size() && text_[end] >= 0x80) {
                ++end;
            }
            runStart_ = i;
            run_ = platform::AnsiCharCodes(text_.substr(i, end - i));
        }
        return run_[i - runStart_];
    }

  private:
    std::u16string_view text_;
    std::size_t runStart_ = 0;
    std::vector<std::int32_t> run_;
};

bool AllAscii(const char16_t* p, std::size_t n) {
    char16_t any = 0;
    for (std::size_t i = 0; i < n; ++i) {
        any |= p[i];
    }
    return any < 0x80;
}

// Message words from `n` characters starting at `first` (a multiple of 4): the code of
// character i shifted left by 8 * (i mod 4) within 32 bits and OR-ed into word i div 4, so a
// double-byte character's sign-extended code also sets the bits of the following positions of
// its word. The words must be zero before.
void OrCodesInto(Word* words, std::u16string_view text, std::size_t first, std::size_t n,
                 CharCodes& codes) {
    const char16_t* p = text.data() + first;
    if (AllAscii(p, n)) {
        for (std::size_t i = 0; i < n; ++i) {
            words[i / 4] |= Word{p[i]} << (8 * (i % 4));
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        words[i / 4] |= static_cast<Word>(codes.At(first + i)) << (8 * (i % 4));
    }
}

void AppendWordHex(std::u16string& out, Word w) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    for (int byte = 0; byte < 4; ++byte) {
        const Word b = (w >> (8 * byte)) & 0xFF;
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
}

int HexDigitValue(char16_t ch) {
    if (ch >= u'0' && ch <= u'9') {
        return ch - u'0';
    }
    if (ch >= u'A' && ch <= u'F') {
        return ch - u'A' + 10;
    }
    if (ch >= u'a' && ch <= u'f') {
        return ch - u'a' + 10;
    }
    return -1;
}

// One piece of up to 12 characters: its hex digits as bits, 6 at a time, padded with "A" and
// cut to (k + 4) / 2 characters for k digits.
std::u16string PieceToBase64(std::u16string_view piece) {
    static constexpr char16_t kAlphabet[] =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::uint64_t bits = 0;
    int k = 0;
    for (char16_t ch : piece) {
        const int v = HexDigitValue(ch);
        if (v >= 0) {
            bits = (bits << 4) | static_cast<std::uint64_t>(v);
            ++k;
        }
    }
    const int bitCount = 4 * k;
    const int groups = (bitCount + 5) / 6;
    bits <<= groups * 6 - bitCount;  // zero bits on the right of a short last group
    std::u16string out;
    for (int g = groups - 1; g >= 0; --g) {
        out.push_back(kAlphabet[(bits >> (6 * g)) & 0x3F]);
    }
    const auto keep = static_cast<std::size_t>((k + 4) / 2);
    out.resize(keep, u'A');
    return out;
}

}  // namespace

std::u16string MD5Digest(std::u16string_view text, int form) {
    // The message is the text's words, a 0x80 marker after them, zeros, and the length in
    // characters times 8 in its last two words: ((L + 8) div 64 + 1) blocks of 16 words. A
    // character's bits stay within its own word, so each block is built on its own.
    const std::size_t length = text.size();
    CharCodes codes(text);
    std::array<Word, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::size_t done = 0;
    Word block[16];
    for (; done + 64 <= length; done += 64) {
        const char16_t* p = text.data() + done;
        if (AllAscii(p, 64)) {
            for (std::size_t w = 0; w < 16; ++w) {
                block[w] = Word{p[4 * w]} | Word{p[4 * w + 1]} << 8 | Word{p[4 * w + 2]} << 16 |
                           Word{p[4 * w + 3]} << 24;
            }
        } else {
            std::fill(std::begin(block), std::end(block), Word{0});
            OrCodesInto(block, text, done, 64, codes);
        }
        Compress(state, block);
    }
    const std::size_t rest = length - done;
    Word last[32] = {};
    const std::size_t lastWords = ((rest + 8) / 64 + 1) * 16;
    OrCodesInto(last, text, done, rest, codes);
    last[rest / 4] |= Word{0x80} << (8 * (rest % 4));
    last[lastWords - 2] = static_cast<Word>(length * 8);
    last[lastWords - 1] = static_cast<Word>(static_cast<std::uint64_t>(length) >> 29);
    Compress(state, last);
    if (lastWords == 32) {
        Compress(state, last + 16);
    }
    std::u16string out;
    out.reserve(32);
    if (form == 32) {
        for (Word w : state) {
            AppendWordHex(out, w);
        }
    } else {
        AppendWordHex(out, state[1]);
        AppendWordHex(out, state[2]);
    }
    return out;
}

std::u16string HexToBase64(std::u16string_view text) {
    std::u16string out;
    for (std::size_t offset = 0; offset <= text.size(); offset += 12) {
        out += PieceToBase64(text.substr(offset, 12));
    }
    return out;
}

}  // namespace quillona::basMD5

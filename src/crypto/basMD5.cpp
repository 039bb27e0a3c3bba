#include "crypto/basMD5.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ansi.h"

namespace quillona::basMD5 {
namespace {

using Word = std::uint32_t;

constexpr Word Rotl(Word x, int n) {
    return (x << n) | (x >> (32 - n));
}

// RFC 1321: per-step additive constants (floor(abs(sin(i + 1)) * 2^32)), rotations and the
// message word each step takes.
constexpr std::array<Word, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr std::array<int, 16> kShift = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

void Compress(std::array<Word, 4>& state, const Word* x) {
    Word a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        Word f = 0;
        int g = 0;
        switch (i / 16) {
            case 0:
                f = (b & c) | (~b & d);
                g = i;
                break;
            case 1:
                f = (b & d) | (c & ~d);
                g = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
                break;
        }
        const Word rotated = Rotl(a + f + kSine[i] + x[g], kShift[(i / 16) * 4 + i % 4]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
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
    const std::size_t length = text.size();
    const std::size_t wordCount = ((length + 8) / 64 + 1) * 16;
    std::vector<Word> words(wordCount, 0);
    const std::vector<std::int32_t> codes = platform::AnsiCharCodes(text);
    for (std::size_t i = 0; i < length; ++i) {
        words[i / 4] |= static_cast<Word>(codes[i]) << (8 * (i % 4));
    }
    words[length / 4] |= Word{0x80} << (8 * (length % 4));
    words[wordCount - 2] = static_cast<Word>(length * 8);
    words[wordCount - 1] = static_cast<Word>(static_cast<std::uint64_t>(length) >> 29);

    std::array<Word, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (std::size_t block = 0; block < wordCount; block += 16) {
        Compress(state, &words[block]);
    }
    std::u16string out;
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

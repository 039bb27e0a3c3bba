// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/utf.h"

namespace quillona::platform {

namespace {

// Decodes UTF-8; `invalid` is called with each byte that starts no valid sequence.
template <typename Invalid>
std::u16string Decode(std::string_view s, Invalid invalid) {
    std::u16string out;
    // The output never has more code units than the input has bytes: each sequence of one to three
    // bytes gives one unit, four bytes give two, and an invalid byte gives one.
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        std::size_t len = 0;
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            len = 4;
        } else {
            out.push_back(invalid(b0));
            ++i;
            continue;
        }
        // A sequence cut short by the end of the input fails here.
        bool ok = i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
            } else {
                cp = (cp << 6) | (b & 0x3F);
            }
        }
        // The smallest code point that each sequence length may carry. For example, C0 80 decodes
        // to 0, which is below 0x80, so it is rejected as overlong.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(invalid(b0));
            // Only the lead byte is consumed, so each following byte is examined again as a fresh
            // start. In C0 80, the 80 is then reported on its own.
            ++i;
            continue;
        }
        // For example, U+1F600 minus 0x10000 is 0xF600, which gives the units 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Encodes UTF-8; a lone surrogate becomes U+FFFD, or with `escapedBytes` a lone U+DC80...U+DCFF
// becomes the byte it stands for.
std::string Encode(std::u16string_view s, bool escapedBytes) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A high surrogate followed by a low one is joined into a single code point; any other
        // surrogate is handled below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (escapedBytes && cp >= 0xDC80 && cp <= 0xDCFF) {
            // For example, U+DC80 minus 0xDC00 gives the byte 0x80.
            out.push_back(static_cast<char>(cp - 0xDC00));
            continue;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    return Decode(utf8, [](unsigned char) { return u'\uFFFD'; });
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    return Encode(utf16, false);
}

std::u16string BytesToText(std::string_view bytes) {
    // ASCII bytes always decode, so an invalid byte is at least 0x80 and lands in U+DC80 to
    // U+DCFF, the range that TextToBytes turns back into bytes.
    return Decode(bytes, [](unsigned char b) { return static_cast<char16_t>(0xDC00 + b); });
}

std::string TextToBytes(std::u16string_view text) {
    return Encode(text, true);
}

bool IsUtf8(std::string_view bytes) {
    bool valid = true;
    // The decoded text is discarded; only whether the callback ever ran matters.
    Decode(bytes, [&valid](unsigned char) {
        valid = false;
        return u'\uFFFD';
    });
    return valid;
}

std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian) {
    // The halved size drops a last odd byte, so the loop never reads past the input.
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

}  // namespace quillona::platform

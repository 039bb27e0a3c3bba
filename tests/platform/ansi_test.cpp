// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi.h"

#include <gtest/gtest.h>

#include "platform/utf.h"
#include "support/temp_dir.h"

namespace quillona::platform {
namespace {

struct CodePageCase {
    std::u16string text;
    int codePage;
    std::string bytes;
};

// Bytes as Windows writes them in the named code page; "?" for what the code page lacks.
TEST(CodePageTest, EncodesAndDecodesLikeWindows) {
    const CodePageCase cases[] = {
        {u"", kCodePageGbk, ""},
        {u"abc", kCodePageGbk, "abc"},
        {u"中", kCodePageGbk, "\xD6\xD0"},
        {u"A中b", kCodePageGbk,
         "A\xD6\xD0"
         "b"},
        {u"远程桌面连接", kCodePageGbk, "\xD4\xB6\xB3\xCC\xD7\xC0\xC3\xE6\xC1\xAC\xBD\xD3"},
        {u"\u20AC", kCodePageGbk, "\x80"},  // the euro sign has a single byte in 936
        {u"中", kCodePageBig5, "\xA4\xA4"},
        {u"體", kCodePageBig5, "\xC5\xE9"},
    };
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        EXPECT_EQ(ToCodePage(c.text, c.codePage), c.bytes);
        EXPECT_EQ(FromCodePage(c.bytes, c.codePage), c.text);
    }
}

TEST(CodePageTest, CharacterOutsideTheCodePageBecomesQuestionMark) {
    // Thai and Hangul have no place in code page 936 or 950.
    EXPECT_EQ(ToCodePage(u"a\u0E01b", kCodePageGbk), "a?b");
    EXPECT_EQ(ToCodePage(u"\uD55C", kCodePageGbk), "?");
    EXPECT_EQ(ToCodePage(u"\u0E01", kCodePageBig5), "?");
}

TEST(AnsiTest, SystemCodePageIsGbk) {
    QUILLONA_REQUIRE_GBK();
    EXPECT_EQ(ToAnsi(u"中文abc"),
              "\xD6\xD0\xCE\xC4"
              "abc");
    EXPECT_EQ(FromAnsi("\xD6\xD0\xCE\xC4"
                       "abc"),
              u"中文abc");
    EXPECT_EQ(ToAnsi(u"\u0E01"), "?");
}

// Text mixing ASCII with pairs, and pairs whose second byte is in the ASCII range, decodes as the
// code page's own converter decodes it whole: malformed bytes included.
TEST(AnsiTest, MixedAndMalformedBytesDecodeAsTheCodePageDoes) {
    QUILLONA_REQUIRE_GBK();
    const std::string cases[] = {
        "1,\xB7\xFE\xCE\xF1\xC6\xF7 7,host,\xD6\xD0",  // ASCII runs between pairs
        "\x81\x40\x81\x7E"
        "ab",  // second bytes in the ASCII range
        "a\x80"
        "b\xFF"
        "c",  // single bytes above 0x7F
        "\x81\x7F"
        "A",                 // no pair: 0x7F is no second byte
        "\xD6",              // a first byte at the very end
        "\xD6\xD0\r\n\xD6",  // line breaks after a pair
        "\x81\xFF"
        "A\xFE\xFE",  // unassigned and invalid pairs
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(FromAnsi(bytes), FromCodePage(bytes, kCodePageGbk))
            << ::testing::PrintToString(bytes);
    }
}

struct CodeCase {
    char16_t ch;
    std::int32_t code;
};

TEST(AnsiTest, CharacterCodes) {
    QUILLONA_REQUIRE_GBK();
    const CodeCase cases[] = {
        {u'A', 65},       {u'\0', 0},
        {u'~', 126},      {u'中', -10544},  // D6 D0 read as a signed 16-bit number
        {u'啊', -20319},                    // B0 A1, the first GB2312 character
        {u'\u20AC', 128}, {u'\u0E01', 63},  // "?" for a character the code page lacks
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(AnsiCharCode(c.ch), c.code) << static_cast<int>(c.ch);
    }
    EXPECT_EQ(AnsiCharCodes(u"A中"), (std::vector<std::int32_t>{65, -10544}));
}

TEST(AnsiTest, AsciiIsTheSameInEveryCodePage) {
    std::u16string all;
    std::string bytes;
    for (int c = 1; c < 128; ++c) {
        all.push_back(static_cast<char16_t>(c));
        bytes.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(ToAnsi(all), bytes);
    EXPECT_EQ(FromAnsi(bytes), all);
}

TEST(Utf8Test, RoundTripsAndReplacesInvalidInput) {
    const std::u16string text = u"A中\u00E9\U0001F600z";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    EXPECT_EQ(Utf16ToUtf8(u"中"), "\xE4\xB8\xAD");
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8"), u"\uFFFD\uFFFD");                   // cut short
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");                   // overlong "/"
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}

}  // namespace
}  // namespace quillona::platform

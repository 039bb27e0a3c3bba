// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/hex.h"

#include <gtest/gtest.h>

namespace quillona {
namespace {

TEST(HexTest, BytesToHex) {
    const std::string bytes("\x00\xAB\x0F", 3);
    EXPECT_EQ(BytesToHex(bytes), u"00AB0F");
    EXPECT_EQ(BytesToHex(bytes, -1), u"00AB0F");
    EXPECT_EQ(BytesToHex(bytes, 2), u"00AB");
    EXPECT_EQ(BytesToHex(bytes, 0), u"");
    EXPECT_EQ(BytesToHex(bytes, 4), u"");  // more than there is
    EXPECT_EQ(BytesToHex(""), u"");
}

struct HexToBytesCase {
    std::u16string text;
    std::string bytes;
};

TEST(HexTest, HexToBytesIsLenient) {
    const HexToBytesCase cases[] = {
        {u"0a-B1 c", std::string("\x0A\xB1", 2)},  // separators skipped, lone digit dropped
        {u"", ""},
        {u"7", ""},  // one character, even a digit, gives nothing
        {u"ff\r\n00", std::string("\xFF\x00", 2)},
        {u"f f", "\xFF"},  // a skipped character does not break a pair
        {u"XYZ", ""},
        {u"\u4E41\u4E42", "\xAB"},                  // judged by the low 8 bits: 0x41 "A", 0x42 "B"
        {u"\u0139\u0146\u0130\u0161", "\x9F\x0A"},  // low 8 bits "9", "F", "0", "a"
        // Low 8 bits B1, C1, E1 are no digits, though their low 7 bits are "1", "A", "a".
        {u"\u00B1\u00C1\u00E1\u4EB1\u4EC1\u4EE112", "\x12"},
        {u"\uFF10\uFF11", ""},  // full-width digits: low 8 bits 10 and 11
        {u"DEADbeef", "\xDE\xAD\xBE\xEF"},
        {u"09AFaf", "\x09\xAF\xAF"},  // the ends of every digit range
    };
    for (const auto& c : cases) {
        std::string out = "leftover";
        EXPECT_EQ(HexToBytes(c.text, out), static_cast<std::int32_t>(c.bytes.size()));
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(HexTest, RoundTripOfEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    std::string back;
    EXPECT_EQ(HexToBytes(BytesToHex(all), back), 256);
    EXPECT_EQ(back, all);
}

}  // namespace
}  // namespace quillona

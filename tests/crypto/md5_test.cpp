// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/basMD5.h"

#include <gtest/gtest.h>

#include "platform/utf.h"
#include "support/temp_dir.h"

namespace quillona::basMD5 {
namespace {

struct DigestCase {
    std::u16string text;
    const char16_t* digest;
};

TEST(MD5DigestTest, Rfc1321Suite) {
    const DigestCase cases[] = {
        {u"", u"d41d8cd98f00b204e9800998ecf8427e"},
        {u"a", u"0cc175b9c0f1b6a831c399e269772661"},
        {u"abc", u"900150983cd24fb0d6963f7d28e17f72"},
        {u"message digest", u"f96b697d7cb7938d525a2f31aaf161d0"},
        {u"abcdefghijklmnopqrstuvwxyz", u"c3fcd3d76192e4007dfb496cca67e13b"},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         u"d174ab98d277d9f5a5611c2c9f419d9f"},
        {u"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         u"0",
         u"57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MD5Digest(c.text, 32), c.digest) << platform::Utf16ToUtf8(c.text);
    }
}

TEST(MD5DigestTest, SixteenDigitFormIsTheMiddleOfTheLongOne) {
    EXPECT_EQ(MD5Digest(u"", 16), u"8f00b204e9800998");
    for (const int selector : {16, 0, 33, -32}) {
        EXPECT_EQ(MD5Digest(u"abc", selector), u"3cd24fb0d6963f7d") << selector;
    }
}

TEST(MD5DigestTest, BlockBoundary) {
    // 55 characters fit one block with padding; 56 need a second one.
    EXPECT_EQ(MD5Digest(std::u16string(55, u'a'), 32), u"ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(MD5Digest(std::u16string(56, u'a'), 32), u"3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(MD5Digest(std::u16string(64, u'a'), 32), u"014842d480b571495a4a0363793f7367");
}

TEST(MD5DigestTest, DoubleByteCharactersEnterAsSignExtendedCodes) {
    QUILLONA_REQUIRE_GBK();
    // 中 is D6 D0 in code page 936; its code -10544 fills word 0 with 0xFFFFD6D0.
    EXPECT_EQ(MD5Digest(u"中", 32), u"6cba308f8d5f2b49971dbb43879a078c");
    // Not the MD5 of the two bytes D6 D0 (which is 5301da37e5ffca1823a5cef67488d4bf).
    EXPECT_NE(MD5Digest(u"中", 32), u"5301da37e5ffca1823a5cef67488d4bf");
    EXPECT_EQ(MD5Digest(u"中", 16),
              std::u16string(u"6cba308f8d5f2b49971dbb43879a078c").substr(8, 16));
}

struct Base64Case {
    std::u16string hex;
    std::u16string base64;
};

TEST(HexToBase64Test, PiecesOfTwelve) {
    const Base64Case cases[] = {
        {u"900150983cd24fb0d6963f7d28e17f72", u"kAFQmDzST7DWlj99KOF/cg"},
        {u"900150983CD24FB0D6963F7D28E17F72", u"kAFQmDzST7DWlj99KOF/cg"},
        {u"", u"AA"},
        {u"000000000000", u"AAAAAAAAAA"},  // the empty last piece adds AA
        {u"01", u"AQA"},                   // one "A" more than the unpadded Base64 "AQ"
        {u"0102", u"AQIA"},
        {u"01020", u"AQIA"},  // k = 5: exactly the unpadded Base64 of 20 bits
        {u"0102030405060708", u"AQIDBAUGBwgA"},
        {u"zz01", u"AQA"},             // non-digits skipped
        {u"0123456789a", u"ASNFZ4m"},  // k = 11 lacks the last character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexToBase64(c.hex), c.base64) << platform::Utf16ToUtf8(c.hex);
    }
}

}  // namespace
}  // namespace quillona::basMD5

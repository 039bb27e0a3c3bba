// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "launch/clsCryptData.h"
#include "launch/launch_support.h"
#include "platform/utf.h"

namespace quillona {
namespace {

using testing::Profile;

// Uppercase hex of even length; lowercase digits fail, which checks the case EncryptString writes.
bool IsUpperHex(std::u16string_view text) {
    return !text.empty() && text.size() % 2 == 0 &&
           text.find_first_not_of(u"0123456789ABCDEF") == std::u16string_view::npos;
}

// The texts cover ASCII, mixed CJK, a single character and a surrogate pair, so UTF-16 round-trips
// whole.
TEST(CryptDataTest, RoundTripsAnyTextAsUpperCaseHex) {
    Profile p;
    clsCryptData crypt(p.binding);
    for (const char16_t* text :
         {u"s3cret", u"远程密码 Pass中文!", u"a", u"\xD83D\xDE00 surrogates"}) {
        const std::u16string blob = crypt.EncryptString(text);
        EXPECT_TRUE(IsUpperHex(blob)) << platform::Utf16ToUtf8(blob);
        EXPECT_EQ(crypt.DecryptString(blob), text);
        // A fresh object reads what another made.
        EXPECT_EQ(clsCryptData(p.binding).DecryptString(blob), text);
    }
}

// DecryptString accepts lowercase digits and whitespace between byte pairs.
TEST(CryptDataTest, ReadsLowerCaseAndSeparatedDigits) {
    Profile p;
    clsCryptData crypt(p.binding);
    const std::u16string blob = crypt.EncryptString(u"口令");
    std::u16string lower;
    std::u16string spaced;
    for (std::size_t i = 0; i < blob.size(); ++i) {
        const char16_t c = blob[i];
        lower += (c >= u'A' && c <= u'F') ? static_cast<char16_t>(c - u'A' + u'a') : c;
        spaced += c;
        // After every second digit (one byte) a space goes in; after every eighth digit (four
        // bytes) a CRLF goes in instead.
        if (i % 2 == 1) {
            spaced += (i % 8 == 7) ? u"\r\n" : u" ";
        }
    }
    EXPECT_EQ(crypt.DecryptString(lower), u"口令");
    EXPECT_EQ(crypt.DecryptString(spaced), u"口令");
}

TEST(CryptDataTest, AnythingButAWholeBlobGivesNothing) {
    Profile p;
    clsCryptData crypt(p.binding);
    const std::u16string blob = crypt.EncryptString(u"s3cret");
    // A changed digit in the blob's last bytes, which every form of it authenticates.
    std::u16string flipped = blob;
    // size - 3 falls inside the last two bytes; switching the digit between 0 and 1 always changes
    // it.
    const std::size_t digit = blob.size() - 3;
    flipped[digit] = flipped[digit] == u'0' ? u'1' : u'0';
    // Empty, non-hex, a single byte, hex that no encrypt made, one byte cut from the end, the
    // first byte cut off, and one tampered digit all decrypt to an empty string.
    for (const std::u16string& bad :
         {std::u16string(), std::u16string(u"no hex here"), std::u16string(u"00"),
          std::u16string(u"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"),
          blob.substr(0, blob.size() - 2), blob.substr(2), flipped}) {
        EXPECT_EQ(crypt.DecryptString(bad), u"") << platform::Utf16ToUtf8(bad);
    }
}

}  // namespace
}  // namespace quillona

#include "crypto/clsRC4.h"

#include <gtest/gtest.h>

#include "crypto/hex.h"
#include "platform/ansi.h"
#include "support/temp_dir.h"

namespace quillona {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

std::string FromHex(std::u16string_view hex) {
    std::string bytes;
    HexToBytes(hex, bytes);
    return bytes;
}

struct StreamCase {
    std::u16string key;  // key bytes as text: control characters are single ANSI bytes
    std::size_t offset;
    std::u16string keystream;
};

// RFC 6229: keystream bytes at several offsets, as the cipher of zero bytes.
TEST(Rc4Test, Rfc6229Keystreams) {
    const std::u16string k40 = u"\x01\x02\x03\x04\x05";
    const std::u16string k64 = u"\x01\x02\x03\x04\x05\x06\x07\x08";
    const std::u16string k128 = u"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10";
    const StreamCase cases[] = {
        {k40, 0, u"b2396305f03dc027ccc3524a0a1118a8"},
        {k40, 16, u"6982944f18fc82d589c403a47a0d0919"},
        {k40, 240, u"28cb1132c96ce286421dcaadb8b69eae"},
        {k40, 1520, u"3294f744d8f9790507e70f62e5bbceea"},
        {k40, 4096, u"ff25b58995996707e51fbdf08b34d875"},
        {k64, 0, u"97ab8a1bf0afb96132f2f67258da15a8"},
        {k64, 4080, u"d5fa5a3469d29aaaf83d23589db8c85b"},
        {k128, 0, u"9ac7cc9a609d1ef7b2932899cde41b97"},
        {k128, 256, u"d39d566bc6bce3010768151549f3873f"},
        {k128, 4096, u"a36a4c301ae8ac13610ccbc12256cacc"},
    };
    clsRC4 rc4;
    for (const auto& c : cases) {
        std::string data(4112, '\0');
        rc4.EncryptByte(data, c.key);
        EXPECT_EQ(data.substr(c.offset, 16), FromHex(c.keystream)) << c.offset;
    }
}

TEST(Rc4Test, AsciiTextVectors) {
    clsRC4 rc4;
    EXPECT_EQ(rc4.EncryptString(u"Plaintext", u"Key"), u"BBF316E8D940AF0AD3");
    EXPECT_EQ(rc4.EncryptString(u"pedia", u"Wiki"), u"1021BF0420");
    EXPECT_EQ(rc4.EncryptString(u"Attack at dawn", u"Secret"), u"45A01F645FC35B383552544B9BF5");
    EXPECT_EQ(rc4.DecryptString(u"bb f3 16 e8\r\nd9 40 af 0a d3", u"Key"), u"Plaintext");
    EXPECT_EQ(rc4.DecryptString(u"xyz ghij", u"Key"), u"");
}

TEST(Rc4Test, EveryCallRestartsTheKeystream) {
    clsRC4 rc4;
    std::string data = "account file bytes";
    const std::string plain = data;
    rc4.EncryptByte(data, u"5D2E8A41F7C093B6");
    const std::string once = data;
    rc4.DecryptByte(data, u"5D2E8A41F7C093B6");
    EXPECT_EQ(data, plain);
    rc4.EncryptByte(data, u"5D2E8A41F7C093B6");
    EXPECT_EQ(data, once);
    rc4.EncryptByte(data, u"");  // an empty key reuses the last one
    EXPECT_EQ(data, plain);
}

TEST(Rc4Test, NeverKeyedObjectLeavesBytesAlone) {
    clsRC4 rc4;
    std::string data = "plain";
    rc4.EncryptByte(data, u"");
    EXPECT_EQ(data, "plain");
}

TEST(Rc4Test, DoubleByteKeyUsesOnlyAsManyBytesAsCharacters) {
    QUILLONA_REQUIRE_GBK();
    clsRC4 rc4;
    // 中文 is D6 D0 CE C4: two characters take the first two bytes, D6 D0, as does 中a
    // (D6 D0 61). 中 alone takes one byte only.
    EXPECT_EQ(rc4.EncryptString(u"hello", u"中文"), rc4.EncryptString(u"hello", u"中a"));
    EXPECT_NE(rc4.EncryptString(u"hello", u"中文"), rc4.EncryptString(u"hello", u"中"));
    EXPECT_EQ(rc4.EncryptString(u"中", u"k"), rc4.EncryptString(u"中", u"k"));
    EXPECT_EQ(rc4.EncryptString(u"中", u"k").size(), 4u);  // two bytes, four digits
}

TEST(Rc4Test, RawTextForm) {
    clsRC4 rc4;
    const std::u16string raw = rc4.EncryptString(u"hi", u"Key", false);
    EXPECT_EQ(platform::ToAnsi(raw), FromHex(rc4.EncryptString(u"hi", u"Key")));
}

TEST(Rc4FileTest, PlainAndHexFiles) {
    TempDir dir;
    clsRC4 rc4;
    WriteBytes(dir.path() / "in", "Plaintext");
    rc4.EncryptFiles(dir.File("in"), dir.File("enc"), u"Key");
    EXPECT_EQ(ReadBytes(dir.path() / "enc"), FromHex(u"BBF316E8D940AF0AD3"));
    rc4.EncryptFiles(dir.File("in"), dir.File("enc.hex"), u"Key", true);
    EXPECT_EQ(ReadBytes(dir.path() / "enc.hex"), "BBF316E8D940AF0AD3");
    rc4.DecryptFiles(dir.File("enc.hex"), dir.File("back"), u"Key", true);
    EXPECT_EQ(ReadBytes(dir.path() / "back"), "Plaintext");
    rc4.DecryptFiles(dir.File("enc"), dir.File("enc"), u"Key");  // same path in and out
    EXPECT_EQ(ReadBytes(dir.path() / "enc"), "Plaintext");
}

TEST(Rc4FileTest, NothingHappensWithoutUsableSource) {
    TempDir dir;
    clsRC4 rc4;
    WriteBytes(dir.path() / "keep", "keep");
    WriteBytes(dir.path() / "empty", "");
    WriteBytes(dir.path() / "nohex", "xyz");
    rc4.EncryptFiles(dir.File("missing"), dir.File("keep"), u"k");
    rc4.EncryptFiles(dir.File("empty"), dir.File("keep"), u"k");
    rc4.DecryptFiles(dir.File("nohex"), dir.File("keep"), u"k", true);
    EXPECT_EQ(ReadBytes(dir.path() / "keep"), "keep");
}

}  // namespace
}  // namespace quillona

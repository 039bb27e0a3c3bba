// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/clsRC4.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// The expected cipher texts below come from OpenSSL's RC4 given the key bytes in the comments.
TEST(Rc4Test, DoubleByteKeyUsesOnlyAsManyBytesAsCharacters) {
    QUILLONA_REQUIRE_GBK();
    const struct {
        std::u16string key;
        std::u16string cipher;  // of "hello"
    } cases[] = {
        {u"中文", u"4689DBBBD1"},  // D6 D0 CE C4: two characters take D6 D0
        {u"中a", u"4689DBBBD1"},   // D6 D0 61: two characters take D6 D0
        {u"中", u"49AC04E3A3"},    // D6 D0: one character takes D6 only
        {u"中文", u"4689DBBBD1"},  // back to an earlier key: scheduled afresh
    };
    clsRC4 rc4;
    for (const auto& c : cases) {
        EXPECT_EQ(rc4.EncryptString(u"hello", c.key), c.cipher) << platform::ToAnsi(c.key);
    }
    // The text goes in as its ANSI bytes, D6 D0 for 中, under the key byte 6B.
    EXPECT_EQ(rc4.EncryptString(u"中", u"k"), u"B932");
}

TEST(Rc4Test, RawTextForm) {
    clsRC4 rc4;
    // "hi" under "Key" is 83 F6 (OpenSSL), read back through the ANSI code page.
    const std::u16string raw = rc4.EncryptString(u"hi", u"Key", false);
    EXPECT_EQ(platform::ToAnsi(raw), "\x83\xF6");
    EXPECT_EQ(rc4.DecryptString(raw, u"Key", false), u"hi");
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

// Large files go through in pieces; the keystream must run on across them, in both the plain
// and the hex form, whether or not the length is a whole number of pieces.
TEST(Rc4FileTest, LargeFilesMatchTheWholeBuffer) {
    for (const std::size_t size : {std::size_t{8} << 20, (std::size_t{9} << 20) + 3}) {
        SCOPED_TRACE(size);
        TempDir dir;
        std::string plain(size, '\0');
        std::uint32_t x = 0x12345678;
        for (char& c : plain) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 24);
        }
        WriteBytes(dir.path() / "in", plain);
        clsRC4 rc4;
        std::string expected = plain;
        rc4.EncryptByte(expected, u"file key");

        rc4.EncryptFiles(dir.File("in"), dir.File("enc"), u"file key");
        EXPECT_TRUE(ReadBytes(dir.path() / "enc") == expected);
        rc4.EncryptFiles(dir.File("in"), dir.File("enc.hex"), u"file key", true);
        const std::u16string hex = BytesToHex(expected);
        EXPECT_TRUE(ReadBytes(dir.path() / "enc.hex") == std::string(hex.begin(), hex.end()));
        rc4.DecryptFiles(dir.File("enc.hex"), dir.File("back"), u"file key", true);
        EXPECT_TRUE(ReadBytes(dir.path() / "back") == plain);
        rc4.DecryptFiles(dir.File("enc"), dir.File("enc"), u"file key");  // in place
        EXPECT_TRUE(ReadBytes(dir.path() / "enc") == plain);

        clsRC4 neverKeyed;  // copies the bytes unchanged
        neverKeyed.EncryptFiles(dir.File("in"), dir.File("copy"), u"");
        EXPECT_TRUE(ReadBytes(dir.path() / "copy") == plain);
    }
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
    EXPECT_EQ(rc4.FileError(), u"");
    // A folder has no bytes to read: that is a failure the caller can tell.
    std::filesystem::create_directory(dir.path() / "folder");
    rc4.EncryptFiles(dir.File("folder"), dir.File("keep"), u"k");
    EXPECT_EQ(ReadBytes(dir.path() / "keep"), "keep");
    EXPECT_NE(rc4.FileError(), u"");
}

}  // namespace
}  // namespace quillona

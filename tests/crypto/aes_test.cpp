// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/clsAES.h"

#include <gtest/gtest.h>

#include <random>

#include "crypto/hex.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace quillona {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Known cipher text of "abc" under the empty text key, taken from the two checks below: 64 hex
// digits, which is one 32-byte block.
const std::u16string kAbcCipher =
    u"ABA02761A87642A15FACF93D0ED0ACD03F486CF43661EE64A052C789FE56A195";

// HexToBytes returns a count; it is dropped here, so a malformed literal shows up only as a
// shorter byte string.
std::string FromHex(std::u16string_view hex) {
    std::string bytes;
    HexToBytes(hex, bytes);
    return bytes;
}

// Seeded generator, so every run and every failure repeats the same bytes; each byte keeps only
// the low 8 bits of a 32-bit draw.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(gen() & 0xFF);
    }
    return bytes;
}

TEST(AesStringTest, KnownCipherTextWithEmptyKey) {
    clsAES aes;
    EXPECT_EQ(aes.EncryptString(u"abc", u""), kAbcCipher);
    // Decryption keeps the zero fill: 3 characters plus 29 NULs make the 32-byte block, and
    // nothing is stripped.
    EXPECT_EQ(aes.DecryptString(kAbcCipher, u""), u"abc" + std::u16string(29, u'\0'));
}

TEST(AesStringTest, EmptyTextGivesEmptyText) {
    clsAES aes;
    // Empty text produces no block at all, in both directions.
    EXPECT_EQ(aes.EncryptString(u"", u"key"), u"");
    EXPECT_EQ(aes.DecryptString(u"", u"key"), u"");
}

TEST(AesStringTest, LengthIsWholeBlocksWithoutExtraBlock) {
    clsAES aes;
    // 32 characters fill one block (64 digits) and 33 need two (128). Unlike the file form, a
    // whole block gets no extra padding block.
    EXPECT_EQ(aes.EncryptString(std::u16string(32, u'x'), u"k").size(), 64u);
    EXPECT_EQ(aes.EncryptString(std::u16string(33, u'x'), u"k").size(), 128u);
    EXPECT_EQ(aes.EncryptString(std::u16string(1, u'x'), u"k").size(), 64u);
}

TEST(AesStringTest, KeyTextIsCutOrZeroFilledToThirtyTwoBytes) {
    clsAES aes;
    const std::u16string forty = u"0123456789abcdefghijklmnopqrstuvwxyzABCD";
    // Characters past the 32nd byte of the key are ignored, so the first 32 of the 40 give the
    // same cipher.
    EXPECT_EQ(aes.EncryptString(u"secret", forty),
              aes.EncryptString(u"secret", forty.substr(0, 32)));
    const std::u16string five = u"hello";
    // A short key behaves as if NUL-filled to 32, and changing only its last character ("hellp")
    // changes the cipher.
    EXPECT_EQ(aes.EncryptString(u"secret", five),
              aes.EncryptString(u"secret", five + std::u16string(27, u'\0')));
    EXPECT_NE(aes.EncryptString(u"secret", five), aes.EncryptString(u"secret", u"hellp"));
}

TEST(AesStringTest, DecryptAcceptsLenientHex) {
    clsAES aes;
    std::u16string lower;
    for (char16_t c : kAbcCipher) {
        // Adding 32 turns A to F into a to f; digits pass unchanged.
        lower.push_back(c >= u'A' && c <= u'F' ? static_cast<char16_t>(c + 32) : c);
    }
    std::u16string spaced;
    for (std::size_t i = 0; i < kAbcCipher.size(); i += 2) {
        // Pairs are split by spaces, with CR LF after every eighth pair (i = 14, 30, 46, 62), the
        // way pasted hex may look.
        spaced += kAbcCipher.substr(i, 2) + (i % 16 == 14 ? u"\r\n" : u" ");
    }
    const std::u16string expected = u"abc" + std::u16string(29, u'\0');
    EXPECT_EQ(aes.DecryptString(lower, u""), expected);
    EXPECT_EQ(aes.DecryptString(spaced, u""), expected);
    // 63 digits give 31 bytes: not a whole block. 65 digits give 32 bytes.
    EXPECT_EQ(aes.DecryptString(kAbcCipher.substr(0, 63), u""), u"");
    EXPECT_EQ(aes.DecryptString(kAbcCipher + u"7", u""), expected);
    // No valid digit pairs means no bytes, which gives empty text.
    EXPECT_EQ(aes.DecryptString(u"XYZ", u""), u"");
}

TEST(AesStringTest, PaddedTextEnciphersBackToTheSameCipherText) {
    clsAES aes;
    const std::u16string key = u"9A3B7C1D5E2F40618273A4B5C6D7E8F0";
    // The 8-character text needs one block and the 36-character text needs two, so the second
    // checks a partly filled last block.
    for (const std::u16string text : {u"p@ssw0rd", u"abcdefghijklmnopqrstuvwxyz0123456789"}) {
        const std::u16string cipher = aes.EncryptString(text, key);
        const std::u16string plain = aes.DecryptString(cipher, key);
        EXPECT_EQ(plain.substr(0, text.size()), text);
        // The decrypted text still carries its NUL fill, and encrypting it again reproduces the
        // same cipher. Padding is therefore zeros only.
        EXPECT_EQ(aes.EncryptString(plain, key), cipher);
    }
}

TEST(AesStringTest, ChineseTextRoundTrips) {
    // Skipped unless the GBK code page is available; the cipher must still fit one block (64
    // digits).
    QUILLONA_REQUIRE_GBK();
    clsAES aes;
    const std::u16string cipher = aes.EncryptString(u"远程密码", u"钥匙");
    EXPECT_EQ(cipher.size(), 64u);
    EXPECT_EQ(aes.DecryptString(cipher, u"钥匙").substr(0, 4), u"远程密码");
}

TEST(AesBlockTest, BlocksRoundTripUnderRandomKeys) {
    clsAES aes;
    for (unsigned seed = 0; seed < 20; ++seed) {
        const std::string key = RandomBytes(32, seed);
        // SetKeyBytes takes 32 raw bytes and skips the text-to-key step, so random bytes can serve
        // as keys.
        aes.SetKeyBytes(reinterpret_cast<const std::uint8_t*>(key.data()));
        // The data seed is offset by 100 so that the key and plaintext streams differ.
        const std::string plain = RandomBytes(32 * 5, seed + 100);
        std::string data = plain;
        aes.EncryptBlocks(reinterpret_cast<std::uint8_t*>(data.data()), 5);
        // Guards against EncryptBlocks doing nothing, which would let the round trip pass
        // trivially.
        EXPECT_NE(data, plain);
        aes.DecryptBlocks(reinterpret_cast<std::uint8_t*>(data.data()), 5);
        EXPECT_EQ(data, plain);
    }
}

TEST(AesFileTest, KnownFiles) {
    TempDir dir;
    clsAES aes;
    WriteBytes(dir.path() / "abc.txt", "abc");
    // The file form returns 0 here on success; compare the refusals returning 1 further down.
    EXPECT_EQ(aes.EncryptFiles(dir.File("abc.txt"), dir.File("abc.dat"), u""), 0);
    EXPECT_EQ(ReadBytes(dir.path() / "abc.dat"),
              FromHex(u"80B99200C79A4D2C6007BF49BEE3F2D92C5938A8D36DD32E866B4569C751D102"));
    WriteBytes(dir.path() / "empty.txt", "");
    // An empty file still enciphers to one full block, the block that carries the length byte.
    EXPECT_EQ(aes.EncryptFiles(dir.File("empty.txt"), dir.File("empty.dat"), u""), 0);
    EXPECT_EQ(ReadBytes(dir.path() / "empty.dat"),
              FromHex(u"C6227E7740B7E53B5CB77865278EAB0726F62366D9AABAD908936123A1FC8AF3"));
    // Decrypting that block yields an empty file, and the file is created, not skipped.
    EXPECT_EQ(aes.DecryptFiles(dir.File("empty.dat"), dir.File("empty.out"), u""), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "empty.out"));
    EXPECT_EQ(ReadBytes(dir.path() / "empty.out"), "");
}

class AesFileSizeTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(AesFileSizeTest, RoundTripWithLengthByte) {
    const std::size_t size = GetParam();
    TempDir dir;
    clsAES aes;
    const std::string plain = RandomBytes(size, static_cast<unsigned>(size));
    WriteBytes(dir.path() / "in", plain);
    aes.EncryptFiles(dir.File("in"), dir.File("enc"), u"file key");
    const std::string cipher = ReadBytes(dir.path() / "enc");
    // Output always gains a block: (size + 32) / 32 * 32, so 0 and 31 give 32, while 32 and 33
    // give 64.
    ASSERT_EQ(cipher.size(), (size + 32) / 32 * 32);
    // The last block holds the source length modulo 32 in its last byte.
    std::string last = cipher.substr(cipher.size() - 32);
    // SetKey with the same text gives the key schedule EncryptFiles used. Blocks are independent,
    // so the last block alone can be deciphered.
    aes.SetKey(u"file key");
    aes.DecryptBlocks(reinterpret_cast<std::uint8_t*>(last.data()), 1);
    EXPECT_EQ(static_cast<unsigned char>(last[31]), size % 32);
    EXPECT_EQ(aes.DecryptFiles(dir.File("enc"), dir.File("out"), u"file key"), 0);
    EXPECT_TRUE(ReadBytes(dir.path() / "out") == plain);
}

// Sizes straddle the 32-byte block and the 4,000,000-byte chunk, including a length that spans
// several chunks with a remainder.
INSTANTIATE_TEST_SUITE_P(Sizes, AesFileSizeTest,
                         ::testing::Values(0, 1, 31, 32, 33, 4'000'000, 4'000'032, 12'000'033));

// Chunks are read, enciphered and written in turns through two buffers: a file of several
// chunks enciphers to exactly the blocks of its padded bytes, in order.
TEST(AesFileTest, ManyChunksEncipherToTheBlocksInOrder) {
    TempDir dir;
    clsAES aes;
    // 16,000,050 bytes is 500,000 whole blocks plus 50 bytes, so the padded length is 16,000,064
    // and the length byte is 50 % 32 = 18.
    const std::string plain = RandomBytes(16'000'050, 12);
    WriteBytes(dir.path() / "in", plain);
    aes.EncryptFiles(dir.File("in"), dir.File("enc"), u"chunks");
    std::string expected = plain;
    expected.resize(16'000'064, '\0');
    expected.back() = static_cast<char>(plain.size() % 32);
    aes.SetKey(u"chunks");
    // One call over the whole padded buffer is the reference for the chunked file output.
    aes.EncryptBlocks(reinterpret_cast<std::uint8_t*>(expected.data()), expected.size() / 32);
    EXPECT_TRUE(ReadBytes(dir.path() / "enc") == expected);
    EXPECT_EQ(aes.DecryptFiles(dir.File("enc"), dir.File("out"), u"chunks"), 0);
    EXPECT_TRUE(ReadBytes(dir.path() / "out") == plain);
}

TEST(AesFileTest, ChunksAreIndependentBlocks) {
    // ECB: the 4,000,000-byte file enciphers to one full chunk and a final block holding
    // only zeros and the length byte 0.
    TempDir dir;
    clsAES aes;
    WriteBytes(dir.path() / "in", std::string(4'000'000, 'q'));
    aes.EncryptFiles(dir.File("in"), dir.File("enc"), u"");
    const std::string cipher = ReadBytes(dir.path() / "enc");
    // 4,000,000 is 125,000 whole blocks, so the only addition is one padding block.
    ASSERT_EQ(cipher.size(), 4'000'032u);
    std::string zeros(32, '\0');
    aes.SetKey(u"");
    // The padding block has length byte 0, so it is all zeros; its cipher is simply E(zeros).
    aes.EncryptBlocks(reinterpret_cast<std::uint8_t*>(zeros.data()), 1);
    EXPECT_EQ(cipher.substr(4'000'000), zeros);
}

TEST(AesFileTest, RefusedCipherFilesCreateNothing) {
    TempDir dir;
    clsAES aes;
    WriteBytes(dir.path() / "33", std::string(33, 'x'));
    WriteBytes(dir.path() / "0", "");
    // 33 bytes is no whole number of blocks and 0 bytes has no length block; both are refused with
    // 1.
    EXPECT_EQ(aes.DecryptFiles(dir.File("33"), dir.File("out33"), u""), 1);
    EXPECT_EQ(aes.DecryptFiles(dir.File("0"), dir.File("out0"), u""), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out33"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out0"));
    // An existing destination is left alone too.
    WriteBytes(dir.path() / "keep", "keep me");
    EXPECT_EQ(aes.DecryptFiles(dir.File("33"), dir.File("keep"), u""), 1);
    EXPECT_EQ(ReadBytes(dir.path() / "keep"), "keep me");
}

TEST(AesFileTest, MissingSourceTouchesNothing) {
    TempDir dir;
    clsAES aes;
    WriteBytes(dir.path() / "keep", "keep me");
    // A missing source returns 0 in both directions, like success, and leaves the destination
    // unchanged.
    EXPECT_EQ(aes.EncryptFiles(dir.File("missing"), dir.File("keep"), u""), 0);
    EXPECT_EQ(aes.DecryptFiles(dir.File("missing"), dir.File("keep"), u""), 0);
    EXPECT_EQ(ReadBytes(dir.path() / "keep"), "keep me");
}

TEST(AesFileTest, SamePathInAndOut) {
    TempDir dir;
    clsAES aes;
    const std::string plain = RandomBytes(100'000, 7);
    WriteBytes(dir.path() / "f", plain);
    // Reading in and writing out the same path works: 100,000 is 3,125 whole blocks, so 32 bytes
    // are added.
    aes.EncryptFiles(dir.File("f"), dir.File("f"), u"k");
    EXPECT_EQ(ReadBytes(dir.path() / "f").size(), 100'032u);
    aes.DecryptFiles(dir.File("f"), dir.File("f"), u"k");
    EXPECT_TRUE(ReadBytes(dir.path() / "f") == plain);
}

TEST(AesFileTest, LongerDestinationEndsAsLongAsTheOutput) {
    TempDir dir;
    clsAES aes;
    WriteBytes(dir.path() / "in", "abc");
    WriteBytes(dir.path() / "out", std::string(1000, 'z'));
    aes.EncryptFiles(dir.File("in"), dir.File("out"), u"");
    // The 1,000-byte destination is truncated, not overwritten in place, so it ends at the 32-byte
    // output.
    EXPECT_EQ(ReadBytes(dir.path() / "out").size(), 32u);
}

TEST(AesFileTest, UnwritableDestinationLeavesNothing) {
    TempDir dir;
    clsAES aes;
    WriteBytes(dir.path() / "in", "abc");
    // Returns 0 although no output was written, and the missing folder is not created.
    EXPECT_EQ(aes.EncryptFiles(dir.File("in"), dir.File("no-such-folder/out"), u""), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no-such-folder"));
}

}  // namespace
}  // namespace quillona

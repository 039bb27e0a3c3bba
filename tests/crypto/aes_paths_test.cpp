// SPDX-License-Identifier: GPL-3.0-or-later
// The block cipher's paths: the byte moves they are built on, the choice among them, and each
// path against the known answers and against the portable table path.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>

#include "crypto/aes_path_support.h"
#include "crypto/aes_paths.h"
#include "crypto/clsAES.h"
#include "crypto/rijndael256_shuffles.h"

namespace quillona {
namespace {

using testing::ForcedAesPath;

// ShiftRows written out from its definition: output column c, row r takes input column
// c + shift[r] (minus for the inverse) of `columns` columns.
std::vector<int> ShiftRows(const std::vector<int>& in, int columns, std::array<int, 4> shift,
                           bool inverse) {
    std::vector<int> out(in.size());
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < 4; ++r) {
            const int from = ((c + (inverse ? -shift[r] : shift[r])) % columns + columns) % columns;
            out[static_cast<std::size_t>(4 * c + r)] = in[static_cast<std::size_t>(4 * from + r)];
        }
    }
    return out;
}

// AES's ShiftRows on each 16-byte half of a 32-byte block.
std::vector<int> AesShiftRowsOfHalves(const std::vector<int>& in, bool inverse) {
    std::vector<int> out;
    for (int half = 0; half < 2; ++half) {
        const std::vector<int> part(in.begin() + 16 * half, in.begin() + 16 * half + 16);
        const std::vector<int> shifted = ShiftRows(part, 4, {0, 1, 2, 3}, inverse);
        out.insert(out.end(), shifted.begin(), shifted.end());
    }
    return out;
}

TEST(Rijndael256ShufflesTest, BlendSetsAndShuffleAreThePublishedOnes) {
    // From the literature on Rijndael-256 with AES-NI: the bytes each half takes from the other
    // before a round, and the encryption's shuffle mask as a 128-bit number.
    const std::set<int> encrypt = {1, 2, 3, 6, 7, 10, 11, 15};
    const std::set<int> decrypt = {3, 6, 7, 10, 11, 13, 14, 15};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(rijndael256::kEncryptSplit.swapped[static_cast<std::size_t>(i)],
                  encrypt.count(i) == 1)
            << "encryption, byte " << i;
        EXPECT_EQ(rijndael256::kDecryptSplit.swapped[static_cast<std::size_t>(i)],
                  decrypt.count(i) == 1)
            << "decryption, byte " << i;
    }
    const std::uint64_t maskHigh = 0x03020d0c0f0e0908;
    const std::uint64_t maskLow = 0x0b0a050407060100;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint64_t word = i < 8 ? maskLow : maskHigh;
        EXPECT_EQ(rijndael256::kEncryptSplit.shuffle[i],
                  static_cast<std::uint8_t>(word >> (8 * (i % 8))))
            << "byte " << i;
    }
}

TEST(Rijndael256ShufflesTest, AesShiftRowsAfterThePermutationIsRijndael256ShiftRows) {
    std::vector<int> block(32);
    for (int i = 0; i < 32; ++i) {
        block[static_cast<std::size_t>(i)] = i;
    }
    for (const bool inverse : {false, true}) {
        SCOPED_TRACE(inverse ? "decryption" : "encryption");
        const rijndael256::ByteMap& p =
            inverse ? rijndael256::kDecryptPermutation : rijndael256::kEncryptPermutation;
        const rijndael256::SplitPermutation& split =
            inverse ? rijndael256::kDecryptSplit : rijndael256::kEncryptSplit;
        std::vector<int> moved(32);
        std::vector<int> blended(32);
        for (std::size_t i = 0; i < 32; ++i) {
            moved[i] = block[p[i]];
            // The blend swaps marked bytes between the halves, then each half is shuffled.
            blended[i] = split.swapped[i % 16] ? block[(i + 16) % 32] : block[i];
        }
        std::vector<int> shuffled(32);
        for (std::size_t i = 0; i < 32; ++i) {
            shuffled[i] = blended[(i / 16) * 16 + split.shuffle[i % 16]];
        }
        const std::vector<int> wanted = ShiftRows(block, 8, {0, 1, 3, 4}, inverse);
        EXPECT_EQ(AesShiftRowsOfHalves(moved, inverse), wanted);
        EXPECT_EQ(AesShiftRowsOfHalves(shuffled, inverse), wanted);
        // The two-block index of VPERMB moves each 32-byte half of 64 bytes the same way.
        const auto index = rijndael256::TwoBlockIndex(p);
        for (std::size_t i = 0; i < 64; ++i) {
            EXPECT_EQ(index[i], (i / 32) * 32 + p[i % 32]) << i;
        }
    }
}

TEST(AesPathSelectionTest, ForceTakesOnlyPathsTheProcessorRuns) {
    const aes::Path before = aes::Current();
    EXPECT_TRUE(aes::Supported(aes::Path::kTable));
    for (const aes::Path path : aes::kAllPaths) {
        ForcedAesPath forced(path);
        EXPECT_EQ(forced.ok(), aes::Supported(path)) << aes::Name(path);
        EXPECT_EQ(aes::Current(), forced.ok() ? path : before) << aes::Name(path);
    }
    EXPECT_EQ(aes::Current(), before);
}

// The processor check against the processor's own flags, as the run lists them: a path the
// check misses would otherwise only skip its tests, and one it claims wrongly would crash.
TEST(AesPathSelectionTest, TheCheckFindsThePathsTheProcessorFlagsOffer) {
    if (!testing::AesPathsListed()) {
        GTEST_SKIP() << "QUILLONA_EXPECT_AES_PATHS does not list this processor's paths";
    }
    for (const aes::Path path : aes::kAllPaths) {
        if (path != aes::Path::kTable) {  // runs everywhere; the list names the others
            EXPECT_EQ(aes::Supported(path), testing::AesPathExpected(path)) << aes::Name(path);
        }
    }
}

TEST(AesPathSelectionTest, EnvironmentValueCapsThePath) {
    const aes::Path widest = aes::Choose(nullptr);
    EXPECT_TRUE(aes::Supported(widest));
    for (const aes::Path path : aes::kAllPaths) {
        if (static_cast<int>(path) > static_cast<int>(widest)) {
            EXPECT_FALSE(aes::Supported(path)) << aes::Name(path);
        }
    }
    EXPECT_EQ(aes::Choose("table"), aes::Path::kTable);
    EXPECT_EQ(aes::Choose("avx512"), widest);
    EXPECT_EQ(aes::Choose("AVX512"), widest);  // not a name: no cap
    EXPECT_EQ(aes::Choose(""), widest);
    EXPECT_EQ(aes::Choose("aesni"),
              aes::Supported(aes::Path::kAesNi) ? aes::Path::kAesNi : aes::Path::kTable);
    // A path the processor lacks falls back to the next narrower one it has.
    EXPECT_EQ(aes::Choose("vaes"), aes::Supported(aes::Path::kVaes)    ? aes::Path::kVaes
                                   : aes::Supported(aes::Path::kAesNi) ? aes::Path::kAesNi
                                                                       : aes::Path::kTable);
    for (const aes::Path path : aes::kAllPaths) {
        EXPECT_EQ(aes::FromName(aes::Name(path)), path);
    }
}

class AesPathTest : public ::testing::TestWithParam<aes::Path> {};

TEST_P(AesPathTest, KnownAnswers) {
    QUILLONA_USE_AES_PATH(forced, GetParam());
    const std::vector<testing::KnownAnswer> cases = testing::ReadKnownAnswers();
    ASSERT_GE(cases.size(), 20u) << "tests/data/rijndael256_kat.txt was not read";
    clsAES aes;
    for (const testing::KnownAnswer& c : cases) {
        ASSERT_EQ(c.key.size(), 32u);
        ASSERT_EQ(c.plain.size(), c.cipher.size());
        aes.SetKeyBytes(reinterpret_cast<const std::uint8_t*>(c.key.data()));
        // The whole run in one call, so that the path's groups and tails all take part.
        std::string data = c.plain;
        aes.EncryptBlocks(reinterpret_cast<std::uint8_t*>(data.data()), data.size() / 32);
        EXPECT_TRUE(data == c.cipher) << "encryption, case at line " << c.line;
        data = c.cipher;
        aes.DecryptBlocks(reinterpret_cast<std::uint8_t*>(data.data()), data.size() / 32);
        EXPECT_TRUE(data == c.plain) << "decryption, case at line " << c.line;
    }
}

// Runs of every length up to three of the widest groups, and long ones, at an address that is
// not aligned, against the table path; the bytes around the run stay as they were.
TEST_P(AesPathTest, RunsOfEveryLengthMatchTheTablePath) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 1; n <= 50; ++n) {
        lengths.push_back(n);
    }
    lengths.insert(lengths.end(), {255, 1000, 4099});
    std::mt19937 gen(static_cast<unsigned>(GetParam()) + 77);
    constexpr std::size_t kMargin = 67;
    for (const std::size_t n : lengths) {
        std::array<std::uint8_t, 32> key{};
        for (auto& b : key) {
            b = static_cast<std::uint8_t>(gen());
        }
        std::vector<std::uint8_t> buffer(32 * n + 2 * kMargin);
        for (auto& b : buffer) {
            b = static_cast<std::uint8_t>(gen());
        }
        clsAES aes;
        aes.SetKeyBytes(key.data());
        std::vector<std::uint8_t> encrypted = buffer;
        std::vector<std::uint8_t> decrypted = buffer;
        {
            ForcedAesPath table(aes::Path::kTable);
            ASSERT_TRUE(table.ok());
            aes.EncryptBlocks(encrypted.data() + kMargin, n);
            aes.DecryptBlocks(decrypted.data() + kMargin, n);
        }
        QUILLONA_USE_AES_PATH(forced, GetParam());
        std::vector<std::uint8_t> data = buffer;
        aes.EncryptBlocks(data.data() + kMargin, n);
        ASSERT_TRUE(data == encrypted) << n << " blocks, encryption";
        data = buffer;
        aes.DecryptBlocks(data.data() + kMargin, n);
        ASSERT_TRUE(data == decrypted) << n << " blocks, decryption";
    }
}

TEST_P(AesPathTest, TextThroughTheObject) {
    QUILLONA_USE_AES_PATH(forced, GetParam());
    clsAES aes;
    const std::u16string cipher =
        u"ABA02761A87642A15FACF93D0ED0ACD03F486CF43661EE64A052C789FE56A195";
    EXPECT_EQ(aes.EncryptString(u"abc", u""), cipher);
    EXPECT_EQ(aes.DecryptString(cipher, u""), u"abc" + std::u16string(29, u'\0'));
}

INSTANTIATE_TEST_SUITE_P(Paths, AesPathTest, ::testing::ValuesIn(aes::kAllPaths),
                         testing::AesPathName);

}  // namespace
}  // namespace quillona

// SPDX-License-Identifier: GPL-3.0-or-later
// The system's ciphers against third-party implementations: libmcrypt's rijndael-256 for the
// block cipher, OpenSSL for MD5 and RC4.
#include <mcrypt.h>
#include <openssl/evp.h>
#include <openssl/rc4.h>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "crypto/aes_path_support.h"
#include "crypto/aes_paths.h"
#include "crypto/basMD5.h"
#include "crypto/clsAES.h"
#include "crypto/clsRC4.h"
#include "platform/utf.h"

namespace quillona {
namespace {

std::string Random(std::mt19937& gen, std::size_t n) {
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(gen() & 0xFF);
    }
    return bytes;
}

// libmcrypt's Rijndael with 32-byte blocks, ECB.
class Mcrypt {
  public:
    Mcrypt()
        : td_(mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                 const_cast<char*>("ecb"), nullptr)) {}
    ~Mcrypt() { mcrypt_module_close(td_); }
    bool ok() const { return td_ != MCRYPT_FAILED; }

    std::string Run(const std::string& key, std::string data, bool encrypt) {
        mcrypt_generic_init(td_, const_cast<char*>(key.data()), 32, nullptr);
        if (encrypt) {
            mcrypt_generic(td_, data.data(), static_cast<int>(data.size()));
        } else {
            mdecrypt_generic(td_, data.data(), static_cast<int>(data.size()));
        }
        mcrypt_generic_deinit(td_);
        return data;
    }

  private:
    MCRYPT td_;
};

TEST(OracleTest, Rijndael256MatchesLibmcrypt) {
    Mcrypt mcrypt;
    ASSERT_TRUE(mcrypt.ok());
    std::mt19937 gen(2026);
    clsAES aes;
    for (int round = 0; round < 2000; ++round) {
        const std::string key = Random(gen, 32);  // 2,000 keys, 8,000 blocks in all
        const std::string plain = Random(gen, 32 * 2);
        aes.SetKeyBytes(reinterpret_cast<const std::uint8_t*>(key.data()));
        std::string ours = plain;
        aes.EncryptBlocks(reinterpret_cast<std::uint8_t*>(ours.data()), 2);
        ASSERT_EQ(ours, mcrypt.Run(key, plain, true)) << "round " << round;
        std::string back = ours;
        aes.DecryptBlocks(reinterpret_cast<std::uint8_t*>(back.data()), 2);
        ASSERT_EQ(back, plain);
        // The other direction: what libmcrypt deciphers from random blocks, we do too.
        const std::string cipher = Random(gen, 64);
        std::string decrypted = cipher;
        aes.DecryptBlocks(reinterpret_cast<std::uint8_t*>(decrypted.data()), 2);
        ASSERT_EQ(decrypted, mcrypt.Run(key, cipher, false));
    }
}

// Every path the processor offers, on runs of every length up to past the widest group and on
// long runs, each under its own random key, both ways.
class OraclePathTest : public ::testing::TestWithParam<aes::Path> {};

TEST_P(OraclePathTest, RunsMatchLibmcrypt) {
    QUILLONA_USE_AES_PATH(forced, GetParam());
    Mcrypt mcrypt;
    ASSERT_TRUE(mcrypt.ok());
    std::mt19937 gen(static_cast<unsigned>(GetParam()) + 256);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 1; n <= 17; ++n) {
        lengths.push_back(n);
    }
    lengths.insert(lengths.end(), {32, 33, 100, 1001});
    clsAES aes;
    for (int pass = 0; pass < 20; ++pass) {
        for (const std::size_t n : lengths) {
            const std::string key = Random(gen, 32);
            aes.SetKeyBytes(reinterpret_cast<const std::uint8_t*>(key.data()));
            const std::string plain = Random(gen, 32 * n);
            std::string ours = plain;
            aes.EncryptBlocks(reinterpret_cast<std::uint8_t*>(ours.data()), n);
            ASSERT_TRUE(ours == mcrypt.Run(key, plain, true)) << n << " blocks, pass " << pass;
            const std::string cipher = Random(gen, 32 * n);
            ours = cipher;
            aes.DecryptBlocks(reinterpret_cast<std::uint8_t*>(ours.data()), n);
            ASSERT_TRUE(ours == mcrypt.Run(key, cipher, false)) << n << " blocks, pass " << pass;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, OraclePathTest, ::testing::ValuesIn(aes::kAllPaths),
                         testing::AesPathName);

// The known-answer file that the Windows build reads holds libmcrypt's answers.
TEST(OracleTest, KnownAnswerFileIsLibmcrypts) {
    Mcrypt mcrypt;
    ASSERT_TRUE(mcrypt.ok());
    const std::vector<testing::KnownAnswer> cases = testing::ReadKnownAnswers();
    ASSERT_GE(cases.size(), 20u);
    std::set<std::size_t> runs;
    for (const testing::KnownAnswer& c : cases) {
        EXPECT_TRUE(mcrypt.Run(c.key, c.plain, true) == c.cipher) << "case at line " << c.line;
        runs.insert(c.plain.size() / 32);
    }
    for (std::size_t n = 1; n <= 17; ++n) {
        EXPECT_EQ(runs.count(n), 1u) << "no run of " << n << " blocks";
    }
}

TEST(OracleTest, TextKeyIsItsAnsiBytesZeroFilled) {
    Mcrypt mcrypt;
    ASSERT_TRUE(mcrypt.ok());
    clsAES aes;
    std::string key = "9A3B7C1D5E2F40618273A4B5C6D7E8F0";
    std::string block = "password";
    block.resize(32, '\0');
    const std::string expected = mcrypt.Run(key, block, true);
    const std::u16string hex = aes.EncryptString(u"password", u"9A3B7C1D5E2F40618273A4B5C6D7E8F0");
    std::string fromMcrypt;
    static const char* digits = "0123456789ABCDEF";
    for (unsigned char c : expected) {
        fromMcrypt.push_back(digits[c >> 4]);
        fromMcrypt.push_back(digits[c & 15]);
    }
    EXPECT_EQ(platform::Utf16ToUtf8(hex), fromMcrypt);
}

std::string OpenSslMd5Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), digest, &n, EVP_md5(), nullptr);
    std::string hex;
    static const char* digits = "0123456789abcdef";
    for (unsigned int i = 0; i < n; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 15]);
    }
    return hex;
}

TEST(OracleTest, Md5MatchesOpenSslOnAsciiText) {
    std::mt19937 gen(1321);
    for (int i = 0; i < 500; ++i) {
        std::string text(gen() % 300, ' ');
        for (char& c : text) {
            c = static_cast<char>(32 + gen() % 95);
        }
        const std::u16string digest = basMD5::MD5Digest(platform::Utf8ToUtf16(text), 32);
        ASSERT_EQ(platform::Utf16ToUtf8(digest), OpenSslMd5Hex(text)) << text;
    }
}

// A double-byte character enters the digest as its sign-extended 16-bit code shifted into its
// word, OR-ed with the codes beside it; as long as the last word of the text holds only ASCII,
// that is the MD5 of the bytes those OR-ed words spell. Runs of Chinese characters of every
// length, at every position in a word, across the 64-character blocks.
TEST(OracleTest, Md5OfMixedTextIsTheMd5OfItsCombinedBytes) {
    struct Chinese {
        char16_t ch;
        std::int32_t code;  // lead * 256 + trail in code page 936, as a signed 16-bit number
    };
    const Chinese chinese[] = {{u'中', -10544}, {u'文', -12604}, {u'码', -15637}};
    std::mt19937 gen(936);
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const std::size_t length = 4 + gen() % 400;
        while (text.size() + 4 < length) {
            if (gen() % 3 == 0) {
                for (std::size_t run = 1 + gen() % 70; run > 0 && text.size() + 4 < length; --run) {
                    text.push_back(chinese[gen() % 3].ch);
                }
            } else {
                text.push_back(static_cast<char16_t>(32 + gen() % 95));
            }
        }
        for (int i = 0; i < 4; ++i) {
            text.push_back(static_cast<char16_t>(u'a' + gen() % 26));
        }
        std::string bytes((text.size() + 3) / 4 * 4, '\0');  // whole words
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::uint32_t code = text[i];
            for (const Chinese& c : chinese) {
                if (text[i] == c.ch) {
                    code = static_cast<std::uint32_t>(c.code);
                }
            }
            for (std::size_t k = i; k < (i / 4 + 1) * 4; ++k) {
                bytes[k] = static_cast<char>(static_cast<unsigned char>(bytes[k]) |
                                             ((code >> (8 * (k - i))) & 0xFF));
            }
        }
        bytes.resize(text.size());  // the last word is ASCII: nothing was set past the text
        ASSERT_EQ(platform::Utf16ToUtf8(basMD5::MD5Digest(text, 32)), OpenSslMd5Hex(bytes))
            << platform::Utf16ToUtf8(text);
    }
}

TEST(OracleTest, Rc4MatchesOpenSsl) {
    std::mt19937 gen(6229);
    clsRC4 rc4;
    for (int i = 0; i < 200; ++i) {
        std::string key(1 + gen() % 40, ' ');
        for (char& c : key) {
            c = static_cast<char>(32 + gen() % 95);
        }
        const std::string data = Random(gen, gen() % 2000);
        RC4_KEY ref;
        RC4_set_key(&ref, static_cast<int>(key.size()),
                    reinterpret_cast<const unsigned char*>(key.data()));
        std::string expected(data.size(), '\0');
        RC4(&ref, data.size(), reinterpret_cast<const unsigned char*>(data.data()),
            reinterpret_cast<unsigned char*>(expected.data()));
        std::string ours = data;
        rc4.EncryptByte(ours, platform::Utf8ToUtf16(key));
        ASSERT_EQ(ours, expected);
    }
}

}  // namespace
}  // namespace quillona

// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/clsAES.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "crypto/aes_kernels.h"
#include "crypto/aes_paths.h"
#include "crypto/chunk_writer.h"
#include "crypto/hex.h"
#include "platform/ansi.h"
#include "platform/files.h"

namespace quillona {
namespace {

using Word = std::uint32_t;

// Callers pass 8, 16 or 24; an n of 0 would shift by 32, which C++ leaves undefined.
constexpr Word Rotl(Word x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Multiplies by x in GF(2^8) modulo x^8+x^4+x^3+x+1: the shift drops bit 7 and 0x1B folds it back
// in, so 0x57 gives 0xAE and 0x80 gives 0x1B.
std::uint8_t XTime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0x00));
}

// Shift-and-add multiplication in GF(2^8): each set bit of b adds a times that power of x. For
// 0x57 times 0x13 the sum is 0x57 ^ 0xAE ^ 0x07 = 0xFE.
std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

// The Rijndael S-boxes and round tables. A table word holds a column with its row-0 byte in the
// least significant byte; the tables for rows 1 to 3 are the row-0 table rotated left.
struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    // Every byte value appears once in sbox, so this table undoes it.
    std::array<std::uint8_t, 256> inverseSbox{};
    // encrypt[r][x] is the column that byte x in row r adds after SubBytes and MixColumns; decrypt
    // does the same for InvSubBytes and InvMixColumns.
    std::array<std::array<Word, 256>, 4> encrypt{};
    std::array<std::array<Word, 256>, 4> decrypt{};

    // The inverse is found by trying every nonzero y, up to 255 multiplications for each of the
    // 256 bytes; kTables builds this once for the program.
    Tables() {
        // S-box: the multiplicative inverse in GF(2^8), then the affine map with constant 0x63.
        for (int x = 0; x < 256; ++x) {
            std::uint8_t inverse = 0;
            // Zero has no inverse and keeps 0, so sbox[0] comes out as 0x63.
            for (int y = 1; y < 256 && x != 0; ++y) {
                if (Multiply(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
                    inverse = static_cast<std::uint8_t>(y);
                    break;
                }
            }
            std::uint8_t s = inverse;
            // XORs the inverse with its rotations left by 1 to 4 bits, which is the affine map
            // before the constant.
            for (int shift = 1; shift <= 4; ++shift) {
                s ^= static_cast<std::uint8_t>((inverse << shift) | (inverse >> (8 - shift)));
            }
            s ^= 0x63;
            sbox[static_cast<std::size_t>(x)] = s;
            inverseSbox[s] = static_cast<std::uint8_t>(x);
        }
        for (std::size_t x = 0; x < 256; ++x) {
            const std::uint8_t s = sbox[x];
            // Row 0 holds 2s, rows 1 and 2 hold s and row 3 holds 3s: the first column of
            // MixColumns applied to s.
            const Word e =
                Word{Multiply(s, 2)} | Word{s} << 8 | Word{s} << 16 | Word{Multiply(s, 3)} << 24;
            const std::uint8_t i = inverseSbox[x];
            // The inverse S-box value times 14, 9, 13 and 11 for rows 0 to 3, the first column of
            // InvMixColumns.
            const Word d = Word{Multiply(i, 0x0E)} | Word{Multiply(i, 0x09)} << 8 |
                           Word{Multiply(i, 0x0D)} << 16 | Word{Multiply(i, 0x0B)} << 24;
            for (int row = 0; row < 4; ++row) {
                // Rotating left by 8 moves each byte one row down, giving the column a byte adds
                // when it sits in the next row.
                encrypt[static_cast<std::size_t>(row)][x] = row == 0 ? e : Rotl(e, 8 * row);
                decrypt[static_cast<std::size_t>(row)][x] = row == 0 ? d : Rotl(d, 8 * row);
            }
        }
    }
};

// Built once, when the program loads.
const Tables kTables;

// Builds the word from the bytes one by one, so p[0] lands in the low byte on any host; Store
// undoes it.
Word Load(const std::uint8_t* p) {
    return Word{p[0]} | Word{p[1]} << 8 | Word{p[2]} << 16 | Word{p[3]} << 24;
}

void Store(std::uint8_t* p, Word w) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

// n runs from 0 to 3 and picks the byte of row n.
std::uint8_t Byte(Word w, int n) {
    return static_cast<std::uint8_t>(w >> (8 * n));
}

// On an error ok is false and the length is 0; the callers then report the source as unreadable.
std::uint64_t FileLength(const std::filesystem::path& path, bool& ok) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    ok = !ec;
    return ok ? size : 0;
}

// A short read, including an end of file before `size` bytes, gives false.
bool ReadExactly(std::ifstream& in, std::uint8_t* buffer, std::size_t size) {
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

}  // namespace

clsAES::clsAES() = default;

// ToAnsi's bytes are cut to 32 or zero-filled: the key text "abc" gives 61 62 63 followed by 29
// zero bytes. Both key schedules are rebuilt on every call.
void clsAES::SetKey(std::u16string_view Key) {
    std::array<std::uint8_t, kKeySize> key{};
    const std::string bytes = platform::ToAnsi(Key);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kKeySize), key.begin());
    ExpandKey(key.data());
}

// key32 must point to 32 bytes.
void clsAES::SetKeyBytes(const std::uint8_t* key32) {
    ExpandKey(key32);
}

// Rijndael key expansion with 8 key words and 8 block words: 120 schedule words, 8 for each of the
// 15 round keys.
void clsAES::ExpandKey(const std::uint8_t* key32) {
    const Tables& t = kTables;
    auto subWord = [&](Word w) {
        return Word{t.sbox[Byte(w, 0)]} | Word{t.sbox[Byte(w, 1)]} << 8 |
               Word{t.sbox[Byte(w, 2)]} << 16 | Word{t.sbox[Byte(w, 3)]} << 24;
    };
    auto& w = encryptionKey_;
    for (int i = 0; i < 8; ++i) {
        w[static_cast<std::size_t>(i)] = Load(key32 + 4 * i);
    }
    std::uint8_t rcon = 0x01;
    // Each word is the one 8 places back XOR the one before it, the latter transformed at the
    // start and the middle of every group of 8.
    for (std::size_t i = 8; i < w.size(); ++i) {
        Word temp = w[i - 1];
        if (i % 8 == 0) {
            // Shifting right by 8 moves row 1 into row 0, the byte rotation; rcon goes into row 0
            // and doubles in GF(2^8) on each use: 01, 02 up to 80, then 1B, 36 and on to 4D, the
            // fourteenth, at word 112.
            temp = subWord((temp >> 8) | (temp << 24)) ^ rcon;
            rcon = XTime(rcon);
        } else if (i % 8 == 4) {
            // With 8 key words, the middle word of each group of 8 also goes through the S-box,
            // unrotated.
            temp = subWord(temp);
        }
        w[i] = w[i - 8] ^ temp;
    }
    // The equivalent inverse cipher takes the round keys in reverse order, with InvMixColumns
    // applied to all but the first and the last.
    for (int round = 0; round <= kRounds; ++round) {
        for (int j = 0; j < 8; ++j) {
            // Decryption round r uses encryption round key 14 - r: round 0 takes words 112 to 119.
            Word k = w[static_cast<std::size_t>((kRounds - round) * 8 + j)];
            if (round != 0 && round != kRounds) {
                // decrypt[row] was built from inverseSbox, so indexing it with sbox[b] gives
                // InvMixColumns of b itself, with no net S-box.
                k = t.decrypt[0][t.sbox[Byte(k, 0)]] ^ t.decrypt[1][t.sbox[Byte(k, 1)]] ^
                    t.decrypt[2][t.sbox[Byte(k, 2)]] ^ t.decrypt[3][t.sbox[Byte(k, 3)]];
            }
            decryptionKey_[static_cast<std::size_t>(round * 8 + j)] = k;
        }
    }
}

// ShiftRows for a 32-byte block moves rows 1, 2 and 3 left by 1, 3 and 4 columns, so output
// column j takes its rows from input columns j, j+1, j+3 and j+4. The rounds are written out
// column by column so that the state stays in registers.
void clsAES::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const Word* T0 = kTables.encrypt[0].data();
    const Word* T1 = kTables.encrypt[1].data();
    const Word* T2 = kTables.encrypt[2].data();
    const Word* T3 = kTables.encrypt[3].data();
    const std::uint8_t* box = kTables.sbox.data();
    const Word* rk = encryptionKey_.data();
    // AddRoundKey with round key 0 before the first round.
    Word s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1], s2 = Load(in + 8) ^ rk[2],
         s3 = Load(in + 12) ^ rk[3], s4 = Load(in + 16) ^ rk[4], s5 = Load(in + 20) ^ rk[5],
         s6 = Load(in + 24) ^ rk[6], s7 = Load(in + 28) ^ rk[7];
    Word t0, t1, t2, t3, t4, t5, t6, t7;
    // Rounds 1 to 13 use the tables; round 14 below has no MixColumns.
    for (int round = 1; round < kRounds; ++round) {
        rk += 8;
        // Row 0 comes from s0, row 1 from s1, row 2 from s3 and row 3 from s4; the indices wrap
        // modulo 8, as t5 to t7 show.
        t0 = T0[s0 & 0xFF] ^ T1[(s1 >> 8) & 0xFF] ^ T2[(s3 >> 16) & 0xFF] ^ T3[s4 >> 24] ^ rk[0];
        t1 = T0[s1 & 0xFF] ^ T1[(s2 >> 8) & 0xFF] ^ T2[(s4 >> 16) & 0xFF] ^ T3[s5 >> 24] ^ rk[1];
        t2 = T0[s2 & 0xFF] ^ T1[(s3 >> 8) & 0xFF] ^ T2[(s5 >> 16) & 0xFF] ^ T3[s6 >> 24] ^ rk[2];
        t3 = T0[s3 & 0xFF] ^ T1[(s4 >> 8) & 0xFF] ^ T2[(s6 >> 16) & 0xFF] ^ T3[s7 >> 24] ^ rk[3];
        t4 = T0[s4 & 0xFF] ^ T1[(s5 >> 8) & 0xFF] ^ T2[(s7 >> 16) & 0xFF] ^ T3[s0 >> 24] ^ rk[4];
        t5 = T0[s5 & 0xFF] ^ T1[(s6 >> 8) & 0xFF] ^ T2[(s0 >> 16) & 0xFF] ^ T3[s1 >> 24] ^ rk[5];
        t6 = T0[s6 & 0xFF] ^ T1[(s7 >> 8) & 0xFF] ^ T2[(s1 >> 16) & 0xFF] ^ T3[s2 >> 24] ^ rk[6];
        t7 = T0[s7 & 0xFF] ^ T1[(s0 >> 8) & 0xFF] ^ T2[(s2 >> 16) & 0xFF] ^ T3[s3 >> 24] ^ rk[7];
        // All eight columns are computed from the old state before any of them is replaced.
        s0 = t0, s1 = t1, s2 = t2, s3 = t3, s4 = t4, s5 = t5, s6 = t6, s7 = t7;
    }
    // rk now points at words 112 to 119, the last round key.
    rk += 8;
    // The last round applies only SubBytes and ShiftRows, so the S-box bytes are packed back by
    // row before the XOR.
    Store(out + 0, (Word{box[s0 & 0xFF]} | Word{box[(s1 >> 8) & 0xFF]} << 8 |
                    Word{box[(s3 >> 16) & 0xFF]} << 16 | Word{box[s4 >> 24]} << 24) ^
                       rk[0]);
    Store(out + 4, (Word{box[s1 & 0xFF]} | Word{box[(s2 >> 8) & 0xFF]} << 8 |
                    Word{box[(s4 >> 16) & 0xFF]} << 16 | Word{box[s5 >> 24]} << 24) ^
                       rk[1]);
    Store(out + 8, (Word{box[s2 & 0xFF]} | Word{box[(s3 >> 8) & 0xFF]} << 8 |
                    Word{box[(s5 >> 16) & 0xFF]} << 16 | Word{box[s6 >> 24]} << 24) ^
                       rk[2]);
    Store(out + 12, (Word{box[s3 & 0xFF]} | Word{box[(s4 >> 8) & 0xFF]} << 8 |
                     Word{box[(s6 >> 16) & 0xFF]} << 16 | Word{box[s7 >> 24]} << 24) ^
                        rk[3]);
    Store(out + 16, (Word{box[s4 & 0xFF]} | Word{box[(s5 >> 8) & 0xFF]} << 8 |
                     Word{box[(s7 >> 16) & 0xFF]} << 16 | Word{box[s0 >> 24]} << 24) ^
                        rk[4]);
    Store(out + 20, (Word{box[s5 & 0xFF]} | Word{box[(s6 >> 8) & 0xFF]} << 8 |
                     Word{box[(s0 >> 16) & 0xFF]} << 16 | Word{box[s1 >> 24]} << 24) ^
                        rk[5]);
    Store(out + 24, (Word{box[s6 & 0xFF]} | Word{box[(s7 >> 8) & 0xFF]} << 8 |
                     Word{box[(s1 >> 16) & 0xFF]} << 16 | Word{box[s2 >> 24]} << 24) ^
                        rk[6]);
    Store(out + 28, (Word{box[s7 & 0xFF]} | Word{box[(s0 >> 8) & 0xFF]} << 8 |
                     Word{box[(s2 >> 16) & 0xFF]} << 16 | Word{box[s3 >> 24]} << 24) ^
                        rk[7]);
}

// The inverse rotates right, so output column j takes its rows from columns j, j-1, j-3, j-4.
void clsAES::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const Word* T0 = kTables.decrypt[0].data();
    const Word* T1 = kTables.decrypt[1].data();
    const Word* T2 = kTables.decrypt[2].data();
    const Word* T3 = kTables.decrypt[3].data();
    const std::uint8_t* box = kTables.inverseSbox.data();
    const Word* rk = decryptionKey_.data();
    // Round key 0 here is encryption round key 14.
    Word s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1], s2 = Load(in + 8) ^ rk[2],
         s3 = Load(in + 12) ^ rk[3], s4 = Load(in + 16) ^ rk[4], s5 = Load(in + 20) ^ rk[5],
         s6 = Load(in + 24) ^ rk[6], s7 = Load(in + 28) ^ rk[7];
    Word t0, t1, t2, t3, t4, t5, t6, t7;
    for (int round = 1; round < kRounds; ++round) {
        rk += 8;
        // Rows come from columns j, j-1, j-3 and j-4 modulo 8: t0 reads s0, s7, s5 and s4.
        t0 = T0[s0 & 0xFF] ^ T1[(s7 >> 8) & 0xFF] ^ T2[(s5 >> 16) & 0xFF] ^ T3[s4 >> 24] ^ rk[0];
        t1 = T0[s1 & 0xFF] ^ T1[(s0 >> 8) & 0xFF] ^ T2[(s6 >> 16) & 0xFF] ^ T3[s5 >> 24] ^ rk[1];
        t2 = T0[s2 & 0xFF] ^ T1[(s1 >> 8) & 0xFF] ^ T2[(s7 >> 16) & 0xFF] ^ T3[s6 >> 24] ^ rk[2];
        t3 = T0[s3 & 0xFF] ^ T1[(s2 >> 8) & 0xFF] ^ T2[(s0 >> 16) & 0xFF] ^ T3[s7 >> 24] ^ rk[3];
        t4 = T0[s4 & 0xFF] ^ T1[(s3 >> 8) & 0xFF] ^ T2[(s1 >> 16) & 0xFF] ^ T3[s0 >> 24] ^ rk[4];
        t5 = T0[s5 & 0xFF] ^ T1[(s4 >> 8) & 0xFF] ^ T2[(s2 >> 16) & 0xFF] ^ T3[s1 >> 24] ^ rk[5];
        t6 = T0[s6 & 0xFF] ^ T1[(s5 >> 8) & 0xFF] ^ T2[(s3 >> 16) & 0xFF] ^ T3[s2 >> 24] ^ rk[6];
        t7 = T0[s7 & 0xFF] ^ T1[(s6 >> 8) & 0xFF] ^ T2[(s4 >> 16) & 0xFF] ^ T3[s3 >> 24] ^ rk[7];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3, s4 = t4, s5 = t5, s6 = t6, s7 = t7;
    }
    // The last key, words 112 to 119 of the reversed schedule, is encryption round key 0, left
    // without InvMixColumns.
    rk += 8;
    // Inverse S-box and inverse ShiftRows only.
    Store(out + 0, (Word{box[s0 & 0xFF]} | Word{box[(s7 >> 8) & 0xFF]} << 8 |
                    Word{box[(s5 >> 16) & 0xFF]} << 16 | Word{box[s4 >> 24]} << 24) ^
                       rk[0]);
    Store(out + 4, (Word{box[s1 & 0xFF]} | Word{box[(s0 >> 8) & 0xFF]} << 8 |
                    Word{box[(s6 >> 16) & 0xFF]} << 16 | Word{box[s5 >> 24]} << 24) ^
                       rk[1]);
    Store(out + 8, (Word{box[s2 & 0xFF]} | Word{box[(s1 >> 8) & 0xFF]} << 8 |
                    Word{box[(s7 >> 16) & 0xFF]} << 16 | Word{box[s6 >> 24]} << 24) ^
                       rk[2]);
    Store(out + 12, (Word{box[s3 & 0xFF]} | Word{box[(s2 >> 8) & 0xFF]} << 8 |
                     Word{box[(s0 >> 16) & 0xFF]} << 16 | Word{box[s7 >> 24]} << 24) ^
                        rk[3]);
    Store(out + 16, (Word{box[s4 & 0xFF]} | Word{box[(s3 >> 8) & 0xFF]} << 8 |
                     Word{box[(s1 >> 16) & 0xFF]} << 16 | Word{box[s0 >> 24]} << 24) ^
                        rk[4]);
    Store(out + 20, (Word{box[s5 & 0xFF]} | Word{box[(s4 >> 8) & 0xFF]} << 8 |
                     Word{box[(s2 >> 16) & 0xFF]} << 16 | Word{box[s1 >> 24]} << 24) ^
                        rk[5]);
    Store(out + 24, (Word{box[s6 & 0xFF]} | Word{box[(s5 >> 8) & 0xFF]} << 8 |
                     Word{box[(s3 >> 16) & 0xFF]} << 16 | Word{box[s2 >> 24]} << 24) ^
                        rk[6]);
    Store(out + 28, (Word{box[s7 & 0xFF]} | Word{box[(s6 >> 8) & 0xFF]} << 8 |
                     Word{box[(s4 >> 16) & 0xFF]} << 16 | Word{box[s3 >> 24]} << 24) ^
                        rk[7]);
}

// The round keys as the instruction paths read them: a word's bytes in memory order are its
// rows 0 to 3, which is how a block lays out a column only where words are little-endian, as on
// every processor those paths run on.
const std::uint8_t* clsAES::RoundKeyBytes(const std::uint32_t* words) {
    return reinterpret_cast<const std::uint8_t*>(words);
}

// EncryptBlock may be given the same block for in and out, since it reads all 32 bytes into s0 to
// s7 before storing any. The default case covers builds without QUILLONA_AES_X86 and any other
// path.
void clsAES::EncryptBlocks(std::uint8_t* data, std::size_t blocks) const {
    switch (aes::Current()) {
#ifdef QUILLONA_AES_X86
        case aes::Path::kAvx512:
            aes::detail::EncryptAvx512(RoundKeyBytes(encryptionKey_.data()), data, blocks);
            return;
        case aes::Path::kVaes:
            aes::detail::EncryptVaes(RoundKeyBytes(encryptionKey_.data()), data, blocks);
            return;
        case aes::Path::kAesNi:
            aes::detail::EncryptAesNi(RoundKeyBytes(encryptionKey_.data()), data, blocks);
            return;
#endif
        default:
            for (std::size_t b = 0; b < blocks; ++b) {
                EncryptBlock(data + b * kBlockSize, data + b * kBlockSize);
            }
    }
}

// The kernels get the reversed, InvMixColumns-adjusted schedule, the same one DecryptBlock uses.
void clsAES::DecryptBlocks(std::uint8_t* data, std::size_t blocks) const {
    switch (aes::Current()) {
#ifdef QUILLONA_AES_X86
        case aes::Path::kAvx512:
            aes::detail::DecryptAvx512(RoundKeyBytes(decryptionKey_.data()), data, blocks);
            return;
        case aes::Path::kVaes:
            aes::detail::DecryptVaes(RoundKeyBytes(decryptionKey_.data()), data, blocks);
            return;
        case aes::Path::kAesNi:
            aes::detail::DecryptAesNi(RoundKeyBytes(decryptionKey_.data()), data, blocks);
            return;
#endif
        default:
            for (std::size_t b = 0; b < blocks; ++b) {
                DecryptBlock(data + b * kBlockSize, data + b * kBlockSize);
            }
    }
}

// The copy is zero-filled up to whole blocks: 33 bytes become 64, 32 stay 32, and an empty input
// stays empty.
std::string clsAES::ArrayEncrypt(std::string_view bytes) const {
    std::string out(bytes);
    out.resize((bytes.size() + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');
    EncryptBlocks(reinterpret_cast<std::uint8_t*>(out.data()), out.size() / kBlockSize);
    return out;
}

// Integer division leaves bytes past the last whole block undeciphered; DecryptString refuses such
// input before it gets here.
void clsAES::ArrayDecrypt(std::string& bytes) const {
    DecryptBlocks(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size() / kBlockSize);
}

// The key is set only for a nonempty text. A three-byte ANSI text fills one 32-byte block, so the
// result holds 32 enciphered bytes.
std::u16string clsAES::EncryptString(std::u16string_view Text, std::u16string_view Key) {
    if (Text.empty()) {
        return {};
    }
    const std::string bytes = platform::ToAnsi(Text);
    SetKey(Key);
    return BytesToHex(ArrayEncrypt(bytes));
}

std::u16string clsAES::DecryptString(std::u16string_view Text, std::u16string_view Key) {
    if (Text.empty()) {
        return {};
    }
    std::string bytes;
    // Hex that decodes to no bytes gives "" before the key is touched.
    if (HexToBytes(Text, bytes) == 0) {
        return {};
    }
    // The key is set before the block check, so a text holding a partial block still replaces the
    // key schedule.
    SetKey(Key);
    if (bytes.size() % kBlockSize != 0) {
        return {};
    }
    ArrayDecrypt(bytes);
    return platform::FromAnsi(bytes);
}

// Returns whatever FileEncrypt returns, which is 0 on every path; FileError tells whether it
// wrote.
int clsAES::EncryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                         std::u16string_view Key) {
    SetKey(Key);
    return FileEncrypt(SourceFile, DestFile);
}

int clsAES::DecryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                         std::u16string_view Key) {
    SetKey(Key);
    // FileDecrypt takes the plain-text name first, so the destination goes first here.
    return FileDecrypt(DestFile, SourceFile);
}

int clsAES::FileEncrypt(std::u16string_view PlaintextFileName,
                        std::u16string_view CiphertextFileName) {
    // Cleared first, so FileError describes only this call.
    fileError_.clear();
    const std::filesystem::path source = platform::ToNativePath(PlaintextFileName);
    bool ok = false;
    const std::uint64_t length = FileLength(source, ok);
    std::ifstream in(source, std::ios::binary);
    if (!ok || !in) {
        fileError_ = ReadFailedText(PlaintextFileName);
        return 0;
    }
    // Rounds up to the next multiple of 32 strictly above the length, so the last block always has
    // room for the length byte: 100 bytes give 128, 64 give 96, and an empty file gives 32.
    std::uint64_t remaining = (length + kBlockSize) / kBlockSize * kBlockSize;
    platform::FileReplacement out(platform::ToNativePath(CiphertextFileName));
    if (!out.Open()) {
        fileError_ = WriteFailedText(out);
        return 0;
    }
    // The buffers hold one chunk, or the whole output if it is smaller. 4,000,000 is 125,000
    // blocks, so every full chunk is whole blocks.
    ChunkWriter writer(out,
                       static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kChunkSize)));
    std::uint64_t consumed = 0;
    // Strict, so the last piece, from 32 bytes up to one full chunk, is left for the code below,
    // which adds the length byte.
    while (remaining > kChunkSize) {
        std::uint8_t* buffer = writer.Buffer();
        if (!ReadExactly(in, buffer, kChunkSize)) {
            fileError_ = ReadFailedText(PlaintextFileName);
            return 0;
        }
        EncryptBlocks(buffer, kChunkSize / kBlockSize);
        if (!writer.Write(kChunkSize)) {
            fileError_ = WriteFailedText(out);
            return 0;
        }
        // Every full chunk is all source bytes, since the padding lies within the output's last
        // block, which the last piece holds.
        consumed += kChunkSize;
        remaining -= kChunkSize;
    }
    // The last piece: the rest of the source, zeros, and the length modulo 32 in the last byte.
    // The output is always longer than the source, so the rest leaves room for that byte.
    const auto last = static_cast<std::size_t>(remaining);
    // rest is the source still unread: with a length of 100, consumed is 0, last is 128 and rest
    // is 100.
    const auto rest = static_cast<std::size_t>(length - consumed);
    if (writer.BufferSize() < last || rest >= last) {  // the source changed while being read
        fileError_ = ReadFailedText(PlaintextFileName);
        return 0;
    }
    std::uint8_t* buffer = writer.Buffer();
    // Zeroing first leaves the padding between the source bytes and the length byte at 0.
    std::fill_n(buffer, last, std::uint8_t{0});
    if (rest > 0 && !ReadExactly(in, buffer, rest)) {
        fileError_ = ReadFailedText(PlaintextFileName);
        return 0;
    }
    // With a length of 100 this byte is 4; with 64 it is 0, and the whole last block is padding.
    buffer[last - 1] = static_cast<std::uint8_t>(length % kBlockSize);
    EncryptBlocks(buffer, last / kBlockSize);
    in.close();  // the source may be the destination: it must be closed to be replaced
    // Wait lets the chunk in flight land before the last piece is written on this thread, so the
    // output keeps its order; Commit comes only after every write succeeded.
    if (!writer.Wait() || !out.Write(buffer, last) || !out.Commit()) {
        fileError_ = WriteFailedText(out);
    }
    return 0;
}

int clsAES::FileDecrypt(std::u16string_view PlaintextFileName,
                        std::u16string_view CiphertextFileName) {
    fileError_.clear();
    const std::filesystem::path source = platform::ToNativePath(CiphertextFileName);
    bool ok = false;
    std::uint64_t remaining = FileLength(source, ok);
    if (!ok) {
        fileError_ = ReadFailedText(CiphertextFileName);
        return 0;
    }
    // Refused without an error text: a file of 0 bytes, or of 100, cannot be FileEncrypt output,
    // which is always a nonzero multiple of 32.
    if (remaining == 0 || remaining % kBlockSize != 0) {
        return 1;
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        fileError_ = ReadFailedText(CiphertextFileName);
        return 0;
    }
    platform::FileReplacement out(platform::ToNativePath(PlaintextFileName));
    if (!out.Open()) {
        fileError_ = WriteFailedText(out);
        return 0;
    }
    ChunkWriter writer(out,
                       static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kChunkSize)));
    // As in FileEncrypt, the last piece, from 32 bytes up to a chunk, is kept for the trimming
    // below.
    while (remaining > kChunkSize) {
        std::uint8_t* buffer = writer.Buffer();
        if (!ReadExactly(in, buffer, kChunkSize)) {
            fileError_ = ReadFailedText(CiphertextFileName);
            return 0;
        }
        DecryptBlocks(buffer, kChunkSize / kBlockSize);
        if (!writer.Write(kChunkSize)) {
            fileError_ = WriteFailedText(out);
            return 0;
        }
        remaining -= kChunkSize;
    }
    const auto last = static_cast<std::size_t>(remaining);
    std::uint8_t* buffer = writer.Buffer();
    // last is at least 32 here, as remaining is a nonzero multiple of 32.
    if (!ReadExactly(in, buffer, last)) {
        fileError_ = ReadFailedText(CiphertextFileName);
        return 0;
    }
    DecryptBlocks(buffer, last / kBlockSize);
    // The length byte that FileEncrypt wrote, now deciphered.
    const std::uint8_t v = buffer[last - 1];
    // Keeps the first v bytes of the last block: a 128-byte piece with v of 4 keeps 100, and with
    // v of 0 keeps 96. A byte of 32 or more, as a wrong key may leave, keeps the whole piece.
    const std::size_t keep = v < kBlockSize ? last - kBlockSize + v : last;
    in.close();  // the source may be the destination: it must be closed to be replaced
    if (!writer.Wait() || !out.Write(buffer, keep) || !out.Commit()) {
        fileError_ = WriteFailedText(out);
    }
    return 0;
}

// Drops every trailing U+0000, including any the text itself ended with; a text of only zeros
// becomes empty.
std::u16string WithoutZeroPadding(std::u16string text) {
    while (!text.empty() && text.back() == u'\0') {
        text.pop_back();
    }
    return text;
}

}  // namespace quillona

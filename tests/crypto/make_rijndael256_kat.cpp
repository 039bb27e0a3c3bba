// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the known-answer vectors of tests/data/rijndael256_kat.txt from libmcrypt's
// rijndael-256 in ECB mode, the third-party oracle of the block cipher. Run once; the file is
// kept in the repository so that the Windows build, which has no libmcrypt, checks every path
// against the same answers.
//
//   make_rijndael256_kat > tests/data/rijndael256_kat.txt
#include <mcrypt.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Hex(const std::vector<unsigned char>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

// One line per 32-byte block, so that the file reads block by block.
void PrintBlocks(const char* label, const std::vector<unsigned char>& bytes) {
    const std::string hex = Hex(bytes);
    for (std::size_t i = 0; i < hex.size(); i += 64) {
        std::printf("%s = %s\n", label, hex.substr(i, 64).c_str());
    }
}

}  // namespace

int main() {
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("ecb"), nullptr);
    if (td == MCRYPT_FAILED) {
        std::fprintf(stderr, "libmcrypt has no rijndael-256\n");
        return 1;
    }
    std::mt19937 gen(20260512);
    auto random = [&gen](std::size_t n) {
        std::vector<unsigned char> bytes(n);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(gen() & 0xFF);
        }
        return bytes;
    };
    std::printf(
        "# Rijndael with a 32-byte block and a 32-byte key (14 rounds), ECB: known answers from\n"
        "# libmcrypt's rijndael-256, written by tests/crypto/make_rijndael256_kat.cpp.\n"
        "# A case is a KEY line, then its plaintext blocks (PT) and their cipher blocks (CT),\n"
        "# one block a line. Runs of 1 to 17 blocks and longer ones reach every tail of every\n"
        "# path; a run goes through the cipher as one piece.\n");
    // The all-zero key and block first, then random keys and runs.
    std::vector<std::size_t> runs = {1};
    for (std::size_t n = 1; n <= 17; ++n) {
        runs.push_back(n);
    }
    for (std::size_t n : {31, 32, 33, 47, 100}) {
        runs.push_back(n);
    }
    for (std::size_t c = 0; c < runs.size(); ++c) {
        std::vector<unsigned char> key = c == 0 ? std::vector<unsigned char>(32) : random(32);
        std::vector<unsigned char> plain =
            c == 0 ? std::vector<unsigned char>(32) : random(32 * runs[c]);
        std::vector<unsigned char> cipher = plain;
        mcrypt_generic_init(td, key.data(), 32, nullptr);
        mcrypt_generic(td, cipher.data(), static_cast<int>(cipher.size()));
        mcrypt_generic_deinit(td);
        std::printf("\nKEY = %s\n", Hex(key).c_str());
        PrintBlocks("PT", plain);
        PrintBlocks("CT", cipher);
    }
    mcrypt_module_close(td);
    return 0;
}

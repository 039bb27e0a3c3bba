// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for running the block cipher's tests on each of its paths, and the known-answer file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/aes_paths.h"

namespace quillona::testing {

// Makes clsAES use a path while the object lives, and puts the path before it back afterwards.
class ForcedAesPath {
  public:
    explicit ForcedAesPath(aes::Path path) : before_(aes::Current()), ok_(aes::Force(path)) {}
    ~ForcedAesPath() { aes::Force(before_); }
    ForcedAesPath(const ForcedAesPath&) = delete;
    ForcedAesPath& operator=(const ForcedAesPath&) = delete;
    bool ok() const { return ok_; }

  private:
    aes::Path before_;
    bool ok_;
};

// Whether the run names the paths this processor offers: QUILLONA_EXPECT_AES_PATHS lists path
// names separated by commas (CTest sets it from the processor's flags, read from /proc/cpuinfo
// when the build is configured), so that a path the detection misses fails instead of being
// skipped.
inline bool AesPathsListed() {
    return std::getenv("QUILLONA_EXPECT_AES_PATHS") != nullptr;
}

// True when the run was told that this processor offers the path.
inline bool AesPathExpected(aes::Path path) {
    const char* list = std::getenv("QUILLONA_EXPECT_AES_PATHS");
    if (list == nullptr) {
        return false;
    }
    std::string_view rest(list);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (rest.substr(0, comma) == aes::Name(path)) {
            return true;
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

inline std::string AesPathName(const ::testing::TestParamInfo<aes::Path>& info) {
    return aes::Name(info.param);
}

// A known-answer case: a key, a run of plaintext blocks and its cipher text.
struct KnownAnswer {
    std::string key;
    std::string plain;
    std::string cipher;
    int line = 0;  // where the case starts in the file
};

inline std::string HexBytes(std::string_view hex) {
    auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1])));
    }
    return bytes;
}

// The cases of tests/data/rijndael256_kat.txt (see the file's head for its form).
inline std::vector<KnownAnswer> ReadKnownAnswers() {
    std::vector<KnownAnswer> cases;
    std::ifstream in(std::filesystem::path(QUILLONA_TEST_DATA) / "rijndael256_kat.txt");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t eq = line.find(" = ");
        if (line.empty() || line[0] == '#' || eq == std::string::npos) {
            continue;
        }
        const std::string label = line.substr(0, eq);
        const std::string bytes = HexBytes(line.substr(eq + 3));
        if (label == "KEY") {
            cases.push_back({bytes, {}, {}, number});
        } else if (!cases.empty() && label == "PT") {
            cases.back().plain += bytes;
        } else if (!cases.empty() && label == "CT") {
            cases.back().cipher += bytes;
        }
    }
    return cases;
}

}  // namespace quillona::testing

// Makes clsAES use the path for the rest of the test, or skips the test where the processor
// lacks it; where the run was told the processor has it, a missing path fails the test instead.
#define QUILLONA_USE_AES_PATH(guard, path)                                                         \
    ::quillona::testing::ForcedAesPath guard(path);                                                \
    do {                                                                                           \
        if (!guard.ok()) {                                                                         \
            if (::quillona::testing::AesPathExpected(path)) {                                      \
                FAIL() << "QUILLONA_EXPECT_AES_PATHS names " << ::quillona::aes::Name(path)        \
                       << ", but the processor check says it cannot run here";                     \
            }                                                                                      \
            GTEST_SKIP() << "this processor lacks the " << ::quillona::aes::Name(path) << " path"; \
        }                                                                                          \
    } while (false)

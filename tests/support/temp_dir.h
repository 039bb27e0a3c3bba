// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers: a throw-away folder, small file helpers, and the checks of the code page and
// of the Chinese mapping.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillona::testing {

// A new empty folder, removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file in the folder, as the core's text.
    std::u16string File(std::string_view name) const;

  private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);

// True when the system's ANSI code page is 936 (always on Linux; on Windows it depends on the
// machine's locale).
bool AnsiIsGbk();

// True when the run was started to test under the code page 936 (QUILLONA_EXPECT_GBK=1 in the
// environment), so that a test needing it must not be skipped.
bool GbkExpected();

// True when the machine maps Simplified Chinese to Traditional (OpenCC on Linux; Wine's
// LCMapStringA gives every text back unchanged).
bool ChineseMappingWorks();

// True when the run was told that the mapping is there (QUILLONA_EXPECT_CHINESE_MAPPING=1, which
// CTest sets for the Linux build), so that a test needing it must not be skipped.
bool ChineseMappingExpected();

}  // namespace quillona::testing

// Skips a test that needs the ANSI code page 936, or fails it where that code page was expected:
// a locale that did not take must not pass as a run with the tests skipped.
#define QUILLONA_REQUIRE_GBK()                                                             \
    do {                                                                                   \
        if (!::quillona::testing::AnsiIsGbk()) {                                           \
            if (::quillona::testing::GbkExpected()) {                                      \
                FAIL() << "QUILLONA_EXPECT_GBK is set, but the ANSI code page is not 936"; \
            }                                                                              \
            GTEST_SKIP() << "the system's ANSI code page is not 936 here";                 \
        }                                                                                  \
    } while (false)

// Skips a test that needs the Simplified/Traditional mapping, or fails it where the mapping was
// expected: a missing OpenCC must not pass as a run with the tests skipped.
#define QUILLONA_REQUIRE_CHINESE_MAPPING()                                            \
    do {                                                                              \
        if (!::quillona::testing::ChineseMappingWorks()) {                            \
            if (::quillona::testing::ChineseMappingExpected()) {                      \
                FAIL() << "QUILLONA_EXPECT_CHINESE_MAPPING is set, but this machine " \
                          "maps no Simplified text to Traditional";                   \
            }                                                                         \
            GTEST_SKIP() << "this machine maps no Simplified text to Traditional";    \
        }                                                                             \
    } while (false)

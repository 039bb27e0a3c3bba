// SPDX-License-Identifier: GPL-3.0-or-later
// Chinese text between Simplified, Traditional and the Big5 code form, in memory and in files.
#include <gtest/gtest.h>

#include <filesystem>

#include "crypto/clsTransform.h"
#include "platform/ansi.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona {
namespace {

namespace fs = std::filesystem;

// A Simplified sentence and its Traditional form, and the Big5 bytes of the latter (written
// down from the Big5 table).
constexpr char16_t kSimplified[] = u"这是一个简单的测试，我们发展经济。";
constexpr char16_t kTraditional[] = u"這是一個簡單的測試，我們發展經濟。";
// Compared with the bytes platform::ToAnsi makes from the Big5 code form of u"简体", so this holds
// those two characters' Big5 bytes, not their GBK bytes.
const std::string kBig5OfJianTi = "\xC2\xB2\xC5\xE9";

TEST(TransformTest, RoundTripsBetweenSimplifiedAndTraditional) {
    // This test needs both the character mapping and the GBK code page; the code-page-only test
    // further down runs without these guards.
    QUILLONA_REQUIRE_CHINESE_MAPPING();
    QUILLONA_REQUIRE_GBK();
    const clsTransform t{};
    // In this file the first code is the source and the second the target: 0 is Simplified, 3
    // Traditional and 1 the Big5 code form.
    const std::u16string traditional = t.ConvertText(kSimplified, 0, 3);
    EXPECT_EQ(testing::Utf8(traditional), testing::Utf8(kTraditional));
    // The reverse direction, 3 to 0, must give back the Simplified sentence exactly.
    EXPECT_EQ(testing::Utf8(t.ConvertText(traditional, 3, 0)), testing::Utf8(kSimplified));
    // Characters without a variant, and letters, pass through.
    EXPECT_EQ(t.ConvertText(u"abc 123 人口", 0, 3), u"abc 123 人口");
    // Empty input yields empty output rather than a failure.
    EXPECT_EQ(t.ConvertText(u"", 0, 3), u"");
}

TEST(TransformTest, TheBig5CodeFormIsBig5BytesReadAsGb) {
    QUILLONA_REQUIRE_CHINESE_MAPPING();
    QUILLONA_REQUIRE_GBK();
    const clsTransform t{};
    const std::u16string code = t.ConvertText(u"简体", 0, 1);
    // ToAnsi encodes to the GBK code page, so the Big5 code form is a UTF-16 string whose GBK
    // bytes are the Big5 bytes.
    EXPECT_EQ(platform::ToAnsi(code), kBig5OfJianTi);
    EXPECT_EQ(t.ConvertText(code, 1, 0), u"简体");
    const std::u16string sentence = t.ConvertText(kSimplified, 0, 1);
    // Comparing through Utf8 makes a failure print readable text instead of code units.
    EXPECT_EQ(testing::Utf8(t.ConvertText(sentence, 1, 0)), testing::Utf8(kSimplified));
}

TEST(TransformTest, ZerosSplitTheTextAndStay) {
    QUILLONA_REQUIRE_CHINESE_MAPPING();
    QUILLONA_REQUIRE_GBK();
    const clsTransform t{};
    // The zeros are appended as single characters because a literal holding them would end at the
    // first zero.
    const std::u16string text = std::u16string(u"简体") + u'\0' + u"发展" + u'\0';
    // Each zero keeps its place, the trailing one included, and the text on either side of a zero
    // converts on its own.
    EXPECT_EQ(t.ConvertText(text, 0, 3), std::u16string(u"簡體") + u'\0' + u"發展" + u'\0');
}

TEST(TransformTest, CodePageWorkRunsWithoutTheMapping) {
    // Characters with no Traditional variant: only the code pages are at work.
    const clsTransform t{};
    // With no guards, ASCII text must pass through the code-page steps unchanged even where the
    // mapping or GBK is unavailable.
    const std::u16string code = t.ConvertText(u"abc", 0, 1);
    EXPECT_EQ(code, u"abc");
}

class TransformFileTest : public ::testing::Test {
  protected:
    // File gives a filesystem path for the byte helpers, and Path gives the UTF-16 form that
    // ConvertFile takes.
    fs::path File(const char* name) { return dir_.path() / name; }
    std::u16string Path(const char* name) { return dir_.File(name); }
    testing::TempDir dir_;
    // A const object shared by every test in the fixture, so ConvertFile has to work on a const
    // clsTransform.
    const clsTransform t_{};
};

TEST_F(TransformFileTest, FailuresLeaveTheOldOutput) {
    testing::WriteBytes(File("out.txt"), "old output");
    testing::WriteBytes(File("empty.txt"), "");
    // Three failures, each returning false: a missing input, an empty input, and an output inside
    // a folder that does not exist.
    EXPECT_FALSE(t_.ConvertFile(Path("missing.txt"), Path("out.txt"), 0, 3));
    EXPECT_FALSE(t_.ConvertFile(Path("empty.txt"), Path("out.txt"), 0, 3));
    EXPECT_FALSE(t_.ConvertFile(Path("out.txt"), Path("no-folder/out.txt"), 0, 3));
    // None of them may change out.txt, not even the third, which uses it as its input.
    EXPECT_EQ(testing::ReadBytes(File("out.txt")), "old output");
}

TEST_F(TransformFileTest, ALargeFileConvertsInPiecesIntoItself) {
    QUILLONA_REQUIRE_CHINESE_MAPPING();
    QUILLONA_REQUIRE_GBK();
    // More than a few pieces, with a zero byte and a line longer than a piece.
    std::string gbk;
    std::string expected;
    const std::string line = platform::ToAnsi(std::u16string(kSimplified) + u"\r\n");
    const std::string traditionalLine = platform::ToAnsi(std::u16string(kTraditional) + u"\r\n");
    // Whole lines are added until the GBK text passes 900 KiB, with the expected Traditional
    // output built line for line alongside.
    while (gbk.size() < 900 * 1024) {
        gbk += line;
        expected += traditionalLine;
    }
    // Each '发' is two bytes in GBK, so this one line is 300 × 1024 × 2 = 614,400 bytes before its
    // newline.
    gbk += std::string(1, '\0') + platform::ToAnsi(std::u16string(300 * 1024, u'发')) + "\n";
    testing::WriteBytes(File("big.txt"), gbk);
    std::vector<std::uint64_t> reported;
    // Input and output are the same path, so the file is converted into itself; the callback
    // receives the bytes done so far and the total.
    ASSERT_TRUE(t_.ConvertFile(Path("big.txt"), Path("big.txt"), 0, 3, false,
                               [&](std::uint64_t done, std::uint64_t total) {
                                   EXPECT_EQ(total, gbk.size());
                                   reported.push_back(done);
                               }));
    // More than three progress reports show that the file went through in several pieces.
    EXPECT_GT(reported.size(), 3u);
    // The final report has to equal the whole input size.
    EXPECT_EQ(reported.back(), gbk.size());
    expected += std::string(1, '\0') + platform::ToAnsi(std::u16string(300 * 1024, u'發')) + "\n";
    // EXPECT_TRUE over == is used so that a mismatch does not print both multi-megabyte strings.
    EXPECT_TRUE(testing::ReadBytes(File("big.txt")) == expected);
}

TEST_F(TransformFileTest, Utf8FilesWithTheSignatureAreReadAsUtf8) {
    QUILLONA_REQUIRE_CHINESE_MAPPING();
    QUILLONA_REQUIRE_GBK();
    // EF BB BF is the UTF-8 byte order mark, which tells ConvertFile to read the input as UTF-8.
    testing::WriteBytes(File("in.txt"), "\xEF\xBB\xBF" + testing::Utf8(u"简体中文\n"));
    ASSERT_TRUE(t_.ConvertFile(Path("in.txt"), Path("gbk.txt"), 0, 3));
    // With target 3 and no further arguments the output is GBK bytes of the Traditional text, with
    // no mark.
    EXPECT_EQ(testing::ReadBytes(File("gbk.txt")), platform::ToAnsi(u"簡體中文\n"));
    // With kUtf8 as the target and true as the fifth argument, the output is the Simplified text
    // unchanged, as UTF-8 with the mark.
    ASSERT_TRUE(t_.ConvertFile(Path("in.txt"), Path("utf8.txt"), 0, clsTransform::kUtf8, true));
    EXPECT_EQ(testing::ReadBytes(File("utf8.txt")), "\xEF\xBB\xBF" + testing::Utf8(u"简体中文\n"));
}

}  // namespace
}  // namespace quillona

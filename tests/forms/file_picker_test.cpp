// SPDX-License-Identifier: GPL-3.0-or-later
// The file picker's rules around the platform dialog: the filter, the starting point, and the
// question before an existing file is chosen for saving.
#include <gtest/gtest.h>

#include "forms/FilePicker.h"
#include "platform/files.h"
#include "support/answering_prompt.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

using testing::AnsweringPrompt;

// Answers as told and records the request it was shown.
class AnsweringDialog final : public FileDialog {
  public:
    // Keeps every request for later checks and returns the set answer; nullopt stands for a
    // cancelled dialog.
    std::optional<std::u16string> Show(const FileDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    std::optional<std::u16string> answer;
    std::vector<FileDialogRequest> requests;
};

// The text splits at each '|' into description and pattern pairs. A trailing part with no partner
// is dropped, and text yielding no pair at all falls back to the all-files filter.
TEST(FilePickerTest, FilterTextBecomesPairs) {
    const std::vector<FileFilter> all = {{u"所有文件(*.*)", u"*.*"}};
    const std::pair<std::u16string, std::vector<FileFilter>> cases[] = {
        {u"", all},
        {u"   ", all},
        {u"可执行文件(*.exe)|*.exe|所有文件(*.*)|*.*",
         {{u"可执行文件(*.exe)", u"*.exe"}, {u"所有文件(*.*)", u"*.*"}}},
        {u"Text|*.txt|orphan", {{u"Text", u"*.txt"}}},
        {u"orphan", all},
    };
    for (const auto& [text, pairs] : cases) {
        EXPECT_EQ(ParseFilter(text), pairs) << testing::Utf8(text);
    }
}

// The start is the given path only when it names an existing file once NUL characters are removed.
// A missing name, blank text or a folder falls back to the program folder.
TEST(FilePickerTest, TheDialogStartsOnAnExistingFileElseInTheProgramFolder) {
    testing::TempDir dir;
    const std::u16string file = dir.File("qq.exe");
    testing::WriteBytes(dir.path() / "qq.exe", "MZ");
    const std::u16string program = dir.File("program");
    const std::pair<std::u16string, std::u16string> cases[] = {
        {file, file},
        {file + std::u16string(1, u'\0'), file},  // NUL characters are dropped
        {dir.File("missing.exe"), program},
        {u"", program},
        {u"  ", program},
        {platform::FromNativePath(dir.path()), program},  // a folder is not a file
    };
    for (const auto& [initial, start] : cases) {
        EXPECT_EQ(InitialFolder(initial, program), start) << testing::Utf8(initial);
    }
}

// An empty filter becomes the all-files pair, an empty start path becomes the program folder, and
// trailing NUL characters are cut from the chosen path.
TEST(FilePickerTest, OpenModePassesTheRequestAndReturnsTheChoice) {
    AnsweringDialog dialog;
    AnsweringPrompt prompt;
    DialogFilePicker picker(dialog, prompt, u"/program");
    dialog.answer = std::u16string(u"/x/a.exe") + u'\0' + u'\0';
    EXPECT_EQ(picker.BrowseForFile(true, u"打开文件", u"", u""), u"/x/a.exe");
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_TRUE(dialog.requests[0].openMode);
    EXPECT_EQ(dialog.requests[0].title, u"打开文件");
    EXPECT_EQ(dialog.requests[0].filters, (std::vector<FileFilter>{{u"所有文件(*.*)", u"*.*"}}));
    EXPECT_EQ(dialog.requests[0].initialPath, u"/program");
    // Opening never asks about an existing file.
    EXPECT_TRUE(prompt.asked.empty());

    dialog.answer.reset();  // cancelled
    // A cancelled dialog gives an empty path.
    EXPECT_EQ(picker.BrowseForFile(true, u"打开文件", u"", u""), u"");
}

// Saving asks only when the chosen file already exists. "No" gives an empty path, and a cancelled
// dialog asks nothing.
TEST(FilePickerTest, SavingOverAnExistingFileAsksFirst) {
    testing::TempDir dir;
    testing::WriteBytes(dir.path() / "old.txt", "x");
    const std::u16string existing = dir.File("old.txt");
    const std::u16string fresh = dir.File("new.txt");
    struct Case {
        std::optional<std::u16string> chosen;
        PromptAnswer answer;
        std::u16string result;
        bool asked;
    };
    const Case cases[] = {
        {existing, PromptAnswer::kNo, u"", true},
        {existing, PromptAnswer::kYes, existing, true},
        {fresh, PromptAnswer::kNo, fresh, false},  // a new name is taken without a question
        {std::nullopt, PromptAnswer::kYes, u"", false},
    };
    for (const Case& c : cases) {
        AnsweringDialog dialog;
        AnsweringPrompt prompt;
        DialogFilePicker picker(dialog, prompt, u"/program");
        dialog.answer = c.chosen;
        // An answer is queued for every case; the check on the number of questions shows whether
        // it was used.
        prompt.answers = {c.answer};
        EXPECT_EQ(picker.BrowseForFile(false, u"打开文件", u"", u""), c.result);
        EXPECT_FALSE(dialog.requests.at(0).openMode);
        ASSERT_EQ(prompt.asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(prompt.asked[0].text, u"文件已存在，是否覆盖？");
            EXPECT_EQ(prompt.asked[0].title, u"文件存在");
            EXPECT_EQ(prompt.asked[0].icon, PromptIcon::kWarning);
            EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::kYesNo);
        }
    }
}

}  // namespace
}  // namespace quillona::forms

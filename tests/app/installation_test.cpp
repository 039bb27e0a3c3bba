// SPDX-License-Identifier: GPL-3.0-or-later
// Where the accounts live: beside a program that can write there (or already keeps them
// there), in the user's data folder when it is installed under a read-only prefix.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Installation.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona {
namespace {

// Converts the folder to a native path, appends each part with the platform's separator and
// converts back, so the expected folders are spelled as native joins spell them.
std::u16string Join(std::u16string folder, std::initializer_list<const char*> parts) {
    std::filesystem::path path = platform::ToNativePath(folder);
    for (const char* p : parts) {
        path /= p;
    }
    return platform::FromNativePath(path);
}

TEST(InstallationTest, TheFolderRule) {
    testing::TempDir dir;
    const std::u16string program = dir.File("bin");
    const std::u16string data = dir.File("data");
    // The two possible answers: a Profiles folder beside the program, or quillona/Profiles inside
    // the user data folder.
    const std::u16string beside = Join(program, {"Profiles"});
    const std::u16string user = Join(data, {"quillona", "Profiles"});
    struct Case {
        const char* what;
        bool profilesBeside, installed, writable;
        std::u16string userData, expected;
    };
    // Read across: the folder beside the program wins when the copy is not installed and may write
    // there, or when a Profiles folder already exists there. Otherwise the user data folder wins,
    // even for an installed copy whose prefix is writable. With no user data folder known, beside
    // is the fallback.
    const Case cases[] = {
        {"a portable copy", false, false, true, data, beside},
        {"a copy that already keeps its accounts", true, false, false, data, beside},
        {"a read-only copy", false, false, false, data, user},
        {"installed under a read-only prefix", false, true, false, data, user},
        {"installed, run by a user who may write there (root)", false, true, true, data, user},
        {"installed, with a Profiles folder beside it", true, true, true, data, beside},
        {"installed, but no user data folder is known", false, true, false, u"", beside},
    };
    for (const Case& c : cases) {
        // Each row's description goes into the failure message, so a failure names its case.
        EXPECT_EQ(
            ChooseProfileFolder(program, c.profilesBeside, c.installed, c.writable, c.userData),
            c.expected)
            << c.what;
    }
}

TEST(InstallationTest, TheVersionIsDotted) {
    EXPECT_TRUE(testing::HasShape(ProgramVersion(), "#.#.#")) << ProgramVersion();
}

// An existing temporary folder must count as writable, and a path that does not exist must not.
TEST(InstallationTest, WritableFoldersAreTold) {
    testing::TempDir dir;
    EXPECT_TRUE(platform::IsWritableFolder(platform::FromNativePath(dir.path())));
    EXPECT_FALSE(platform::IsWritableFolder(dir.File("missing")));
}

}  // namespace
}  // namespace quillona

// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the window tests: a program folder of the test's own, and (from the support
// folder) the prompt that answers as told.
#pragma once

#include <QCoreApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/clsAccounts.h"
#include "support/answering_prompt.h"
#include "support/temp_dir.h"

namespace quillona::testing {

// A program folder; its Profiles folder is made when the test saves accounts into it.
struct ProgramFolder {
    TempDir dir;
    std::u16string folder = platform::FromNativePath(dir.path());
    std::filesystem::path profiles = dir.path() / "Profiles";

    // Saves the accounts (title, address, type, icons, checked) and settings as the program
    // would find them.
    struct Account {
        std::u16string title;
        std::u16string address;
        std::int16_t types = 0;
        std::int16_t icons = 0;
        bool checked = false;
    };
    void Save(const std::vector<Account>& accounts, const std::u16string& loginPwd = u"") {
        std::filesystem::create_directories(profiles);
        clsAccounts store(platform::FromNativePath(profiles));
        if (!loginPwd.empty()) {
            store.Settings().LoginPwd = loginPwd;
        }
        std::int16_t p = 0;
        for (const Account& a : accounts) {
            store.Add(++p, a.title, a.address, u"u", u"", 1024, 768, 1, u"", 0, u"2001/1/1/1:1",
                      a.checked, a.types, a.icons);
        }
        store.SaveAccounts();
    }
};

inline void ProcessEvents() {
    QCoreApplication::processEvents();
}

}  // namespace quillona::testing

// Shared pieces of the window tests: a program folder of the test's own, and a prompt that
// answers as told.
#pragma once

#include <QCoreApplication>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Prompt.h"
#include "platform/files.h"
#include "store/clsAccounts.h"
#include "support/temp_dir.h"

namespace quillona::testing {

struct Asked {
    std::u16string text;
    std::u16string title;
    PromptIcon icon;
    PromptButtons buttons;
};

// Answers each question in turn (Yes when nothing is left), and records every box.
class AnsweringPrompt final : public Prompt {
  public:
    PromptAnswer MessageBox(const std::u16string& text, const std::u16string& title,
                            PromptIcon icon, PromptButtons buttons) override {
        asked.push_back({text, title, icon, buttons});
        if (buttons == PromptButtons::kOk) {
            return PromptAnswer::kOk;
        }
        if (answers.empty()) {
            return PromptAnswer::kYes;
        }
        const PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<PromptAnswer> answers;
    std::vector<Asked> asked;
};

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

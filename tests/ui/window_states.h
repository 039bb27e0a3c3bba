// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program opened in one of the states that show different controls, for
// the tests that look at all of them: each opener makes the window, drives it into its state,
// runs the check while it is up, and closes it.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>

#include "crypto/clsAES.h"
#include "forms/FilePicker.h"
#include "support/host.h"
#include "ui/Program.h"
#include "ui/frmAbout.h"
#include "ui/frmAdvanced.h"
#include "ui/frmEncryption.h"
#include "ui/frmFind.h"
#include "ui/frmLogin.h"
#include "ui/frmNewAccounts.h"
#include "ui/ui_support.h"
#include "ui_frmAdvanced.h"
#include "ui_frmEncryption.h"
#include "ui_frmFind.h"
#include "ui_frmMain.h"
#include "ui_frmNewAccounts.h"

namespace quillona::ui::testing {

using namespace quillona::testing;

using Check = std::function<void(QWidget*)>;

// A file picker for windows whose file dialogs a test does not open.
class NoPicker final : public forms::FilePicker {
  public:
    std::u16string BrowseForFile(bool, const std::u16string&, const std::u16string&,
                                 const std::u16string&) override {
        return {};
    }
};

// The main window on three accounts of three types, the middle one selected (every button of
// the list on), with the list or the tools panel in view.
inline void OpenMain(bool tools, const Check& check) {
    ProgramFolder f;
    f.Save({{u"办公室服务器", u"192.168.100.200"},
            {u"网页", u"https://www.example.org/a/long/path", 1},
            {u"QQ", u"12345678", 2}});
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    QTreeView* list = main->ui()->lvAccounts;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 1)).center());
    if (tools) {
        main->ui()->cmdOption->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->ui()->cmdOption->isEnabled(); }, 10000));
    }
    check(main);
    main->hide();
}

// The editor adding an account of the type (0 to 4).
inline void OpenEditor(int type, const Check& check) {
    TempDir dir;
    clsAccounts store(platform::FromNativePath(dir.path()));
    AnsweringPrompt prompt;
    FixedClock clock;
    frmNewAccounts editor(store, prompt, clock, nullptr);
    editor.ui()->cmLinkType->setCurrentIndex(type);
    check(&editor);
}

// The settings, with or without a management password, the password panel open or shut.
inline void OpenSettings(bool withPassword, bool open, const Check& check) {
    TempDir dir;
    clsAccounts store(platform::FromNativePath(dir.path()));
    if (withPassword) {
        store.Settings().LoginPwd = u"1e6947ac7fb3a9529a9726eb692c8cc5";  // MD5 of "Secret"
    }
    AnsweringPrompt prompt;
    NoPicker picker;
    frmAdvanced advanced(store, prompt, picker, nullptr);
    if (open) {
        advanced.ui()->cmdSetPassword->click();
    }
    check(&advanced);
}

// The encryption window in its AES look, or its Data Protection look.
inline void OpenEncryption(bool rdp, const Check& check) {
    TempDir dir;
    Settings settings;
    clsAES aes;
    AnsweringPrompt prompt;
    NoPicker picker;
    frmEncryption window(settings, platform::FromNativePath(dir.path()), aes, prompt, picker,
                         QIcon());
    if (rdp) {
        window.ui()->chkCrypt32->click();
    }
    check(&window);
}

inline void OpenGate(const Check& check) {
    Settings settings;
    AnsweringPrompt prompt;
    frmLogin gate(settings, prompt, QIcon(), nullptr);
    check(&gate);
}

inline void OpenAbout(const Check& check) {
    frmAbout about(false, nullptr);
    check(&about);
}

// The find box over the main window, holding a text that is found.
inline void OpenFind(const Check& check) {
    ProgramFolder f;
    f.Save({{u"一号", u"10.0.0.1"}});
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    frmFind find(
        main->model(), program.store(), prompt, [] {}, main);
    find.ui()->txtFind->setText(QStringLiteral("号"));
    check(&find);
    main->hide();
}

}  // namespace quillona::ui::testing

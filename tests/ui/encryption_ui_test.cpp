// SPDX-License-Identifier: GPL-3.0-or-later
// The encryption window's wiring: its buttons, check boxes and labels reach the model, what
// the model holds reaches the controls, and file work runs off the window's thread.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "ui/frmEncryption.h"
#include "ui/ui_support.h"
#include "ui_frmEncryption.h"

namespace quillona::ui {
namespace {

// File picker whose every browse returns an empty string, so the window never waits on a real file
// dialog.
class NoPicker final : public forms::FilePicker {
  public:
    std::u16string BrowseForFile(bool, const std::u16string&, const std::u16string&,
                                 const std::u16string&) override {
        return {};
    }
};

TEST(EncryptionUiTest, ButtonsWorkTheTextArea) {
    testing::TempDir dir;
    testing::AnsweringPrompt prompt;
    NoPicker picker;
    Settings settings;
    clsAES aes;
    frmEncryption window(settings, platform::FromNativePath(dir.path()), aes, prompt, picker,
                         QIcon());
    window.show();
    Ui::frmEncryption& ui = *window.ui();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("加密解密"));
    // The password box starts filled with this text, and the encrypt check below uses the same
    // text as its key.
    EXPECT_EQ(ui.txtPassword->text(), QStringLiteral("Zilivmj Gmyrrmkgwsv"));

    QTest::keyClicks(ui.txtContents, QStringLiteral("secret text"));
    // Encrypt replaces the text area's contents with cipher text, which must equal what the same
    // clsAES object gives for this text and password.
    QTest::mouseClick(ui.cmdEncrypt, Qt::LeftButton);
    const QString cipher = ui.txtContents->toPlainText();
    EXPECT_EQ(cipher.toStdU16String(), aes.EncryptString(u"secret text", u"Zilivmj Gmyrrmkgwsv"));
    // Decrypt on that cipher text must give back exactly the typed text.
    QTest::mouseClick(ui.cmdDecrypt, Qt::LeftButton);
    EXPECT_EQ(ui.txtContents->toPlainText(), QStringLiteral("secret text"));

    // Checking chkCrypt32 switches the buttons to their RDP captions and disables the password
    // box; unchecking it brings back the AES captions and enables the box.
    QTest::mouseClick(ui.chkCrypt32, Qt::LeftButton);
    EXPECT_EQ(ui.cmdEncrypt->text(), QStringLiteral("RDP加密(&E)"));
    EXPECT_FALSE(ui.txtPassword->isEnabled());
    QTest::mouseClick(ui.chkCrypt32, Qt::LeftButton);
    EXPECT_EQ(ui.cmdDecrypt->text(), QStringLiteral("AES解密(&F)"));
    EXPECT_TRUE(ui.txtPassword->isEnabled());

    // A click on the password label empties the password box.
    QTest::mouseClick(ui.lblPassword, Qt::LeftButton);
    EXPECT_EQ(ui.txtPassword->text(), QString());
    QTest::mouseClick(ui.cmdClearText, Qt::LeftButton);
    EXPECT_EQ(ui.txtContents->toPlainText(), QString());
    // None of these steps may raise a prompt.
    EXPECT_TRUE(prompt.asked.empty());
}

TEST(EncryptionUiTest, FileWorkRunsOnAnotherThreadWhileTheWindowWaits) {
    testing::TempDir dir;
    testing::WriteBytes(dir.path() / "files.txt", std::string(3 * 1024 * 1024, 'a'));
    QWidget window;
    QtWorkRunner runner(&window);
    std::thread::id worker;
    bool disabledMeanwhile = false;
    // The checks read worker and disabledMeanwhile right after Run with no waiting, so Run must
    // return only after the job has finished.
    runner.Run([&](const clsTransform::Progress& progress) {
        worker = std::this_thread::get_id();
        // Recorded inside the job: the window must be disabled while the work runs.
        disabledMeanwhile = !window.isEnabled();
        progress(1, 2);
    });
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(disabledMeanwhile);
    // Once Run returns, the window is enabled again and the runner no longer reports itself
    // running.
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(runner.Running());
}

}  // namespace
}  // namespace quillona::ui

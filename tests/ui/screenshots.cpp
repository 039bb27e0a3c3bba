// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the dialogs as a person sees them, for looking at by eye: the editor for each
// account type and in modify mode, the advanced settings with the password panel closed and
// open, and the main window with a list of accounts. Run on a display with the desktop's fonts
// (Xvfb); the PNGs go to the folder in QUILLONA_SCREENSHOTS. QUILLONA_SCREENSHOT_FONT ("family,
// points") sets the desktop font the windows are drawn with. Not a CTest test: it checks
// nothing by itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include "crypto/clsAES.h"
#include "forms/frmAdvancedModel.h"
#include "support/host.h"
#include "support/temp_dir.h"
#include "ui/Program.h"
#include "ui/QtFileDialog.h"
#include "ui/ToolsPanel.h"
#include "ui/frmAdvanced.h"
#include "ui/frmEncryption.h"
#include "ui/frmNewAccounts.h"
#include "ui/ui_support.h"
#include "ui_ToolsPanel.h"
#include "ui_frmAdvanced.h"
#include "ui_frmEncryption.h"
#include "ui_frmNewAccounts.h"

static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace quillona::ui {
namespace {

class NoPicker final : public forms::FilePicker {
  public:
    std::u16string BrowseForFile(bool, const std::u16string&, const std::u16string&,
                                 const std::u16string&) override {
        return {};
    }
};

void Save(QWidget* window, const char* name) {
    const QString folder = qEnvironmentVariable("QUILLONA_SCREENSHOTS");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(100);
    ASSERT_TRUE(window->grab().save(QDir(folder).filePath(QString::fromLatin1(name))));
}

// The desktop font QUILLONA_SCREENSHOT_FONT names, if any.
void UseDesktopFont() {
    const QStringList font =
        qEnvironmentVariable("QUILLONA_SCREENSHOT_FONT").split(QLatin1Char(','));
    if (font.size() == 2) {
        QFont chosen(font[0]);
        chosen.setPointSizeF(font[1].toDouble());
        QApplication::setFont(chosen);
    }
}

TEST(Screenshots, MainWindow) {
    if (qEnvironmentVariableIsEmpty("QUILLONA_SCREENSHOTS")) {
        GTEST_SKIP() << "QUILLONA_SCREENSHOTS names no folder";
    }
    InitResources();
    UseDesktopFont();
    testing::ProgramFolder f;
    std::vector<testing::ProgramFolder::Account> accounts;
    for (int i = 1; i <= 30; ++i) {
        const std::u16string n = QString::number(i).toStdU16String();
        accounts.push_back({u"机房服务器 " + n, u"10.20.30." + n + u".example.org",
                            static_cast<std::int16_t>(i % 7 == 0 ? 1 : 0), 0, i == 3});
    }
    f.Save(accounts);
    testing::AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    Save(program.main(), "main.png");
    program.main()->resize(program.main()->size() + QSize(240, 160));
    Save(program.main(), "main-larger.png");
    program.main()->hide();
}

TEST(Screenshots, Dialogs) {
    if (qEnvironmentVariableIsEmpty("QUILLONA_SCREENSHOTS")) {
        GTEST_SKIP() << "QUILLONA_SCREENSHOTS names no folder";
    }
    InitResources();
    UseDesktopFont();
    testing::TempDir dir;
    clsAccounts store(platform::FromNativePath(dir.path()));
    store.QQPath(u"C:\\Program Files\\Tencent\\QQ\\Bin\\QQ.exe");
    store.TMPath(u"/opt/tencent/TM/TM.exe");
    testing::AnsweringPrompt prompt;
    testing::FixedClock clock;
    QWidget owner;

    const char* names[] = {"editor-0-rdp.png", "editor-1-web.png", "editor-2-qq.png",
                           "editor-3-tm.png", "editor-4-qqgame.png"};
    for (int type = 0; type < 5; ++type) {
        frmNewAccounts editor(store, prompt, clock, &owner);
        editor.ui()->cmLinkType->setCurrentIndex(type);
        Save(&editor, names[type]);
    }
    clsAES aes;
    store.Add(1, u"机房服务器", u"db01.example.org", u"administrator",
              aes.EncryptString(u"secret", kAccountPasswordKey), 1280, 1024, 2, u"EXAMPLE", 1,
              u"2026/3/4/5:6", false, 0, 1);
    {
        frmNewAccounts editor(store, prompt, clock, &owner);
        editor.FillFromAccount(1);
        Save(&editor, "editor-modify.png");
    }
    {
        NoPicker picker;
        frmAdvanced advanced(store, prompt, picker, &owner);
        Save(&advanced, "advanced-closed.png");
        QTest::mouseClick(advanced.ui()->cmdSetPassword, Qt::LeftButton);
        Save(&advanced, "advanced-set-open.png");
    }
    store.Settings().LoginPwd = u"1e6947ac7fb3a9529a9726eb692c8cc5";
    {
        NoPicker picker;
        frmAdvanced advanced(store, prompt, picker, &owner);
        advanced.ui()->lvParameter->setFocus();
        QTest::mouseClick(advanced.ui()->cmdSetPassword, Qt::LeftButton);
        Save(&advanced, "advanced-change-open.png");
    }

    // The program's file dialog as "浏览(&B)" opens it, its type list dropped down.
    testing::WriteBytes(dir.path() / "QQ.exe", "program");
    QTimer::singleShot(300, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::qWait(300);
        const QString folder = qEnvironmentVariable("QUILLONA_SCREENSHOTS");
        EXPECT_TRUE(dialog->grab().save(QDir(folder).filePath(QStringLiteral("file-open.png"))));
        dialog->reject();
    });
    QtFileDialog files;
    forms::FileDialogRequest request;
    request.title = forms::kBrowseTitle;
    request.filters = forms::ParseFilter(forms::kProgramFilter);
    request.initialPath = platform::FromNativePath(dir.path() / "QQ.exe");
    files.Show(request);

    // The encryption window in its AES look and its Data Protection look, and the tools panel.
    {
        NoPicker picker;
        frmEncryption window(store.Settings(), platform::FromNativePath(dir.path()), aes, prompt,
                             picker, QIcon(), &owner);
        window.ui()->txtContents->setPlainText(QStringLiteral("简体中文 Traditional 繁體"));
        Save(&window, "encryption-aes.png");
        QTest::mouseClick(window.ui()->chkCrypt32, Qt::LeftButton);
        Save(&window, "encryption-rdp.png");
    }
    {
        ToolsPanel panel(prompt, platform::FromNativePath(dir.path()));
        panel.ui()->txtString->setText(QStringLiteral("abc"));
        QTest::mouseClick(panel.ui()->cmdLowercase, Qt::LeftButton);
        panel.ui()->txtDomainName->setText(QStringLiteral("localhost"));
        QTest::mouseClick(panel.ui()->cmdGetAddress, Qt::LeftButton);
        Save(&panel, "tools-panel.png");
    }
}

}  // namespace
}  // namespace quillona::ui

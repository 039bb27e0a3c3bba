// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a real X server with a notification area: minimising hides the window behind
// a tray icon that a click brings back, and the Chinese captions have a font to be drawn with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/text.h"
#include "ui/Program.h"
#include "ui/frmEncryption.h"
#include "ui/ui_support.h"
#include "ui_frmFind.h"
#include "ui_frmMain.h"

namespace quillona::ui {
namespace {

using testing::AnsweringPrompt;
using testing::ProgramFolder;

// A real click on the icon, as a person makes it: the icon is the window that the
// notification area ("panel") holds. False until the notification area has taken it.
bool ClickTrayIcon() {
    const char* click =
        "id=$(xwininfo -root -tree | awk '/\"panel\"/ {p = 1} p && /[0-9]+x[0-9]+\\+/ && "
        "!/\"panel\"/ {print $1; exit}'); "
        "test -n \"$id\" && xdotool mousemove --window \"$id\" 8 8 click 1";
    return std::system(click) == 0;
}

TEST(TrayTest, MinimisingHidesIntoTheTrayAndAClickRestores) {
    ASSERT_TRUE(cSysTray::Available()) << "no notification area on this display";
    ProgramFolder f;
    f.Save({{u"一号", u"10.0.0.1"}});
    {
        clsAccounts store(platform::FromNativePath(f.profiles));
        store.ReadAccounts(u"", u"");
        store.Settings().IsMinSysTray = true;
        store.SaveAccounts();
    }
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    main->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000)) << "not hidden";
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->stMinSysTray().Shown(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(ClickTrayIcon, 5000))
        << "the notification area never took the icon";
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }, 5000)) << "not restored";
    EXPECT_FALSE(main->stMinSysTray().InTray());
    EXPECT_TRUE(prompt.asked.empty());
}

// A dialog opened from the tray's menu does not make the icon deaf: a click on it brings the
// window back and closes the encryption window, as it closes the settings and the about box.
TEST(TrayTest, ATrayClickWhileTheEncryptionWindowIsUpRestoresTheWindowAndClosesIt) {
    ASSERT_TRUE(cSysTray::Available()) << "no notification area on this display";
    ProgramFolder f;
    f.Save({{u"一号", u"10.0.0.1"}});
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->menus().mnuMinimize->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000)) << "not hidden";
    // A click soon after another test's on the same spot would be the second of a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);

    // Once the encryption window is up: the click on the icon. Should it go unheard, the
    // window is closed after a while so that the test ends.
    bool tried = false;
    bool clicked = false;
    bool timedOut = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<frmEncryption*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible() || tried) {
            return;
        }
        tried = true;  // once: the wait below lets this timer in again
        clicked = QTest::qWaitFor(ClickTrayIcon, 5000);
        QTimer::singleShot(5000, window, [&timedOut, window] {
            timedOut = true;
            window->reject();
        });
    });
    poll.start();
    main->menus().mnuTools->trigger();  // returns once the encryption window has closed
    poll.stop();
    ASSERT_TRUE(clicked) << "the notification area never took the icon";
    EXPECT_FALSE(timedOut) << "the click went unheard while the encryption window was up";
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }, 5000)) << "not restored";
    EXPECT_FALSE(main->stMinSysTray().InTray());
    EXPECT_EQ(main->openDialog(), nullptr);
}

// A Remote Desktop client that fails at once, in place of FreeRDP, first on PATH while it lives.
class FailingClient {
  public:
    FailingClient() {
        std::filesystem::create_directories(dir_.path());
        testing::WriteBytes(dir_.path() / "xfreerdp",
                            "#!/bin/sh\ncat >/dev/null\necho 'ERROR: the stand-in refused' >&2\n"
                            "exit 131\n");
        std::filesystem::permissions(dir_.path() / "xfreerdp", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        old_ = path != nullptr ? path : "";
        ::setenv("PATH", (dir_.path().native() + ":" + old_).c_str(), 1);
    }
    ~FailingClient() { ::setenv("PATH", old_.c_str(), 1); }
    FailingClient(const FailingClient&) = delete;
    FailingClient& operator=(const FailingClient&) = delete;

  private:
    testing::TempDir dir_;
    std::string old_;
};

const QString kFailure = QStringLiteral("远程桌面连接失败：ERROR: the stand-in refused");

// With QUILLONA_SHOTS set, the screen is kept there as NAME.png, for looking at.
void Shot(const char* name) {
    const char* folder = std::getenv("QUILLONA_SHOTS");
    if (folder != nullptr) {
        const std::string command = std::string("import -window root -display \"") +
                                    std::getenv("DISPLAY") + "\" \"" + folder + "/" + name +
                                    ".png\"";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
}

QStringList Captions(const QMenu& menu) {
    QStringList captions;
    for (const QAction* a : menu.actions()) {
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return captions;
}

// The tray's menu over a right click on the icon: "最近连接" holds the accounts newest first.
// The one chosen starts and, its client failing, the icon tells so while the window stays in
// the tray; the next menu lists it first.
TEST(TrayTest, TheTraysRecentAccountsStartAndAFailureIsToldThere) {
    ASSERT_TRUE(cSysTray::Available()) << "no notification area on this display";
    FailingClient client;
    ProgramFolder f;
    f.Save({{u"一号", u"10.0.0.1"}, {u"二号", u"10.0.0.2"}});
    {
        clsAccounts store(platform::FromNativePath(f.profiles));
        store.ReadAccounts(u"", u"");
        store.Settings().IsMinSysTray = true;
        store.UpdateLastLoginDate(1, u"2020/1/1/1:1");
        store.SaveAccounts();
    }
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    frmMenu& menus = main->menus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000)) << "not hidden";
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->stMinSysTray().Shown(); }, 5000));

    const char* rightClick =
        "id=$(xwininfo -root -tree | awk '/\"panel\"/ {p = 1} p && /[0-9]+x[0-9]+\\+/ && "
        "!/\"panel\"/ {print $1; exit}'); "
        "test -n \"$id\" && xdotool mousemove --window \"$id\" 8 8 click 3";
    const auto openMenu = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::system(rightClick) == 0; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return menus.mnuToolPopup.isVisible(); }, 5000));
        EXPECT_TRUE(menus.mnuRecent->isVisible());
        EXPECT_EQ(menus.mnuRecent->text(), QStringLiteral("最近连接"));
    };
    openMenu();
    EXPECT_EQ(Captions(menus.mnuRecentMenu),
              (QStringList{QStringLiteral("一号"), QStringLiteral("二号"), QStringLiteral("-"),
                           QStringLiteral("查找账号…")}));
    EXPECT_FALSE(menus.mnuRecentMenu.actions()[0]->icon().isNull()) << "the type's icon";
    menus.mnuToolPopup.setActiveAction(menus.mnuRecent);
    QTest::keyClick(&menus.mnuToolPopup, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menus.mnuRecentMenu.isVisible(); }, 5000));
    QTest::qWait(200);
    Shot("tray-recent-menu");

    // A real click on "二号".
    QAction* second = menus.mnuRecentMenu.actions()[1];
    QTest::mouseClick(&menus.mnuRecentMenu, Qt::LeftButton, {},
                      menus.mnuRecentMenu.actionGeometry(second).center());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return main->stMinSysTray().LastMessage() == kFailure; }, 10000))
        << main->stMinSysTray().LastMessage().toStdString();
    EXPECT_FALSE(main->isVisible()) << "the window stays in the tray";
    EXPECT_TRUE(prompt.asked.empty()) << "no box for a window that is not up";
    QTest::qWait(300);
    Shot("tray-failure-message");

    openMenu();
    EXPECT_EQ(Captions(menus.mnuRecentMenu).mid(0, 2),
              (QStringList{QStringLiteral("二号"), QStringLiteral("一号")}));
    menus.mnuToolPopup.close();

    // "查找账号…": the window comes back with the find box.
    menus.mnuFindAccount->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }, 5000));
    EXPECT_FALSE(main->stMinSysTray().InTray());
    ASSERT_NE(main->findBox(), nullptr);
    EXPECT_TRUE(main->findBox()->isVisible());
}

// With the window up, a failure comes in a message box that leaves the window working.
TEST(TrayTest, AFailureWhileTheWindowIsUpComesInABoxThatHoldsNothingUp) {
    FailingClient client;
    ProgramFolder f;
    f.Save({{u"一号", u"10.0.0.1"}});
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    // Through the find box: Ctrl+Enter starts the account it found.
    QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(main->findBox(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->findBox()));
    QTest::keyClicks(main->findBox()->ui()->txtFind, QStringLiteral("0.0.1"));
    QTest::keyClick(main->findBox()->ui()->txtFind, Qt::Key_Return, Qt::ControlModifier);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (box = main->findChild<QMessageBox*>(QStringLiteral("failureBox"))); },
        10000));
    EXPECT_EQ(box->text(), kFailure);
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(prompt.asked.empty());
    QTest::qWait(300);
    Shot("failure-message-box");
    box->close();
}

TEST(TrayTest, TheCaptionsHaveAFontWithTheirCharacters) {
    ProgramFolder f;
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    const QPushButton* button = program.main()->ui()->cmdConnection;
    // The font Qt draws Chinese with for this button: without a CJK font the captions would
    // be empty boxes.
    const QRawFont font = QRawFont::fromFont(button->font(), QFontDatabase::SimplifiedChinese);
    ASSERT_TRUE(font.isValid());
    for (const char32_t c : {U'连', U'接', U'取', U'消', U'选', U'项'}) {
        EXPECT_TRUE(font.supportsCharacter(c)) << "no glyph for U+" << std::hex << unsigned(c);
    }
}

}  // namespace
}  // namespace quillona::ui

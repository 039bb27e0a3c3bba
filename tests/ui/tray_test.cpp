// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a real X server with a notification area: minimising hides the window behind
// a tray icon that a click brings back, and the Chinese captions have a font to be drawn with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "ui/Program.h"
#include "ui/frmEncryption.h"
#include "ui/ui_support.h"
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

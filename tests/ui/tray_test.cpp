// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a real X server with a notification area: minimising hides the window behind
// a tray icon that a click brings back, and the Chinese captions have a font to be drawn with.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <cstdlib>
#include <string>

#include "ui/Program.h"
#include "ui/ui_support.h"
#include "ui_frmMain.h"

namespace quillona::ui {
namespace {

using testing::AnsweringPrompt;
using testing::ProgramFolder;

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
    // A real click on the icon, as a person makes it: the icon is the window that the
    // notification area ("panel") holds.
    const char* click =
        "id=$(xwininfo -root -tree | awk '/\"panel\"/ {p = 1} p && /[0-9]+x[0-9]+\\+/ && "
        "!/\"panel\"/ {print $1; exit}'); "
        "test -n \"$id\" && xdotool mousemove --window \"$id\" 8 8 click 1";
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::system(click) == 0; }, 5000))
        << "the notification area never took the icon";
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }, 5000)) << "not restored";
    EXPECT_FALSE(main->stMinSysTray().InTray());
    EXPECT_TRUE(prompt.asked.empty());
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

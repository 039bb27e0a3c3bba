// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows on Qt's offscreen platform: start-up with and without the gate, a
// fresh install, a second start, files that cannot be used, the close sequence, the list's
// icons, and a session of clicks whose result is read back from Accounts.dat.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <optional>

#include "forms/frmMainModel.h"
#include "support/temp_dir.h"
#include "support/text.h"
#include "ui/Program.h"
#include "ui/ui_support.h"
#include "ui_frmLogin.h"
#include "ui_frmMain.h"

namespace quillona::ui {
namespace {

namespace fs = std::filesystem;
using testing::AnsweringPrompt;
using testing::ProgramFolder;

// MD5 of "Secret", worked out with md5sum.
constexpr char16_t kSecretDigest[] = u"1e877091092d5fb529c30b7c95c1a264";

// Three accounts, stored at positions 1 to 3 in this order; the move tests compare against it.
std::vector<ProgramFolder::Account> ThreeAccounts() {
    return {{u"一号", u"10.0.0.1"}, {u"二号", u"10.0.0.2"}, {u"三号", u"10.0.0.3"}};
}

// With no saved password the gate is skipped; with no account file the list is empty and the
// folder is made.
TEST(ProgramTest, AFreshInstallOpensTheMainWindowWithNewFocused) {
    ProgramFolder f;
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    EXPECT_TRUE(fs::is_directory(f.profiles));
    frmMain* main = program.main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(program.gate(), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Corvane远程桌面连接工具"));
    EXPECT_FALSE(main->ui()->cmdConnection->isEnabled());
    EXPECT_FALSE(main->ui()->cmdModify->isEnabled());
    // Nothing is ticked, so focus goes to the New button rather than to connect.
    EXPECT_EQ(main->focusWidget(), main->ui()->cmdNewAccounts);
    EXPECT_EQ(main->ui()->lvAccounts->model()->rowCount(), 0);
    // An empty asked list means the start showed the user no message.
    EXPECT_TRUE(prompt.asked.empty());
    // Every button of the model's table is a button of the window, showing the model's state.
    for (const forms::MainButton& entry : forms::kMainButtons) {
        const auto* button = main->findChild<QPushButton*>(QLatin1String(entry.name));
        ASSERT_NE(button, nullptr) << entry.name;
        // The pointer to member is applied to the live model with .*.
        const forms::ControlState& state = main->model().*entry.state;
        EXPECT_EQ(button->text().toStdU16String(), state.Caption) << entry.name;
        EXPECT_EQ(button->isEnabled(), state.Enabled) << entry.name;
    }
}

TEST(ProgramTest, TheGateComesFirstAndTheRightPasswordOpensTheLoadedWindow) {
    ProgramFolder f;
    // Saving the digest sets a password, so the gate comes up before the main window.
    f.Save(ThreeAccounts(), kSecretDigest);
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmLogin* gate = program.gate();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isVisible());
    EXPECT_FALSE(program.main()->isVisible());
    EXPECT_EQ(program.main()->ui()->lvAccounts->model()->rowCount(), 3) << "loaded while hidden";
    EXPECT_FALSE(gate->windowFlags() & Qt::WindowCloseButtonHint) << "no close button";
    EXPECT_EQ(gate->ui()->txtPassword->echoMode(), QLineEdit::Password);
    // Beyond Password echo mode, the style must draw each typed character as '*'.
    EXPECT_EQ(gate->ui()->txtPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                          nullptr, gate->ui()->txtPassword),
              '*');

    // "secret" differs from "Secret" only in case. The one prompt shows it is refused, and the
    // gate stays up.
    QTest::keyClicks(gate->ui()->txtPassword, QStringLiteral("secret"));
    QTest::keyClick(gate->ui()->txtPassword, Qt::Key_Return);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text,
              u"输入的密码不正确，该密码应该是您在高级设置中设定的管理登录密码！");
    // The wrong text is left selected, so the next typing replaces it, as the next line relies on.
    EXPECT_EQ(gate->ui()->txtPassword->selectedText(), QStringLiteral("secret"));
    EXPECT_TRUE(gate->isVisible());

    QTest::keyClicks(gate->ui()->txtPassword, QStringLiteral("Secret"));  // replaces the text
    // The OK button takes the same path as Return. The count still at 1 shows the right password
    // raises no message.
    QTest::mouseClick(gate->ui()->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(gate->isVisible());
    EXPECT_TRUE(program.main()->isVisible());
    EXPECT_EQ(prompt.asked.size(), 1u);
}

TEST(ProgramTest, ASecondStartBringsTheFirstForwardAndWritesNothing) {
    ProgramFolder f;
    f.Save(ThreeAccounts());
    // The file's bytes before the second start; they must be identical afterwards.
    const std::string before = testing::ReadBytes(f.profiles / "Accounts.dat");
    AnsweringPrompt prompt;
    Program first(f.folder, prompt);
    ASSERT_EQ(first.Run(), Program::Start::kRunning);
    // Hiding first means the visibility check later can only pass if the second start reached it.
    first.main()->hide();

    Program second(f.folder, prompt);
    EXPECT_EQ(second.Run(), Program::Start::kOtherRunning);
    EXPECT_EQ(second.main(), nullptr);
    // Bringing the first instance forward happens through the event loop, so the test waits up to
    // 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.main()->isVisible(); }, 5000));
    EXPECT_EQ(testing::ReadBytes(f.profiles / "Accounts.dat"), before);
    EXPECT_TRUE(prompt.asked.empty());
}

TEST(ProgramTest, ASecondStartWhileTheGateIsUpBringsTheGateNotTheWindow) {
    ProgramFolder f;
    f.Save(ThreeAccounts(), kSecretDigest);
    AnsweringPrompt prompt;
    Program first(f.folder, prompt);
    ASSERT_EQ(first.Run(), Program::Start::kRunning);
    first.gate()->hide();  // behind other windows, say

    Program second(f.folder, prompt);
    EXPECT_EQ(second.Run(), Program::Start::kOtherRunning);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.gate()->isVisible(); }, 5000));
    // Lets any late show of the main window happen before its visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(first.main()->isVisible()) << "the gate still guards the window";
}

TEST(ProgramTest, TypingATitleFindsItsRow) {
    ProgramFolder f;
    f.Save({{u"alpha", u"h"}, {u"beta", u"h"}, {u"bravo", u"h"}});
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    main->ui()->lvAccounts->setFocus();
    // "b" reaches beta and "br" bravo. SelectedRow counts from 1, so bravo is 3; it is last, so
    // Down is off.
    QTest::keyClicks(main->ui()->lvAccounts, QStringLiteral("br"));
    EXPECT_EQ(main->model().SelectedRow, 3);
    EXPECT_TRUE(main->ui()->cmdModify->isEnabled()) << "the buttons follow the keyboard";
    EXPECT_FALSE(main->ui()->cmdDown->isEnabled());
}

TEST(ProgramTest, AFileThatCannotBeReadOrAFolderThatCannotBeMadeEndsTheStart) {
    {
        ProgramFolder f;
        fs::create_directories(f.profiles / "Accounts.dat");
        AnsweringPrompt prompt;
        Program program(f.folder, prompt);
        EXPECT_EQ(program.Run(), Program::Start::kRefused);
        ASSERT_EQ(prompt.asked.size(), 1u);
        // rfind with position 0 only matches at the start, so this tests a prefix.
        EXPECT_EQ(prompt.asked[0].text.rfind(u"无法读取账号文件：", 0), 0u);
        EXPECT_EQ(prompt.asked[0].icon, PromptIcon::kError);
        EXPECT_FALSE(fs::exists(f.profiles / "Accounts.dat.bak"));
    }
    {
        // A plain file where the profiles folder belongs keeps the folder from being made.
        ProgramFolder f;
        testing::WriteBytes(f.profiles, "a file where the folder belongs");
        AnsweringPrompt prompt;
        Program program(f.folder, prompt);
        EXPECT_EQ(program.Run(), Program::Start::kRefused);
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text,
                  u"无法创建配置文件夹：" + platform::FromNativePath(f.profiles));
    }
}

TEST(ProgramTest, SkippedLinesAreToldOnceAtStartUp) {
    ProgramFolder f;
    fs::create_directories(f.profiles);
    // The test data copy holds five lines that cannot be read; the start reports them once and
    // still runs.
    fs::copy_file(fs::path(QUILLONA_TEST_DATA) / "Accounts.dat", f.profiles / "Accounts.dat");
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text.rfind(u"有 5 行账号无法读取，原文件已另存为：", 0), 0u)
        << testing::Utf8(prompt.asked[0].text);
}

TEST(ProgramTest, TheProgramHoldsNoLockAndCommitsEachChangeAtOnce) {
    ProgramFolder f;
    f.Save(ThreeAccounts());
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    {
        AccountsLock cli(platform::FromNativePath(f.profiles));
        // A zero timeout means Take fails unless the lock is free at this moment.
        EXPECT_TRUE(cli.Take(std::chrono::milliseconds(0)).ok) << "free while the program runs";
    }
    frmMain* main = program.main();
    // Row 0 selected, Down moves it to position 2. A separate read of the file then has to agree
    // with the program's store.
    main->ui()->lvAccounts->setCurrentIndex(main->listModel().index(0, 0));
    main->ui()->cmdDown->click();
    clsAccounts onDisk(platform::FromNativePath(f.profiles));
    ASSERT_TRUE(onDisk.ReadAccounts(u"", u"").ok);
    EXPECT_EQ(onDisk.GetTitleByPosition(2), program.store().GetTitleByPosition(2));
    EXPECT_EQ(onDisk.GetTitleByPosition(1), program.store().GetTitleByPosition(1));
    EXPECT_NE(onDisk.GetTitleByPosition(1), ThreeAccounts()[0].title) << "the move is on disk";
    EXPECT_TRUE(prompt.asked.empty());
}

TEST(ProgramTest, AChangeThatCannotBeSavedIsToldAndAskedAboutAtTheClose) {
    ProgramFolder f;
    f.Save(ThreeAccounts());
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    // With the profiles folder gone, the save after the move fails.
    fs::remove_all(f.profiles);  // the change cannot go anywhere

    main->ui()->lvAccounts->setCurrentIndex(main->listModel().index(0, 0));
    main->ui()->cmdDown->click();
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text.rfind(u"保存账号文件失败：", 0), 0u);
    EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::kOk);
    // After the failed save, the store keeps the file's order, so 一号 is still first.
    EXPECT_EQ(program.store().GetTitleByPosition(1), ThreeAccounts()[0].title)
        << "the list keeps what the file has";

    // answers is the queue the prompt replies from. No keeps the window open, so close() returns
    // false; the next close, answered Yes, goes through.
    prompt.answers = {PromptAnswer::kNo};
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[1].text.rfind(u"保存账号文件失败：", 0), 0u);
    EXPECT_EQ(prompt.asked[1].buttons, PromptButtons::kYesNo);

    prompt.answers = {PromptAnswer::kYes};
    EXPECT_TRUE(main->close());
}

TEST(ProgramTest, EachTypeShowsItsIconAndAnUnknownFlagAFallback) {
    ProgramFolder f;
    // The third field is the type and the fourth the flag. Type 0 with flags 0 and 1 expects icons
    // 10 and 11; flag 99 falls back to icon 0.
    f.Save({{u"rdp", u"h", 0, 0},
            {u"rdp2", u"h", 0, 1},
            {u"web", u"h", 1, 1},
            {u"qq", u"h", 2, 0},
            {u"tm", u"h", 3, 1},
            {u"game", u"h", 4, 1},
            {u"odd", u"h", 0, 99}});
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    const AccountListModel& list = program.main()->listModel();
    const int expected[] = {10, 11, 14, 1, 3, 5, 0};
    for (int row = 0; row < 7; ++row) {
        const auto icon = list.data(list.index(row, 0), Qt::DecorationRole).value<QIcon>();
        // Equal cache keys mean the row shows the model's very icon, not one that just looks the
        // same.
        EXPECT_EQ(icon.cacheKey(), list.Icon(expected[row]).cacheKey()) << "row " << row + 1;
        EXPECT_FALSE(icon.isNull()) << "row " << row + 1;
    }
    // Column 1 shows the account's second field.
    EXPECT_EQ(list.data(list.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("h"));
    EXPECT_EQ(list.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("连接名称"));
}

// The rows the list shows selected, counted from 0.
QList<int> SelectedRows(const QTreeView* list) {
    QList<int> rows;
    // selectedRows gives one index per fully selected row, so each row is counted once.
    for (const QModelIndex& index : list->selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    return rows;
}

// Start-up focuses connect when an account is ticked; the row it starts is in view, selected.
TEST(ProgramTest, StartUpSelectsRow1WhereConnectIsFocused) {
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        ProgramFolder f;
        // The fifth field ticks the second account. Either way row 0 is selected at start; only a
        // tick enables connect and moves focus to it.
        f.Save({{u"一号", u"10.0.0.1"}, {u"二号", u"10.0.0.2", 0, 0, ticked}});
        AnsweringPrompt prompt;
        Program program(f.folder, prompt);
        ASSERT_EQ(program.Run(), Program::Start::kRunning);
        frmMain* main = program.main();
        EXPECT_EQ(SelectedRows(main->ui()->lvAccounts), QList<int>{0});
        EXPECT_EQ(main->ui()->cmdConnection->isEnabled(), ticked);
        EXPECT_TRUE(main->ui()->cmdModify->isEnabled());
        EXPECT_EQ(main->focusWidget(),
                  ticked ? main->ui()->cmdConnection : main->ui()->cmdNewAccounts);
    }
}

TEST(ProgramTest, TickMoveAndRemoveWithClicksThenCloseSaves) {
    ProgramFolder f;
    f.Save(ThreeAccounts());
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    QTreeView* list = main->ui()->lvAccounts;
    // Rows are 1-based and become model row row-1; the click lands at the centre of that row's
    // second column.
    auto clickRow = [&](int row, Qt::MouseButton button = Qt::LeftButton) {
        const QRect rect = list->visualRect(list->model()->index(row - 1, 1));
        QTest::mouseClick(list->viewport(), button, {}, rect.center());
    };

    // Tick "二号" with the keyboard, as a person can: the row picked, then Space.
    clickRow(2);
    EXPECT_TRUE(main->ui()->cmdRemove->isEnabled());
    // Space ticks the current row, which enables connect and keeps the selection.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(main->ui()->cmdConnection->isEnabled());
    EXPECT_EQ(SelectedRows(list), QList<int>{1}) << "the ticked row stays selected";
    EXPECT_TRUE(main->ui()->cmdRemove->isEnabled());

    // "三号" up to the top, in two clicks of the up button; it stays selected.
    clickRow(3);
    QTest::mouseClick(main->ui()->cmdUp, Qt::LeftButton);
    QTest::mouseClick(main->ui()->cmdUp, Qt::LeftButton);
    EXPECT_EQ(main->model().SelectedRow, 1);
    EXPECT_FALSE(main->ui()->cmdUp->isEnabled());
    QTest::mouseClick(main->ui()->cmdUp, Qt::LeftButton);  // disabled: nothing happens

    // Remove "一号" (now row 2), answering the question with Yes.
    clickRow(2);
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(main->ui()->cmdRemove, Qt::LeftButton);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, u"确认要删除该账号吗？");
    EXPECT_EQ(list->model()->rowCount(), 2);
    // Removing the middle of three leaves 二号 at model row 1, the new last row, selected.
    EXPECT_EQ(SelectedRows(list), QList<int>{1}) << "the removed one was last: the new last";
    EXPECT_TRUE(main->ui()->cmdConnection->isEnabled()) << "it starts the ticked 二号";

    // A right click on empty space opens no menu and leaves the buttons off.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                      QPoint(5, list->viewport()->height() - 5));
    EXPECT_FALSE(main->menus().mnuPopup.isVisible());
    EXPECT_FALSE(main->ui()->cmdConnection->isEnabled());

    // Closing saves. The file read back holds the move, the removal and 二号's tick.
    EXPECT_TRUE(main->close());
    clsAccounts back(platform::FromNativePath(f.profiles));
    ASSERT_TRUE(back.ReadAccounts(u"", u"").ok);
    ASSERT_EQ(back.TotalAccounts(), 2);
    EXPECT_EQ(back.GetTitleByPosition(1), u"三号");
    EXPECT_EQ(back.GetTitleByPosition(2), u"二号");
    EXPECT_FALSE(back.GetCheckedByPosition(1));
    EXPECT_TRUE(back.GetCheckedByPosition(2));
}

// Without a notification area (Qt's offscreen platform has none) the menu's 最小化到托盘 only
// minimises: a hidden window would have no icon and no task bar entry to come back by.
TEST(ProgramTest, MinimisingToTheTrayFromTheMenuWithoutATrayKeepsTheWindowReachable) {
    // The test is void when a tray exists, so it fails at once instead.
    ASSERT_FALSE(cSysTray::Available()) << "this test needs a display without a tray";
    ProgramFolder f;
    f.Save(ThreeAccounts());
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    main->menus().mnuMinimize->trigger();
    // Gives the queued minimising time to happen before the window is checked.
    QTest::qWait(50);
    EXPECT_FALSE(main->isHidden());
    EXPECT_TRUE(main->isMinimized());
}

// The help button on a program without its help page says where the page was looked for.
TEST(ProgramTest, HelpWithoutAHelpPageSaysWhereItLooked) {
    ProgramFolder f;
    // The program is given a bin folder; the help page is looked for in share/quillona beside it,
    // and that full path must appear in the message.
    const fs::path bin = f.dir.path() / "bin";
    fs::create_directories(bin);
    AnsweringPrompt prompt;
    Program program(platform::FromNativePath(bin), prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    QTest::mouseClick(program.main()->ui()->cmdHelp, Qt::LeftButton);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(
        testing::Utf8(prompt.asked[0].text),
        testing::Utf8(u"找不到帮助文件：" +
                      platform::FromNativePath(f.dir.path() / "share" / "quillona" / "help.html")));
}

// The tool menu pops up on the window's own background, not on its controls: the list panel's
// frame and the banner keep a right click to themselves.
TEST(ProgramTest, TheToolMenuPopsUpOnTheBackgroundOnly) {
    ProgramFolder f;
    f.Save(ThreeAccounts());
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QMenu& menu = main->menus().mnuToolPopup;
    // A point of the window where `target` is the control under the mouse.
    const auto spotOf = [&](auto isTarget) -> std::optional<QPoint> {
        for (int y = 0; y < main->height(); y += 3) {
            for (int x = 0; x < main->width(); x += 3) {
                if (isTarget(main->childAt(x, y))) {
                    return QPoint(x, y);
                }
            }
        }
        return std::nullopt;
    };
    // Clicks the child under the point, or the window where there is none, in that widget's
    // coordinates. It reports whether the tool menu opened, and hides the menu for the next click.
    const auto rightClick = [&](QPoint at) {
        QWidget* under = main->childAt(at);
        QWidget* target = under != nullptr ? under : main;
        QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(main, at));
        const bool popped = menu.isVisible();
        menu.hide();
        return popped;
    };
    const auto frame = spotOf([&](QWidget* w) { return w == main->ui()->Frame1; });
    const auto banner = spotOf([&](QWidget* w) { return w == main->ui()->Picture1; });
    const auto background = spotOf(
        [](QWidget* w) { return w == nullptr || w->metaObject() == &QWidget::staticMetaObject; });
    ASSERT_TRUE(frame && banner && background);
    EXPECT_FALSE(rightClick(*frame)) << "the list panel's frame";
    EXPECT_FALSE(rightClick(*banner)) << "the banner";
    EXPECT_TRUE(rightClick(*background)) << "the window's background";
    EXPECT_FALSE(main->menus().mnuPopup.isVisible());
}

TEST(ProgramTest, TheOptionButtonSlidesThePanelsAndBack) {
    ProgramFolder f;
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    QTest::mouseClick(main->ui()->cmdOption, Qt::LeftButton);
    // The button is off while the panels slide and comes back on at the end, which the wait relies
    // on.
    EXPECT_FALSE(main->ui()->cmdOption->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->ui()->cmdOption->isEnabled(); }, 5000));
    // The panels slid by the whole width of their host; the list panel is out of view.
    const int width = main->ui()->panelHost->width();
    EXPECT_EQ(main->ui()->Frame1->x(), -width);
    EXPECT_FALSE(main->ui()->Frame1->isVisible());
    // After the slide, the second panel fills the host exactly.
    EXPECT_EQ(main->ui()->Frame2->geometry(), QRect(0, 0, width, main->ui()->panelHost->height()));
    EXPECT_TRUE(main->ui()->Frame2->isVisible());
    EXPECT_EQ(main->ui()->cmdAdvanced->text(), QStringLiteral("工具(&T)"));
    QTest::mouseClick(main->ui()->cmdOption, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->ui()->cmdOption->isEnabled(); }, 5000));
    // The second click slides back: the list panel returns to x 0 and the option caption to its
    // first text.
    EXPECT_EQ(main->ui()->Frame1->x(), 0);
    EXPECT_TRUE(main->ui()->Frame1->isVisible());
    EXPECT_FALSE(main->ui()->Frame2->isVisible());
    EXPECT_EQ(main->ui()->cmdOption->text(), QStringLiteral("选项(&O) >>"));
}

}  // namespace
}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// The find box and file drops on the main window, on Qt's offscreen platform: Ctrl+F, typing,
// Enter, F3 and Shift+F3 reach the model and the list shows (and scrolls to) the row it picks;
// files dropped on the window come in as accounts and the window tells what it did.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <filesystem>

#include "app/basMainService.h"
#include "support/text.h"
#include "ui/Program.h"
#include "ui/ui_support.h"
#include "ui_frmFind.h"
#include "ui_frmMain.h"

namespace quillona::ui {
namespace {

using testing::AnsweringPrompt;
using testing::ProgramFolder;

// 200 accounts "server N" at "host-N.example".
std::vector<ProgramFolder::Account> ManyAccounts() {
    std::vector<ProgramFolder::Account> accounts;
    for (int i = 1; i <= 200; ++i) {
        const std::u16string n = basMainService::NumberText(i);
        accounts.push_back({u"server " + n, u"host-" + n + u".example"});
    }
    return accounts;
}

// The row the list shows selected (from 1), 0 for none.
int ShownRow(QTreeView* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.front().row() + 1;
}

bool InView(QTreeView* list, int row) {
    const QRect rect = list->visualRect(list->model()->index(row - 1, 0));
    return rect.isValid() && list->viewport()->rect().contains(rect.center());
}

TEST(FindDropUiTest, CtrlFOpensTheFindBoxWhoseKeysSelectAndScrollToRows) {
    ProgramFolder f;
    f.Save(ManyAccounts());
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    QTreeView* list = main->ui()->lvAccounts;
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
    frmFind* box = main->findBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("查找账号"));
    EXPECT_FALSE(box->ui()->cmdFindNext->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));

    // Typing: each keystroke selects the first match from the selected row on.
    QTest::keyClicks(box->ui()->txtFind, QStringLiteral("HOST-15"));
    EXPECT_EQ(ShownRow(list), 15);
    QTest::keyClicks(box->ui()->txtFind, QStringLiteral("0"));
    EXPECT_EQ(main->model().SelectedRow, 150);
    EXPECT_EQ(ShownRow(list), 150);
    EXPECT_TRUE(InView(list, 150)) << "the row is scrolled into view";
    EXPECT_TRUE(main->ui()->cmdModify->isEnabled()) << "selected as a click selects";
    EXPECT_TRUE(main->ui()->cmdConnection->isEnabled());
    EXPECT_TRUE(box->ui()->cmdFindNext->isEnabled());

    // "host-19" is in rows 19 and 190 to 199.
    box->ui()->txtFind->selectAll();
    QTest::keyClicks(box->ui()->txtFind, QStringLiteral("host-19"));
    EXPECT_EQ(ShownRow(list), 190);
    QTest::keyClick(box->ui()->txtFind, Qt::Key_Return);
    EXPECT_EQ(ShownRow(list), 191);
    QTest::keyClick(box->ui()->txtFind, Qt::Key_F3);
    EXPECT_EQ(ShownRow(list), 192);
    QTest::keyClick(box->ui()->txtFind, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(box->ui()->txtFind, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(ShownRow(list), 190);
    QTest::mouseClick(box->ui()->cmdFindPrevious, Qt::LeftButton);
    EXPECT_EQ(ShownRow(list), 19);
    QTest::mouseClick(box->ui()->cmdFindPrevious, Qt::LeftButton);
    EXPECT_EQ(ShownRow(list), 199) << "round the top to the bottom";
    EXPECT_TRUE(InView(list, 199));
    EXPECT_TRUE(prompt.asked.empty());

    // F3 in the main window goes on with the box's text.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(list, Qt::Key_F3);
    EXPECT_EQ(ShownRow(list), 19);
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));

    // A text nothing holds: the status while typing, the message on Enter.
    box->ui()->txtFind->selectAll();
    QTest::keyClicks(box->ui()->txtFind, QStringLiteral("nowhere"));
    EXPECT_EQ(box->ui()->lblStatus->text(), QStringLiteral("找不到：nowhere"));
    EXPECT_EQ(ShownRow(list), 19);
    QTest::keyClick(box->ui()->txtFind, Qt::Key_Return);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, u"找不到：nowhere");

    // Closed and opened again, the box keeps its text, selected for typing over.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    main->OpenFind();
    EXPECT_EQ(main->findBox(), box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->ui()->txtFind->selectedText(), QStringLiteral("nowhere"));

    // The window going into the tray takes the box with it.
    main->MinimizeToTray();
    EXPECT_FALSE(box->isVisible());
}

TEST(FindDropUiTest, DroppedFilesBecomeAccountsAndTheWindowTellsWhatItDid) {
    ProgramFolder f;
    f.Save({{u"one", u"10.0.0.1"}});
    const std::filesystem::path files = f.dir.path() / "drop";
    std::filesystem::create_directories(files);
    testing::WriteBytes(files / "lab.rdp", "full address:s:10.0.0.2\r\n");
    testing::WriteBytes(files / "list.csv", "title,address\nweb,10.0.0.3\n");
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    QTreeView* list = main->ui()->lvAccounts;
    const auto url = [&](const char* name) {
        return QUrl::fromLocalFile(QString::fromStdString((files / name).string()));
    };

    QMimeData text;
    text.setText(QStringLiteral("10.0.0.9"));
    QDragEnterEvent plain(QPoint(50, 150), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main, &plain);
    EXPECT_FALSE(plain.isAccepted()) << "only files are taken";

    QMimeData data;
    data.setUrls({url("lab.rdp"), url("list.csv"), url("gone.rdp")});
    QDragEnterEvent enter(QPoint(50, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.asked.empty(); }, 5000));

    ASSERT_EQ(prompt.asked.size(), 1u);
    const std::u16string gone = platform::FromNativePath(files / "gone.rdp");
    EXPECT_EQ(
        prompt.asked[0].text.rfind(u"已导入 2 个账号。\n未导入：\n" + gone + u"：无法读取：", 0),
        0u)
        << testing::Utf8(prompt.asked[0].text);
    EXPECT_EQ(prompt.asked[0].icon, PromptIcon::kWarning);
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_TRUE(list->visualRect(list->model()->index(2, 0)).isValid())
        << "the view shows the new rows";
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("lab"));
    EXPECT_EQ(list->model()->index(2, 1).data().toString(), QStringLiteral("10.0.0.3"));

    clsAccounts saved(platform::FromNativePath(f.profiles));
    ASSERT_TRUE(saved.ReadAccounts(u"", u"").ok);
    EXPECT_EQ(saved.TotalAccounts(), 3) << "saved by the drop itself";
}

}  // namespace
}  // namespace quillona::ui

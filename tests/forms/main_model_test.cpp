// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's rules, moment by moment: button and menu states, the selection, moves,
// removal, the panel slide, the tray and the close sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/Installation.h"
#include "app/basMainService.h"
#include "forms/frmEncryptionModel.h"
#include "forms/frmMainModel.h"
#include "forms/frmNewAccountsModel.h"
#include "launch/clsCryptData.h"
#include "launch/launch_support.h"
#include "store/LiveAccounts.h"
#include "support/answering_prompt.h"
#include "support/host.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

namespace fs = std::filesystem;
using testing::AccountSpec;
using testing::AddAccount;
using testing::AnsweringPrompt;

// The states a moment leaves: connect, modify and remove, up, down, and the menu's two moves.
struct States {
    // modifyRemove holds cmdModify and cmdRemove together; each case also checks separately that
    // the two agree.
    bool connection, modifyRemove, up, down, mnuUp, mnuDown;
    bool operator==(const States&) const = default;
};

// Lets gtest print a States field by field when a comparison fails.
std::ostream& operator<<(std::ostream& out, const States& s) {
    return out << "connection " << s.connection << ", modify/remove " << s.modifyRemove << ", up "
               << s.up << ", down " << s.down << ", menu up " << s.mnuUp << ", menu down "
               << s.mnuDown;
}

// Members are constructed in declaration order. host_ takes references to p_.accounts, prompt_,
// later_, processes_ and clock_, and model_ takes host_, so those members must stay above them.
class MainModelTest : public ::testing::Test {
  protected:
    // n accounts titled "a1".."an"; those listed in `checked` are ticked.
    void Fill(int n, std::vector<int> checked = {}) {
        for (int i = 1; i <= n; ++i) {
            AccountSpec a;
            a.title = u"a" + basMainService::NumberText(i);
            a.address = u"10.0.0." + basMainService::NumberText(i);
            AddAccount(p_.accounts, a);
        }
        // Ticks are set by position only after all accounts exist. The form is then loaded and the
        // list rebuilt, the order every test here follows.
        for (const int c : checked) {
            p_.accounts.UpdateChecked(static_cast<std::int16_t>(c), true);
        }
        model_.Form_Load();
        model_.RefreshAccounts();
    }

    // The fixture model's current States, in the order the fields are declared.
    States Now() const {
        return {model_.cmdConnection.Enabled,  model_.cmdModify.Enabled && model_.cmdRemove.Enabled,
                model_.cmdUp.Enabled,          model_.cmdDown.Enabled,
                model_.menu.mnuUpMove.Enabled, model_.menu.mnuDownMove.Enabled};
    }

    // Each title is followed by a space, so four accounts read a1 a2 a3 a4 with a trailing space.
    std::u16string Titles() const {
        std::u16string titles;
        for (std::int16_t p = 1; p <= p_.accounts.TotalAccounts(); ++p) {
            titles += p_.accounts.GetTitleByPosition(p) + u" ";
        }
        return titles;
    }

    testing::Profile p_;
    AnsweringPrompt prompt_;
    testing::QueuedWork later_;
    testing::FixedClock clock_;
    testing::StandInProcesses processes_;
    LaunchHost host_{p_.accounts, prompt_, later_, processes_, clock_};
    frmMainModel model_{host_};
};

// Each case starts from a fresh load and rebuild, then one act. After a rebuild row 1 is selected
// and connect follows the ticks. A mouse release over a row, or a keyboard selection, turns
// connect on even without a tick. A press or release over empty space (row 0) clears the selection
// and turns everything off. Up and down depend on whether the selected row is first or last.
TEST_F(MainModelTest, ButtonStatesMomentByMoment) {
    struct Case {
        const char* moment;
        int accounts;
        std::vector<int> checked;
        std::function<void(frmMainModel&)> act;
        States expected;
    };
    const Case cases[] = {
        {"load, empty store",
         0,
         {},
         [](frmMainModel&) {},
         {false, false, false, false, false, false}},
        {"rebuild, nothing checked: row 1 selected",
         3,
         {},
         [](frmMainModel&) {},
         {false, true, false, true, false, true}},
        {"rebuild, one checked: row 1 selected",
         3,
         {3},
         [](frmMainModel&) {},
         {true, true, false, true, false, true}},
        {"release over row 1",
         3,
         {},
         [](frmMainModel& m) { m.lvAccounts_MouseUp(1, MouseButton::kLeft); },
         {true, true, false, true, false, true}},
        {"release over row 2",
         3,
         {},
         [](frmMainModel& m) { m.lvAccounts_MouseUp(2, MouseButton::kLeft); },
         {true, true, true, true, true, true}},
        {"release over the last row",
         3,
         {},
         [](frmMainModel& m) { m.lvAccounts_MouseUp(3, MouseButton::kLeft); },
         {true, true, true, false, true, false}},
        {"release over the only row",
         1,
         {},
         [](frmMainModel& m) { m.lvAccounts_MouseUp(1, MouseButton::kLeft); },
         {true, true, false, false, false, false}},
        {"press over empty space",
         3,
         {1},
         [](frmMainModel& m) {
             // Row 2 is picked first so that the press over row 0 has a selection to clear; the
             // tick on row 1 does not keep connect on.
             m.lvAccounts_MouseUp(2, MouseButton::kLeft);
             m.lvAccounts_MouseDown(0, MouseButton::kLeft);
         },
         {false, false, false, false, false, false}},
        {"release over empty space clears the selection and connect with it",
         3,
         {},
         [](frmMainModel& m) {
             // The release over row 0 clears what the release over row 2 selected, just as a press
             // there does.
             m.lvAccounts_MouseUp(2, MouseButton::kLeft);
             m.lvAccounts_MouseUp(0, MouseButton::kLeft);
         },
         {false, false, false, false, false, false}},
        {"the keyboard moves the selection",
         3,
         {},
         [](frmMainModel& m) {
             // SelectionChanged is the keyboard path. Moving from row 2 to row 3, the last row,
             // turns down off.
             m.lvAccounts_MouseUp(2, MouseButton::kLeft);
             m.lvAccounts_SelectionChanged(3);
         },
         {true, true, true, false, true, false}},
        {"a tick turns connect on and selects the ticked row",
         3,
         {},
         [](frmMainModel& m) {
             // Ticking row 1 selects it, so up goes off, down goes on and connect is on.
             m.lvAccounts_MouseUp(2, MouseButton::kLeft);
             m.lvAccounts_ItemCheck(1, true);
         },
         {true, true, false, true, false, true}},
        {"the last tick taken off",
         3,
         {2},
         [](frmMainModel& m) { m.lvAccounts_ItemCheck(2, false); },
         {false, true, true, true, true, true}},
        {"the slide out",
         3,
         {1},
         [](frmMainModel& m) {
             // cmdOption_Click starts the slide and SlideStep runs it to the end. With the panel
             // out, connect is off even though row 1 is ticked, while the selection buttons still
             // follow row 1.
             m.cmdOption_Click();
             while (m.SlideStep()) {
             }
         },
         {false, true, false, true, false, true}},
        {"the slide back",
         3,
         {},
         [](frmMainModel& m) {
             // Out and back again: with row 1 selected, connect comes back on although nothing is
             // ticked.
             for (int i = 0; i < 2; ++i) {
                 m.cmdOption_Click();
                 while (m.SlideStep()) {
                 }
             }
         },
         {true, true, false, true, false, true}},
        {"the slide back without a selected row",
         3,
         {},
         [](frmMainModel& m) {
             // Without a selected row, the slide back leaves every button off.
             m.lvAccounts_MouseDown(0, MouseButton::kLeft);
             for (int i = 0; i < 2; ++i) {
                 m.cmdOption_Click();
                 while (m.SlideStep()) {
                 }
             }
         },
         {false, false, false, false, false, false}},
        {"a rebuild asked to keep row 2",
         3,
         {},
         [](frmMainModel& m) { m.RefreshAccounts(2); },
         {false, true, true, true, true, true}},
        {"a rebuild asked for a row that is gone",
         3,
         {},
         [](frmMainModel& m) { m.RefreshAccounts(4); },
         {false, false, false, false, false, false}},
    };
    // Each case builds its own profile, prompt, host and model, so no case sees another's
    // accounts; only later_ and processes_ are shared.
    for (const Case& c : cases) {
        testing::Profile p;
        AnsweringPrompt prompt;
        LaunchHost host(p.accounts, prompt, later_, processes_, clock_);
        frmMainModel m(host);
        for (int i = 1; i <= c.accounts; ++i) {
            AccountSpec a;
            a.title = u"a";
            a.address = u"h";
            AddAccount(p.accounts, a);
        }
        for (const int r : c.checked) {
            p.accounts.UpdateChecked(static_cast<std::int16_t>(r), true);
        }
        m.Form_Load();
        m.RefreshAccounts();
        c.act(m);
        const States now{m.cmdConnection.Enabled,  m.cmdModify.Enabled && m.cmdRemove.Enabled,
                         m.cmdUp.Enabled,          m.cmdDown.Enabled,
                         m.menu.mnuUpMove.Enabled, m.menu.mnuDownMove.Enabled};
        EXPECT_EQ(now, c.expected) << c.moment;
        // States holds only the conjunction of the two buttons, so this line catches one being on
        // while the other is off.
        EXPECT_EQ(m.cmdModify.Enabled, m.cmdRemove.Enabled) << c.moment;
    }
}

// Moves keep the moved account selected. a2 goes up to row 1; then a3, picked by keyboard at row
// 3, goes down to row 4 and back up to row 3. A move past either end changes nothing.
TEST_F(MainModelTest, MovesFromTheButtonsAndTheMenuKeepTheMovedAccountSelected) {
    Fill(4);
    model_.lvAccounts_MouseUp(2, MouseButton::kLeft);
    model_.cmdUp_Click();
    EXPECT_EQ(Titles(), u"a2 a1 a3 a4 ");
    EXPECT_EQ(model_.SelectedRow, 1);
    // The rebuild sets connect by the ticks (none here); the rest follows the moved row.
    EXPECT_EQ(Now(), (States{false, true, false, true, false, true}));

    model_.cmdUp_Click();  // already first: nothing moves
    EXPECT_EQ(Titles(), u"a2 a1 a3 a4 ");

    model_.lvAccounts_SelectionChanged(3);  // by keyboard
    model_.mnuDownMove_Click();
    EXPECT_EQ(Titles(), u"a2 a1 a4 a3 ");
    EXPECT_EQ(model_.SelectedRow, 4);
    EXPECT_EQ(Now(), (States{false, true, true, false, true, false}));

    model_.cmdDown_Click();  // already last: nothing moves
    model_.mnuDownMove_Click();
    EXPECT_EQ(Titles(), u"a2 a1 a4 a3 ");

    model_.mnuUpMove_Click();
    EXPECT_EQ(Titles(), u"a2 a1 a3 a4 ");
    EXPECT_EQ(model_.SelectedRow, 3);

    // Without a selection (a press on empty space cleared it) the moves and the removal do
    // nothing.
    model_.lvAccounts_MouseDown(0, MouseButton::kLeft);
    model_.cmdUp_Click();
    model_.cmdDown_Click();
    model_.cmdRemove_Click();
    EXPECT_EQ(Titles(), u"a2 a1 a3 a4 ");
    // asked is empty: the removal without a selection did not even ask for confirmation.
    EXPECT_TRUE(prompt_.asked.empty());
}

// The account's .rdp file in the profile folder is named after its title, a2.rdp here. Answering
// no keeps both the account and the file; answering yes, through the menu's removal, removes both.
TEST_F(MainModelTest, RemoveAsksFirstAndRemovesTheSelectedAccountWithItsFile) {
    Fill(3);
    testing::WriteBytes(p_.profiles / "a2.rdp", "x");
    model_.lvAccounts_MouseUp(2, MouseButton::kLeft);

    prompt_.answers = {PromptAnswer::kNo};
    model_.cmdRemove_Click();
    EXPECT_EQ(Titles(), u"a1 a2 a3 ");
    EXPECT_TRUE(fs::exists(p_.profiles / "a2.rdp"));
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text, u"确认要删除该账号吗？");
    EXPECT_EQ(prompt_.asked[0].title, u"确认删除");
    EXPECT_EQ(prompt_.asked[0].icon, PromptIcon::kQuestion);

    prompt_.answers = {PromptAnswer::kYes};
    model_.mnuRemove_Click();
    EXPECT_EQ(Titles(), u"a1 a3 ");
    EXPECT_FALSE(fs::exists(p_.profiles / "a2.rdp"));
    EXPECT_EQ(prompt_.asked.size(), 2u);

    // Without a selected row there is nothing to act on: account 1 is not taken instead.
    model_.lvAccounts_MouseDown(0, MouseButton::kLeft);
    model_.cmdRemove_Click();
    EXPECT_EQ(Titles(), u"a1 a3 ");
    EXPECT_EQ(prompt_.asked.size(), 2u) << "nothing to confirm";
}

// Connect starts the selected account, so it is never on without a selected row: each rebuild
// selects the row the event leaves the user on, and where there is none, connect is off.
TEST_F(MainModelTest, AfterEveryRebuildARowIsSelectedOrConnectIsOff) {
    struct Case {
        const char* event;
        int accounts;
        std::vector<int> checked;
        std::function<void(frmMainModel&, clsAccounts&, Prompt&, const Clock&)> act;
        const char16_t* selected;  // the selected account's title; nullptr: no row selected
        bool connection;
    };
    using Act = std::function<void(frmMainModel&, clsAccounts&, Prompt&, const Clock&)>;
    // An act that does nothing, for the start-up cases.
    const Act nothing = [](frmMainModel&, clsAccounts&, Prompt&, const Clock&) {};
    // Builds an act that selects the given row with a mouse release and then removes it.
    const auto removeRow = [](std::int16_t row) -> Act {
        return [row](frmMainModel& m, clsAccounts&, Prompt&, const Clock&) {
            m.lvAccounts_MouseUp(row, MouseButton::kLeft);
            m.cmdRemove_Click();
        };
    };
    // After a removal, the row that takes the removed one's place is selected, or the previous row
    // when the last was removed. Removing a1 selects a2, removing a2 selects a3, removing a3
    // selects a2, and removing the only account leaves nothing selected.
    const Case cases[] = {
        {"start-up with a ticked account", 3, {2}, nothing, u"a1", true},
        {"start-up without a ticked account", 3, {}, nothing, u"a1", false},
        {"start-up with an empty list", 0, {}, nothing, nullptr, false},
        {"a tick on row 3 after picking row 1",
         3,
         {},
         [](frmMainModel& m, clsAccounts&, Prompt&, const Clock&) {
             m.lvAccounts_MouseUp(1, MouseButton::kLeft);
             m.lvAccounts_ItemCheck(3, true);
         },
         u"a3",
         true},
        {"the last tick taken off",
         3,
         {3},
         [](frmMainModel& m, clsAccounts&, Prompt&, const Clock&) {
             m.lvAccounts_ItemCheck(3, false);
         },
         u"a3",
         false},
        {"remove the first", 3, {1, 2, 3}, removeRow(1), u"a2", true},
        {"remove the middle", 3, {1, 2, 3}, removeRow(2), u"a3", true},
        {"remove the last", 3, {1, 2, 3}, removeRow(3), u"a2", true},
        {"remove the only", 1, {1}, removeRow(1), nullptr, false},
        {"the selection cleared (Ctrl+click)",
         3,
         {1, 2, 3},
         [](frmMainModel& m, clsAccounts&, Prompt&, const Clock&) {
             m.lvAccounts_SelectionChanged(0);
         },
         nullptr,
         false},
        {"edit row 2",
         3,
         {1},
         [](frmMainModel& m, clsAccounts& store, Prompt& prompt, const Clock& clock) {
             m.lvAccounts_MouseUp(2, MouseButton::kLeft);
             frmNewAccountsModel editor(store);
             editor.Form_Load();
             editor.FillFromAccount(m.SelectedRow);
             editor.txtTitle.Text = u"edited";
             ASSERT_TRUE(editor.cmdOK_Click(prompt, clock));
             // RowAfterEditor(2, SavedPosition) gives the row the rebuild should keep. The
             // optional is dereferenced because this edit was saved, which makes RowAfterEditor
             // return a row.
             m.RefreshAccounts(*RowAfterEditor(2, editor.SavedPosition));
         },
         u"edited",
         true},
        {"move row 2 down",
         3,
         {1},
         [](frmMainModel& m, clsAccounts&, Prompt&, const Clock&) {
             m.lvAccounts_MouseUp(2, MouseButton::kLeft);
             m.cmdDown_Click();
         },
         u"a2",
         true},
        {"move row 2 up from the menu",
         3,
         {1},
         [](frmMainModel& m, clsAccounts&, Prompt&, const Clock&) {
             m.lvAccounts_MouseUp(2, MouseButton::kLeft);
             m.mnuUpMove_Click();
         },
         u"a2",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        testing::Profile p;
        AnsweringPrompt prompt;
        // Yes answers the removal's confirmation.
        prompt.answers = {PromptAnswer::kYes};
        LaunchHost host(p.accounts, prompt, later_, processes_, clock_);
        frmMainModel m(host);
        for (int i = 1; i <= c.accounts; ++i) {
            AccountSpec a;
            a.title = u"a" + basMainService::NumberText(i);
            a.address = u"10.0.0." + basMainService::NumberText(i);
            AddAccount(p.accounts, a);
        }
        for (const int r : c.checked) {
            p.accounts.UpdateChecked(static_cast<std::int16_t>(r), true);
        }
        m.Form_Load();
        m.RefreshAccounts();  // start-up
        c.act(m, p.accounts, prompt, clock_);
        // A null selected in the case means no row should be selected, which the model shows as
        // SelectedRow 0.
        if (c.selected == nullptr) {
            EXPECT_EQ(m.SelectedRow, 0);
        } else {
            ASSERT_GE(m.SelectedRow, 1);
            ASSERT_LE(m.SelectedRow, p.accounts.TotalAccounts());
            EXPECT_EQ(testing::Utf8(p.accounts.GetTitleByPosition(m.SelectedRow)),
                      testing::Utf8(c.selected));
        }
        EXPECT_EQ(m.cmdConnection.Enabled, c.connection);
        // The selection buttons follow the selected row.
        EXPECT_EQ(m.cmdModify.Enabled, m.SelectedRow != 0);
        EXPECT_EQ(m.cmdRemove.Enabled, m.SelectedRow != 0);
    }
}

// Before the slide, cmdAdvanced opens the advanced dialog; after it, the encryption window. During
// the slide cmdOption is disabled and a second click returns kNone. steps starts at 1 and grows
// with each true SlideStep, so 31 means thirty true returns before the final false one. Each way
// both frames move 6200: Frame1Left from 120 to -6080, and Frame2Left from 6200 to 0.
TEST_F(MainModelTest, TheSlideTakes31StepsEachWayAndSwapsTheCaptions) {
    Fill(1, {1});
    EXPECT_EQ(model_.cmdAdvanced_Click(), MainCommand::kOpenAdvanced);
    ASSERT_EQ(model_.cmdOption_Click(), MainCommand::kStartSlide);
    EXPECT_FALSE(model_.cmdOption.Enabled);
    EXPECT_EQ(model_.cmdOption.Caption, u"选项(&O) <<");
    EXPECT_EQ(model_.cmdAdvanced.Caption, u"工具(&T)");
    EXPECT_EQ(model_.cmdOption_Click(), MainCommand::kNone) << "no second slide meanwhile";
    int steps = 1;
    while (model_.SlideStep()) {
        ++steps;
        EXPECT_FALSE(model_.cmdOption.Enabled);
    }
    EXPECT_EQ(steps, 31);
    EXPECT_EQ(model_.Frame1Left, -6080);
    EXPECT_EQ(model_.Frame2Left, 0);
    EXPECT_TRUE(model_.cmdOption.Enabled);
    EXPECT_EQ(model_.cmdAdvanced_Click(), MainCommand::kOpenEncryption);

    model_.cmdOption_Click();
    steps = 1;
    while (model_.SlideStep()) {
        ++steps;
    }
    EXPECT_EQ(steps, 31);
    EXPECT_EQ(model_.Frame1Left, 120);
    EXPECT_EQ(model_.Frame2Left, 6200);
    EXPECT_EQ(model_.cmdOption.Caption, u"选项(&O) >>");
    EXPECT_EQ(model_.cmdAdvanced.Caption, u"高级(&B)");
    EXPECT_TRUE(model_.cmdConnection.Enabled);
}

// The window and the tray use the same tool menu with opposite entries. From the window, minimize
// and exit are on and maximize is off. From the tray, minimize and exit are off and maximize is
// on. A left press on the tray icon restores the window, and a middle press does nothing.
TEST_F(MainModelTest, TheToolMenuFromTheWindowAndFromTheTray) {
    Fill(1);
    EXPECT_EQ(model_.Form_MouseDown(MouseButton::kLeft), MainCommand::kNone);
    EXPECT_EQ(model_.Form_MouseDown(MouseButton::kRight), MainCommand::kPopupToolMenu);
    EXPECT_TRUE(model_.menu.mnuMinimize.Enabled);
    EXPECT_FALSE(model_.menu.mnuMaximize.Enabled);
    EXPECT_TRUE(model_.menu.mnuExit.Enabled);

    EXPECT_EQ(model_.stMinSysTray_MouseDown(MouseButton::kRight), MainCommand::kPopupToolMenu);
    EXPECT_FALSE(model_.menu.mnuMinimize.Enabled);
    EXPECT_TRUE(model_.menu.mnuMaximize.Enabled);
    EXPECT_FALSE(model_.menu.mnuExit.Enabled);
    EXPECT_EQ(model_.stMinSysTray_MouseDown(MouseButton::kLeft), MainCommand::kRestore);
    EXPECT_EQ(model_.stMinSysTray_MouseDown(MouseButton::kMiddle), MainCommand::kNone);
    // A dialog of the window is up: no second one through the tray's menu, but the icon still
    // brings the window back.
    for (const MainDialog open : {MainDialog::kEncryption, MainDialog::kEditor}) {
        EXPECT_EQ(model_.stMinSysTray_MouseDown(MouseButton::kRight, open), MainCommand::kNone);
        EXPECT_EQ(model_.stMinSysTray_MouseDown(MouseButton::kLeft, open), MainCommand::kRestore);
    }

    // Hiding into the tray: only with the setting on, and only where the tray can show it.
    EXPECT_FALSE(model_.HidesToTray(true));
    p_.accounts.Settings().IsMinSysTray = true;
    EXPECT_TRUE(model_.HidesToTray(true));
    EXPECT_FALSE(model_.HidesToTray(false));
}

// The tray's "最近连接": only over the tray; newest first by the last-use dates, with each
// type's icon; an account started from it comes first next time, even one the list moved
// meanwhile. "查找账号…" brings the window back with the find box.
TEST_F(MainModelTest, TheTraysRecentAccountsFollowTheLastUseDates) {
    // The dates are in the store's last-use format. Sorted by them, the order is new (2020),
    // middle (2010), old (2001), while the list order is old, new, middle.
    const struct {
        const char16_t* title;
        const char16_t* date;
        std::int16_t types;
    } accounts[] = {
        {u"old", u"2001/1/1/1:1", kTypeRemoteDesktop},
        {u"new", u"2020/5/6/7:8", kTypeWeb},
        {u"middle", u"2010/1/1/0:0", kTypeRemoteDesktop},
    };
    for (const auto& a : accounts) {
        AccountSpec spec;
        spec.title = a.title;
        spec.address = u"example.com";
        spec.types = a.types;
        const auto at = AddAccount(p_.accounts, spec);
        p_.accounts.UpdateLastLoginDate(at, a.date);
    }
    model_.Form_Load();
    model_.RefreshAccounts();
    const auto shown = [this] {
        std::u16string titles;
        for (const RecentItem& item : model_.menu.RecentItems) {
            titles += item.Caption + u" ";
        }
        return titles;
    };

    // A right press on the window opens the tool menu without the recent entries; only the tray's
    // menu shows them.
    EXPECT_EQ(model_.Form_MouseDown(MouseButton::kRight), MainCommand::kPopupToolMenu);
    EXPECT_FALSE(model_.menu.RecentShown);
    EXPECT_EQ(model_.stMinSysTray_MouseDown(MouseButton::kRight), MainCommand::kPopupToolMenu);
    EXPECT_TRUE(model_.menu.RecentShown);
    EXPECT_EQ(model_.menu.mnuRecent.Caption, u"最近连接");
    EXPECT_EQ(model_.menu.mnuFindAccount.Caption, u"查找账号…");
    EXPECT_EQ(shown(), u"new middle old ");
    // The web account's icon comes from SmallIcon with its type and flag 0.
    EXPECT_EQ(model_.menu.RecentItems[0].icon, SmallIcon(kTypeWeb, 0));
    EXPECT_EQ(model_.menu.RecentItems[1].icon, SmallIcon(kTypeRemoteDesktop, 0));

    // "old" moves to the top of the list while the menu is up; it is still the one started.
    model_.lvAccounts_MouseDown(1, MouseButton::kLeft);
    model_.lvAccounts_MouseUp(1, MouseButton::kLeft);
    model_.cmdDown_Click();
    ASSERT_EQ(p_.accounts.GetTitleByPosition(2), u"old");
    // Items are numbered from 0, so item 2, the third, is old. Clicking it starts old.rdp and
    // stamps position 2 with the fixed clock's stamp. There is no item 3.
    ASSERT_TRUE(model_.mnuRecent_Click(2));
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_TRUE(testing::Names(processes_.starts[0], u"old.rdp"));
    EXPECT_EQ(p_.accounts.GetLastLoginDateByPosition(2), testing::kFixedStamp);
    EXPECT_FALSE(model_.mnuRecent_Click(3)) << "no such item";

    model_.stMinSysTray_MouseDown(MouseButton::kRight);
    // With its new stamp, old now sorts first.
    EXPECT_EQ(shown(), u"old new middle ");
    EXPECT_EQ(model_.mnuFindAccount_Click(), MainCommand::kRestoreAndFind);

    // Ten at most.
    for (int i = 0; i < 9; ++i) {
        AccountSpec spec;
        spec.title = u"more";
        spec.address = u"10.0.0.9";
        AddAccount(p_.accounts, spec);
    }
    model_.RefreshAccounts();
    model_.stMinSysTray_MouseDown(MouseButton::kRight);
    // Nine more accounts make twelve. The menu holds kRecentCount items, with old, the newest,
    // still first.
    EXPECT_EQ(model_.menu.RecentItems.size(), kRecentCount);
    EXPECT_EQ(model_.menu.RecentItems[0].Caption, u"old");
}

// The account menu opens only on a right release over a row: not over empty space and not for the
// left button. mnuSaveRDP's enabled state follows IsSaveRdpFile once RefreshForm reads the
// settings again.
TEST_F(MainModelTest, TheAccountMenuOpensOverARowOnlyAndSavingRdpFilesFollowsTheSetting) {
    Fill(2);
    EXPECT_EQ(model_.lvAccounts_MouseUp(0, MouseButton::kRight), MainCommand::kNone);
    EXPECT_EQ(model_.lvAccounts_MouseUp(2, MouseButton::kLeft), MainCommand::kNone);
    EXPECT_EQ(model_.lvAccounts_MouseUp(2, MouseButton::kRight), MainCommand::kPopupAccountMenu);

    EXPECT_FALSE(model_.menu.mnuSaveRDP.Enabled);
    p_.accounts.Settings().IsSaveRdpFile = true;
    model_.RefreshForm();
    EXPECT_TRUE(model_.menu.mnuSaveRDP.Enabled);
    model_.mnuSaveRDP_Click();
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text, u"不能保存RDP文件，如要保存RDP文件请在高级中进行相关设置!");
    EXPECT_EQ(prompt_.asked[0].title, u"提示");

    testing::WriteBytes(p_.profiles / "a2.rdp", "x");
    // Row 2 is still selected from the release above. The first removal of a2.rdp is answered no
    // and keeps the file; the second, answered yes, deletes it, and the account stays.
    prompt_.answers = {PromptAnswer::kNo, PromptAnswer::kYes};
    model_.mnuDelRDP_Click();
    EXPECT_TRUE(fs::exists(p_.profiles / "a2.rdp"));
    model_.mnuDelRDP_Click();
    EXPECT_FALSE(fs::exists(p_.profiles / "a2.rdp"));
    EXPECT_EQ(prompt_.asked.back().text, u"确认要删除该RDP文件吗？");
    EXPECT_EQ(Titles(), u"a1 a2 ") << "the account stays";
}

// With no selection, a double click does nothing. With row 2 selected and the profile's settings,
// it starts the account, stamps its last-use date and returns kNone. With IsDblClkRun off, it asks
// for the properties dialog instead and starts nothing.
TEST_F(MainModelTest, DoubleClickStartsOrOpensTheProperties) {
    Fill(2);
    model_.lvAccounts_SelectionChanged(0);
    EXPECT_EQ(model_.lvAccounts_DblClick(), MainCommand::kNone);  // no row selected
    EXPECT_TRUE(processes_.starts.empty());
    model_.lvAccounts_MouseUp(2, MouseButton::kLeft);
    EXPECT_EQ(model_.lvAccounts_DblClick(), MainCommand::kNone);
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_EQ(p_.accounts.GetLastLoginDateByPosition(2), testing::kFixedStamp);

    p_.accounts.Settings().IsDblClkRun = false;
    EXPECT_EQ(model_.lvAccounts_DblClick(), MainCommand::kOpenProperties);
    EXPECT_EQ(processes_.starts.size(), 1u);

    // Without a selection, modify shows the error message and returns kNone, and connect starts
    // nothing.
    model_.lvAccounts_SelectionChanged(0);
    EXPECT_EQ(model_.cmdModify_Click(), MainCommand::kNone);
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text, u"请选择一个有效的账号进行修改！");
    EXPECT_EQ(prompt_.asked[0].icon, PromptIcon::kError);
    EXPECT_FALSE(model_.cmdConnection_Click());
}

// LiveAccounts makes each change an immediate commit to Accounts.dat, so the tick is on disk right
// away and closing has nothing to ask about.
TEST_F(MainModelTest, ACommitThatFailedIsAskedAboutBeforeTheProgramEnds) {
    LiveAccounts live(p_.accounts);
    Fill(2);
    model_.lvAccounts_ItemCheck(1, true);  // committed at once
    EXPECT_TRUE(prompt_.asked.empty());
    EXPECT_TRUE(model_.QueryClose()) << "nothing is left to save";
    EXPECT_TRUE(prompt_.asked.empty());
    clsAccounts onDisk(platform::FromNativePath(p_.profiles));
    ASSERT_TRUE(onDisk.ReadAccounts(u"", u"").ok);
    EXPECT_TRUE(onDisk.GetCheckedByPosition(1));

    // The folder is gone: the change is refused with the reason, and the close sequence asks.
    fs::remove_all(p_.profiles);
    // With the folder gone, the tick's commit fails. The prompt says so, and the in-memory list
    // goes back to what the file held.
    model_.lvAccounts_ItemCheck(2, true);
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text.rfind(u"保存账号文件失败：", 0), 0u);
    EXPECT_FALSE(p_.accounts.GetCheckedByPosition(2)) << "the list shows what the file holds";
    // The close question is answered no, which keeps the program running, and then yes through
    // mnuExit. Its text starts with the save-failure message and ends with 8 code units: a newline
    // and the seven characters of the quit question.
    prompt_.answers = {PromptAnswer::kNo, PromptAnswer::kYes};
    EXPECT_EQ(model_.cmdCancel_Click(), MainCommand::kNone);
    ASSERT_EQ(prompt_.asked.size(), 2u);
    const std::u16string& text = prompt_.asked[1].text;
    EXPECT_EQ(text.rfind(u"保存账号文件失败：", 0), 0u) << testing::Utf8(text);
    EXPECT_EQ(text.find(u"无法"), std::u16string::npos) << "the reason alone, said once";
    EXPECT_EQ(text.substr(text.size() - 8), u"\n是否仍然退出？");
    EXPECT_EQ(prompt_.asked[1].icon, PromptIcon::kError);
    EXPECT_EQ(model_.mnuExit_Click(), MainCommand::kEndProgram);
}

// Each file written adds a candidate that wins over the ones before it. The order of preference is
// bin/help.chm, bin/mstsc.chm, bin/help.html, then the installed share page. With none of them
// present, Windows falls back to mstsc.chm in the Windows folder without checking that it exists,
// and other systems get nullopt.
TEST(HelpFileTest, TheFirstCandidateThatExists) {
    testing::TempDir dir;
    const std::u16string folder = platform::FromNativePath(dir.path() / "bin");
    fs::create_directories(dir.path() / "bin");
    const auto in = [&](const char* name) {
        return platform::FromNativePath(dir.path() / "bin" / name);
    };
    const std::u16string windir = u"C:\\Windows";
    const std::u16string installed =
        platform::FromNativePath(dir.path() / "share" / "quillona" / "help.html");
    // InstalledHelpPage gives the path whether or not the file exists.
    EXPECT_EQ(InstalledHelpPage(folder), installed);
    // Nothing there: Windows takes the Windows folder's, unchecked; elsewhere there is none.
    if (platform::DefaultPathStyle() == platform::PathStyle::kWindows) {
        EXPECT_EQ(HelpFile(folder, windir), u"C:\\Windows\\mstsc.chm");
    } else {
        EXPECT_EQ(HelpFile(folder, windir), std::nullopt);
    }
    // Installed: the share folder beside bin.
    fs::create_directories(dir.path() / "share" / "quillona");
    testing::WriteBytes(dir.path() / "share" / "quillona" / "help.html", "<p>");
    EXPECT_EQ(HelpFile(folder, windir), installed);
    testing::WriteBytes(dir.path() / "bin" / "help.html", "<p>");
    EXPECT_EQ(HelpFile(folder, windir), in("help.html"));
    testing::WriteBytes(dir.path() / "bin" / "mstsc.chm", "");
    EXPECT_EQ(HelpFile(folder, windir), in("mstsc.chm"));
    testing::WriteBytes(dir.path() / "bin" / "help.chm", "");
    EXPECT_EQ(HelpFile(folder, windir), in("help.chm"));
}

// The page is share/quillona/help.html under the folder's parent. /usr/bin gives
// /usr/share/quillona/help.html, a trailing separator is ignored, /bin gives
// /share/quillona/help.html, and a Windows-style path keeps its backslashes.
TEST(HelpFileTest, TheInstalledPageIsInTheShareFolderBesideBin) {
    using platform::PathStyle;
    struct Case {
        const char16_t* folder;
        PathStyle style;
        const char16_t* page;
    } cases[] = {
        {u"/usr/bin", PathStyle::kPosix, u"/usr/share/quillona/help.html"},
        {u"/opt/q/bin/", PathStyle::kPosix, u"/opt/q/share/quillona/help.html"},
        {u"/bin", PathStyle::kPosix, u"/share/quillona/help.html"},
        {u"C:\\Q\\bin", PathStyle::kWindows, u"C:\\Q\\share\\quillona\\help.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testing::Utf8(InstalledHelpPage(c.folder, c.style)), testing::Utf8(c.page));
    }
}

// When no help file is found, POSIX shows a message naming the installed page's path and returns
// kNone, while Windows opens the Windows folder's mstsc.chm. Once bin/help.html exists, both open
// it and leave its path in HelpPath.
TEST_F(MainModelTest, HelpOpensTheFileFoundOrSaysWhereItLooked) {
    testing::TempDir dir;
    fs::create_directories(dir.path() / "bin");
    const std::u16string folder = platform::FromNativePath(dir.path() / "bin");
    if (platform::DefaultPathStyle() == platform::PathStyle::kPosix) {
        EXPECT_EQ(model_.cmdHelp_Click(folder, u""), MainCommand::kNone);
        ASSERT_EQ(prompt_.asked.size(), 1u);
        EXPECT_EQ(testing::Utf8(prompt_.asked[0].text),
                  testing::Utf8(
                      u"找不到帮助文件：" +
                      platform::FromNativePath(dir.path() / "share" / "quillona" / "help.html")));
    } else {
        EXPECT_EQ(model_.cmdHelp_Click(folder, u"C:\\Windows"), MainCommand::kOpenHelp);
        EXPECT_EQ(model_.HelpPath, u"C:\\Windows\\mstsc.chm");
        EXPECT_TRUE(prompt_.asked.empty());
    }
    testing::WriteBytes(dir.path() / "bin" / "help.html", "<p>");
    prompt_.asked.clear();
    EXPECT_EQ(model_.cmdHelp_Click(folder, u""), MainCommand::kOpenHelp);
    EXPECT_EQ(model_.HelpPath, platform::FromNativePath(dir.path() / "bin" / "help.html"));
    EXPECT_TRUE(prompt_.asked.empty());
}

// The encryption window's bare file names ("files.txt", "files.dat") go where the accounts go:
// beside a program of its own, into the user's data folder when the program is installed.
TEST(DataFolderTest, TheEncryptionWindowsFilesGoWhereProfilesIs) {
    testing::TempDir dir;
    const std::u16string program = platform::FromNativePath(dir.path() / "bin");
    const std::u16string userData = platform::FromNativePath(dir.path() / "home" / "data");
    struct Case {
        const char* layout;
        bool installed, writable;
        std::filesystem::path folder;
    } cases[] = {
        {"a copy of its own", false, true, dir.path() / "bin"},
        {"installed", true, false, dir.path() / "home" / "data" / "quillona"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // ChooseProfileFolder picks the program folder for a copy that can write beside itself,
        // and quillona under the user data folder for an installed, read-only one. The main
        // model's DataFolder hands that folder to the encryption window for files.txt and
        // files.dat.
        clsAccounts store(ChooseProfileFolder(program, false, c.installed, c.writable, userData));
        AnsweringPrompt prompt;
        testing::QueuedWork later;
        LaunchHost host(store, prompt, later);
        // main is const: DataFolder is read without changing the model.
        const frmMainModel main(host);
        clsAES aes;
        clsCryptData crypt;
        frmEncryptionModel window(store.Settings(), main.DataFolder(), aes, crypt);
        window.Form_Load();
        EXPECT_EQ(testing::Utf8(window.InputPath()),
                  testing::Utf8(platform::FromNativePath(c.folder / "files.txt")));
        EXPECT_EQ(testing::Utf8(window.OutputPath()),
                  testing::Utf8(platform::FromNativePath(c.folder / "files.dat")));
    }
}

// Types 0 to 3 with flag 0 or 1 each give their own index, and type 4 gives 5 whatever the flag
// (0, 1 or 99). Other pairs, such as 0/5, 2/-3, 7/0 and 9/15, give 0, while 7/6 gives 6.
TEST(SmallIconTest, TypeAndFlagGiveTheListIcon) {
    struct Case {
        std::int16_t types, icons;
        int index;
    } cases[] = {
        {0, 0, 10}, {0, 1, 11}, {1, 0, 13}, {1, 1, 14}, {2, 0, 1}, {2, 1, 2},
        {3, 0, 2},  {3, 1, 3},  {4, 0, 5},  {4, 1, 5},  {7, 6, 6}, {7, 0, 0},
        {0, 5, 0},  {2, -3, 0}, {9, 15, 0}, {4, 99, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmallIcon(c.types, c.icons), c.index) << c.types << "/" << c.icons;
    }
}

// RowAfterEditor picks the row a rebuild keeps. RestoreCloses tells which open dialog a restore of
// the window closes: the advanced, encryption and about windows, but not the editor.
TEST(AfterTheEditorTest, WhichRowIsSelectedAndWhatARestoreCloses) {
    struct Case {
        std::int16_t shown;
        std::optional<std::int16_t> saved;
        std::optional<std::int16_t> select;
    } cases[] = {
        {0, 7, 7},                        // a new account: selected
        {0, std::nullopt, std::nullopt},  // a new one cancelled: the list stays as it is
        {3, 3, 3},                        // properties saved
        {3, std::nullopt, 3},             // properties cancelled: still rebuilt, on their row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowAfterEditor(c.shown, c.saved), c.select) << c.shown;
    }
    EXPECT_FALSE(RestoreCloses(MainDialog::kNone));
    EXPECT_FALSE(RestoreCloses(MainDialog::kEditor));
    EXPECT_TRUE(RestoreCloses(MainDialog::kAdvanced));
    EXPECT_TRUE(RestoreCloses(MainDialog::kEncryption));
    EXPECT_TRUE(RestoreCloses(MainDialog::kAbout));
}

}  // namespace
}  // namespace quillona::forms

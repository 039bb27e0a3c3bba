// SPDX-License-Identifier: GPL-3.0-or-later
// The find box's rules: what matches (title or address, ASCII letters in either case), where a
// search starts and which way it goes round the list, what typing does, and the selection the
// main window is left with.
#include <gtest/gtest.h>

#include <string>

#include "forms/frmFindModel.h"
#include "forms/frmMainModel.h"
#include "launch/launch_support.h"
#include "support/host.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

using testing::AccountSpec;
using testing::AddAccount;
using testing::U;

class FindModelTest : public ::testing::Test {
  protected:
    FindModelTest() {
        // Rows are numbered from 1 in this order: Alpha is 1, beta 2, Gamma 3, alphabet 4 and the
        // Chinese title 5. Both Alpha and alphabet start with "alp".
        const std::pair<const char*, const char*> accounts[] = {
            {"Alpha", "10.0.0.1"}, {"beta", "host.EXAMPLE.com"}, {"Gamma", "10.0.0.3"},
            {"alphabet", "web"},   {"财务服务器", "10.0.0.5"},
        };
        for (const auto& [title, address] : accounts) {
            AccountSpec a;
            a.title = U(title);
            a.address = U(address);
            AddAccount(p_.accounts, a);
        }
        // The main window is loaded and filled before the find box loads, so the find box sees a
        // list with rows.
        main_.Form_Load();
        main_.RefreshAccounts();
        find_.Form_Load();
    }

    testing::Profile p_;
    testing::RecordingPrompt prompt_;
    testing::QueuedWork later_;
    testing::StandInProcesses processes_;
    testing::FixedClock clock_;
    LaunchHost host_{p_.accounts, prompt_, later_, processes_, clock_};
    frmMainModel main_{host_};
    // find_ works on main_, so main_ is declared first.
    frmFindModel find_{main_, p_.accounts, prompt_};
};

TEST_F(FindModelTest, WhereEachSearchStartsAndWhereItLands) {
    enum Action { kType, kNext, kPrevious };
    struct Case {
        const char* what;
        std::int16_t selected;  // the main window's row before the search (0: none)
        const char* text;
        Action action;
        std::int16_t expected;  // the row selected after it
        bool found;
    };
    // For example, "alph" from row 2: beta no longer matches, so the search goes on to row 3 and
    // finds alphabet at row 4. "gAm" from row 5 goes round to row 1 and finds Gamma at row 3.
    const Case cases[] = {
        {"typing from no selection", 0, "alp", kType, 1, true},
        {"typing keeps a row that still matches", 1, "ALP", kType, 1, true},
        {"typing moves on from a row that no longer matches", 2, "alph", kType, 4, true},
        {"an address, letter case ignored", 0, "example", kType, 2, true},
        {"typing goes round the end", 5, "gAm", kType, 3, true},
        {"Chinese text", 0, "服务", kType, 5, true},
        {"typing without a match leaves the selection", 3, "zzz", kType, 3, false},
        {"next after the selected row", 1, "alp", kNext, 4, true},
        {"next goes round to the first", 4, "alp", kNext, 1, true},
        {"next in the addresses", 1, "10.0.0", kNext, 3, true},
        {"previous goes round the top", 1, "alp", kPrevious, 4, true},
        {"previous from the first row to the last", 1, "10.0.0", kPrevious, 5, true},
        {"previous before the selected row", 4, "ALPHA", kPrevious, 1, true},
        {"next with no selection starts at the first row", 0, "10.0", kNext, 1, true},
        {"previous with no selection starts at the last row", 0, "10.0", kPrevious, 5, true},
        {"the only match is the selected row itself", 2, "beta", kNext, 2, true},
        {"a full-width letter is not an ASCII one", 0, "ａｌｐ", kNext, 0, false},
        {"next without a match", 2, "zzz", kNext, 2, false},
    };
    for (const Case& c : cases) {
        // Selects the row as a user's click would; 0 clears the selection.
        main_.lvAccounts_SelectionChanged(c.selected);
        prompt_.shown.clear();
        find_.txtFind.Text = U(c.text);
        bool found = false;
        switch (c.action) {
            case kType:
                find_.txtFind_Change();
                // Typing reports success by leaving the status line empty.
                found = find_.lblStatus.Caption.empty();
                EXPECT_TRUE(prompt_.shown.empty()) << c.what << ": typing shows no box";
                break;
            case kNext:
                found = find_.cmdFindNext_Click();
                break;
            case kPrevious:
                found = find_.cmdFindPrevious_Click();
                break;
        }
        EXPECT_EQ(main_.SelectedRow, c.expected) << c.what;
        EXPECT_EQ(found, c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(find_.lblStatus.Caption, u"找不到：" + U(c.text)) << c.what;
        }
        // Only the buttons show a box when nothing is found; typing shows the status line alone.
        if (!c.found && c.action != kType) {
            ASSERT_EQ(prompt_.shown.size(), 1u) << c.what;
            EXPECT_EQ(prompt_.shown[0].text, u"找不到：" + U(c.text)) << c.what;
            EXPECT_EQ(prompt_.shown[0].title, u"查找账号") << c.what;
        }
    }
}

TEST_F(FindModelTest, AFoundRowIsSelectedAsAClickSelectsIt) {
    ASSERT_FALSE(main_.cmdConnection.Enabled) << "nothing is ticked";
    find_.txtFind.Text = u"AMMA";
    // "AMMA" matches Gamma at row 3 with the case ignored.
    find_.txtFind_Change();
    EXPECT_EQ(main_.SelectedRow, 3);
    EXPECT_TRUE(main_.cmdConnection.Enabled) << "a click on a row turns connect on";
    EXPECT_TRUE(main_.cmdModify.Enabled);
    EXPECT_TRUE(main_.cmdUp.Enabled);
    EXPECT_TRUE(main_.menu.mnuDownMove.Enabled);

    find_.txtFind.Text = u"10.0.0.5";
    find_.txtFind_Change();
    EXPECT_EQ(main_.SelectedRow, 5);
    // Row 5 is the last of five rows, so it cannot move down.
    EXPECT_FALSE(main_.cmdDown.Enabled) << "the last row cannot go down";
}

TEST_F(FindModelTest, TheButtonsNeedAText) {
    EXPECT_FALSE(find_.cmdFindNext.Enabled);
    EXPECT_FALSE(find_.cmdFindPrevious.Enabled);
    main_.lvAccounts_SelectionChanged(2);
    find_.txtFind.Text = u"a";
    find_.txtFind_Change();
    EXPECT_TRUE(find_.cmdFindNext.Enabled);
    EXPECT_TRUE(find_.cmdFindPrevious.Enabled);
    find_.txtFind.Text.clear();
    find_.txtFind_Change();
    EXPECT_FALSE(find_.cmdFindNext.Enabled);
    // With an empty text the button finds nothing, yet it shows neither a status nor a box.
    EXPECT_FALSE(find_.cmdFindNext_Click()) << "F3 with no text finds nothing";
    EXPECT_EQ(main_.SelectedRow, 2) << "an empty text leaves the selection";
    EXPECT_TRUE(find_.lblStatus.Caption.empty());
    EXPECT_TRUE(prompt_.shown.empty());
}

TEST_F(FindModelTest, AnEmptyListFindsNothing) {
    testing::Profile empty;
    LaunchHost host{empty.accounts, prompt_, later_, processes_, clock_};
    frmMainModel emptyMain{host};
    frmFindModel find{emptyMain, empty.accounts, prompt_};
    find.Form_Load();
    find.txtFind.Text = u"a";
    find.txtFind_Change();
    EXPECT_EQ(emptyMain.SelectedRow, 0);
    EXPECT_FALSE(find.cmdFindPrevious_Click());
    // On an empty list FindAccount returns 0, the same value SelectedRow uses for no selection.
    EXPECT_EQ(FindAccount(empty.accounts, u"", 0, true, true), 0);
}

// Ctrl+Enter starts the account the text found, as 连接 would; a text that found nothing, or
// none, starts nothing, whatever row is selected.
TEST_F(FindModelTest, CtrlEnterStartsTheFoundAccount) {
    const struct {
        const char* text;
        std::int16_t selectFirst;  // the row selected before typing (0: none)
        const char16_t* started;   // the connection file started; none: nothing
    } cases[] = {
        {"gam", 0, u"Gamma.rdp"},
        {"EXAMPLE", 1, u"beta.rdp"},
        {"nothing like it", 3, nullptr},
        {"", 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        processes_.starts.clear();
        // Refreshing with a row number selects that row before the text is typed.
        main_.RefreshAccounts(c.selectFirst);
        find_.txtFind.Text = U(c.text);
        find_.txtFind_Change();
        // Starts the account that typing found, not whichever row was selected before. In the
        // "EXAMPLE" case row 1 is selected, yet beta's address match at row 2 is what starts.
        const bool started = find_.StartFound();
        EXPECT_EQ(started, c.started != nullptr);
        if (c.started != nullptr) {
            ASSERT_EQ(processes_.starts.size(), 1u);
            // Names checks that the start was given the expected connection file.
            EXPECT_TRUE(testing::Names(processes_.starts[0], c.started));
        } else {
            EXPECT_TRUE(processes_.starts.empty());
        }
    }
}

}  // namespace
}  // namespace quillona::forms

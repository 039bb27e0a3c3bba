// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' changes as commits on a file that another writer changes too: each change is
// applied to the account it was made on, wherever the other writer put it, or refused with a
// message when that account is gone, and nothing else in the file is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/basMainService.h"
#include "forms/frmAdvancedModel.h"
#include "forms/frmMainModel.h"
#include "forms/frmNewAccountsModel.h"
#include "launch/launch_support.h"
#include "store/LiveAccounts.h"
#include "support/host.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

namespace fs = std::filesystem;
using testing::AccountSpec;
using testing::AddAccount;

// The message shown when the account a change was made on is no longer in the file, whether the
// other writer removed it or renamed it.
constexpr char16_t kGone[] = u"该账号已被其他程序修改或删除，列表已重新读取。";

// Says yes to every question (the removal's confirmation) and records the messages.
class YesPrompt final : public Prompt {
  public:
    // Yes/no questions are answered yes and not recorded, so shown holds only messages; the cases
    // check that a refusal shows exactly one.
    PromptAnswer MessageBox(const std::u16string& text, const std::u16string& title,
                            PromptIcon icon, PromptButtons buttons) override {
        if (buttons == PromptButtons::kYesNo) {
            return PromptAnswer::kYes;
        }
        shown.push_back({text, title, icon});
        return PromptAnswer::kOk;
    }
    std::vector<testing::Shown> shown;
};

// Titles in position order, separated by spaces, with + after each ticked one, for example x1 x2+
// x3.
std::u16string Titles(const clsAccounts& store) {
    std::u16string titles;
    for (std::int16_t p = 1; p <= store.TotalAccounts(); ++p) {
        titles += (p > 1 ? u" " : u"") + store.GetTitleByPosition(p);
        if (store.GetCheckedByPosition(p)) {
            titles += u"+";
        }
    }
    return titles;
}

AccountSpec Spec(const std::u16string& title) {
    AccountSpec a;
    a.title = title;
    a.address = u"host-" + title;
    return a;
}

class LiveModelTest : public ::testing::Test {
  protected:
    // Another writer puts the three accounts into the file first, so live_ opens a file that
    // already holds them, and the model's list is built from what is on disk. The cases call SetUp
    // again after resetting the store.
    void SetUp() override {
        Other([](clsAccounts& s) {
            for (const char16_t* title : {u"x1", u"x2", u"x3"}) {
                AddAccount(s, Spec(title));
            }
        });
        ASSERT_TRUE(live_.Open(u"", u"").ok);
        model_.Form_Load();
        model_.RefreshAccounts();
    }

    // Another writer (quillona-cli, another machine) commits a change to the same file.
    void Other(const std::function<void(clsAccounts&)>& change) {
        // A store of its own on the same profile folder, opened and committed through its own
        // LiveAccounts. The commit must report Saved, or the test stops.
        clsAccounts other(platform::FromNativePath(p_.profiles));
        LiveAccounts live(other);
        ASSERT_TRUE(live.Open(u"", u"").ok);
        ASSERT_TRUE(live.Commit([&](clsAccounts& s) {
                            change(s);
                            return ChangeStatus::kApplied;
                        })
                        .Saved());
    }

    std::u16string OnDisk() const {
        clsAccounts disk(platform::FromNativePath(p_.profiles));
        EXPECT_TRUE(disk.ReadAccounts(u"", u"").ok);
        return Titles(disk);
    }

    std::string Bytes() const { return testing::ReadBytes(p_.profiles / "Accounts.dat"); }

    testing::Profile p_;
    // Members are built in declaration order. live_ and host_ take references to p_.accounts and
    // to the members above them, and model_ takes host_, so moving one of them above what it uses
    // would hand it an object not yet built.
    LiveAccounts live_{p_.accounts};
    YesPrompt prompt_;
    testing::QueuedWork later_;
    testing::FixedClock clock_;
    testing::StandInProcesses processes_;
    LaunchHost host_{p_.accounts, prompt_, later_, processes_, clock_};
    frmMainModel model_{host_};
};

// Each case changes the file elsewhere, then acts here on row 2, which the list still shows as x2.
// A move, a tick, the removal of another account or an addition leaves x2 in the file, and the
// change follows it; removing or renaming x2 counts as gone. For example, removing x1 elsewhere
// leaves x2 x3, and moving x2 down here then gives x3 x2.
TEST_F(LiveModelTest, AChangeFollowsItsAccountOrIsRefusedWhenItIsGone) {
    struct Case {
        const char* what;
        std::function<void(clsAccounts&)> elsewhere;
        std::function<void(frmMainModel&, clsAccounts&)> here;  // on the account shown at row 2
        bool gone;
        std::u16string disk;
    };
    const auto remove = [](frmMainModel& m, clsAccounts&) {
        m.lvAccounts_SelectionChanged(2);
        m.cmdRemove_Click();
    };
    // Opens the editor on row 2, changes only the user and presses OK. The editor closes exactly
    // when no message was shown.
    const auto edit = [this](frmMainModel&, clsAccounts& s) {
        frmNewAccountsModel editor(s);
        editor.Form_Load();
        editor.FillFromAccount(2);
        editor.Form_Activate();
        editor.txtUsername.Text = u"root";
        const bool closed = editor.cmdOK_Click(prompt_, clock_);
        EXPECT_EQ(closed, prompt_.shown.empty()) << "the editor stays open after a refusal";
    };
    const Case cases[] = {
        {"removed elsewhere, removed here", [](clsAccounts& s) { s.Remove(2); }, remove, true,
         u"x1 x3"},
        {"removed elsewhere, edited here", [](clsAccounts& s) { s.Remove(2); }, edit, true,
         u"x1 x3"},
        {"renamed elsewhere, edited here",
         [](clsAccounts& s) {
             AccountRecord r = *s.At(2);
             r.Title = u"y2";
             s.UpdateByPosition(2, r);
         },
         edit, true, u"x1 y2 x3"},
        {"moved up elsewhere, removed here", [](clsAccounts& s) { s.UpPositon(2); }, remove, false,
         u"x1 x3"},
        {"ticked elsewhere, removed here", [](clsAccounts& s) { s.UpdateChecked(2, true); }, remove,
         false, u"x1 x3"},
        {"the first removed elsewhere, moved down here", [](clsAccounts& s) { s.Remove(1); },
         [](frmMainModel& m, clsAccounts&) {
             m.lvAccounts_SelectionChanged(2);
             m.cmdDown_Click();
         },
         false, u"x3 x2"},
        {"moved down elsewhere, ticked here", [](clsAccounts& s) { s.DownPosition(2); },
         [](frmMainModel& m, clsAccounts&) { m.lvAccounts_ItemCheck(2, true); }, false,
         u"x1 x3 x2+"},
        {"added elsewhere, moved up here", [](clsAccounts& s) { AddAccount(s, Spec(u"y")); },
         [](frmMainModel& m, clsAccounts&) {
             m.lvAccounts_SelectionChanged(2);
             m.cmdUp_Click();
         },
         false, u"x2 x1 x3 y"},
    };
    // The store object is replaced and the file deleted before SetUp runs again, so each case
    // starts from x1 x2 x3 on disk and in the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p_.accounts = clsAccounts(platform::FromNativePath(p_.profiles));  // a fresh program
        fs::remove(p_.profiles / "Accounts.dat");
        prompt_.shown.clear();
        SetUp();
        ASSERT_EQ(Titles(p_.accounts), u"x1 x2 x3");

        Other(c.elsewhere);
        // Taken after the other writer's commit, so after a refusal the file must be exactly what
        // that writer left.
        const std::string before = Bytes();
        c.here(model_, p_.accounts);
        if (c.gone) {
            ASSERT_EQ(prompt_.shown.size(), 1u);
            EXPECT_EQ(prompt_.shown[0].text, kGone);
            EXPECT_EQ(Bytes(), before) << "nothing else is touched";
        } else {
            EXPECT_TRUE(prompt_.shown.empty());
        }
        EXPECT_EQ(OnDisk(), c.disk);
        EXPECT_EQ(Titles(p_.accounts), c.disk) << "the list shows what the file holds";
    }
}

// x2 is ticked and x3 selected. After the other writer removes x1 and adds y, Form_FileChanged
// reports the change once, the list reloads, and the selection follows x3 from row 3 to row 2,
// which enables up. Once x3 itself is removed, nothing is selected and connect is off, although x2
// is still ticked.
TEST_F(LiveModelTest, TheSelectionFollowsItsAccountThroughAReload) {
    model_.lvAccounts_ItemCheck(2, true);
    model_.lvAccounts_SelectionChanged(3);
    EXPECT_FALSE(model_.Form_FileChanged()) << "nothing changed on disk";
    Other([](clsAccounts& s) {
        s.Remove(1);
        AddAccount(s, Spec(u"y"));
    });
    EXPECT_TRUE(model_.Form_FileChanged());
    EXPECT_EQ(Titles(p_.accounts), u"x2+ x3 y");
    EXPECT_EQ(model_.SelectedRow, 2) << "x3 stays selected";
    EXPECT_TRUE(model_.cmdUp.Enabled);
    EXPECT_FALSE(model_.Form_FileChanged()) << "read once";

    Other([](clsAccounts& s) { s.Remove(2); });
    EXPECT_TRUE(model_.Form_FileChanged());
    EXPECT_EQ(model_.SelectedRow, 0) << "its account is gone";
    EXPECT_FALSE(model_.cmdRemove.Enabled);
    EXPECT_FALSE(model_.cmdConnection.Enabled) << "x2 is ticked, but no row is there to start";
}

// The editor works on p_.accounts, which has not yet read y. The new account is still saved at
// position 5, after y, and the main window learns that its list is out of date.
TEST_F(LiveModelTest, AnAdditionGoesAfterWhatTheFileHasNow) {
    Other([](clsAccounts& s) { AddAccount(s, Spec(u"y")); });
    frmNewAccountsModel editor(p_.accounts);
    editor.Form_Load();
    editor.txtTitle.Text = u"z";
    editor.txtAddress.Text = u"host-z";
    ASSERT_TRUE(editor.cmdOK_Click(prompt_, clock_));
    EXPECT_EQ(editor.SavedPosition, 5);
    EXPECT_EQ(OnDisk(), u"x1 x2 x3 y z");
    EXPECT_TRUE(model_.ListOutdated()) << "the window rebuilds its list";
}

// The dialog is loaded before the other writer sets IsWindowTop and the QQ path. On OK only the
// two values edited here are written, so the other writer's values survive. A second dialog opened
// and closed with no edits leaves the file's bytes as they were.
TEST_F(LiveModelTest, TheSettingsWriteOnlyWhatWasChangedInThem) {
    frmAdvancedModel dialog(p_.accounts);
    dialog.Form_Load();
    Other([](clsAccounts& s) {
        s.Settings().IsWindowTop = true;
        s.QQPath(u"C:\\qq.exe");
    });
    dialog.chkDblClkRun.Value = false;
    dialog.lvParameter[1].Path = u"C:\\tm.exe";
    ASSERT_TRUE(dialog.cmdOK_Click(prompt_));
    clsAccounts disk(platform::FromNativePath(p_.profiles));
    ASSERT_TRUE(disk.ReadAccounts(u"", u"").ok);
    EXPECT_TRUE(disk.Settings().IsWindowTop) << "the other writer's key stays";
    EXPECT_EQ(disk.QQPath(), u"C:\\qq.exe");
    EXPECT_FALSE(disk.Settings().IsDblClkRun);
    EXPECT_EQ(disk.TMPath(), u"C:\\tm.exe");

    // Nothing changed: nothing written.
    const std::string before = Bytes();
    frmAdvancedModel again(p_.accounts);
    again.Form_Load();
    ASSERT_TRUE(again.cmdOK_Click(prompt_));
    EXPECT_EQ(Bytes(), before);
}

}  // namespace
}  // namespace quillona::forms

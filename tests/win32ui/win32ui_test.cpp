// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows face driven in process with window messages: each window opens with its Chinese
// captions and the control states its model gives, and what the user does reaches the store.
// The prompt is answered through its seam; modal dialogs and popup menus through the face's
// hooks. The rules themselves are the form models' tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "launch/launch_support.h"
#include "store/LiveAccounts.h"
#include "support/answering_prompt.h"
#include "support/host.h"
#include "support/text.h"
#include "win32ui/Program.h"
#include "win32ui/Text.h"
#include "win32ui/Win.h"
#include "win32ui/Win32FileDialog.h"
#include "win32ui/Win32Prompt.h"
#include "win32ui/Win32WorkRunner.h"
#include "win32ui/WindowServices.h"
#include "win32ui/cSysTray.h"
#include "win32ui/frmFind.h"
#include "win32ui/frmLogin.h"
#include "win32ui/frmMain.h"
#include "win32ui/resource.h"

#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>

namespace quillona::win32ui {
namespace {

namespace fs = std::filesystem;
using testing::AccountSpec;
using testing::AddAccount;
using testing::AnsweringPrompt;

AccountSpec Spec(const std::u16string& title, const std::u16string& address) {
    AccountSpec a;
    a.title = title;
    a.address = address;
    return a;
}

// Runs the message loop until `done` or two seconds have passed.
bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(2);
    }
    return true;
}

void Click(HWND button) {
    ASSERT_NE(button, nullptr);
    SendMessageW(button, BM_CLICK, 0, 0);
}

std::u16string ItemText(HWND list, int row, int column) {
    wchar_t buffer[512] = {};
    ListView_GetItemText(list, row, column, buffer, 512);
    return U(buffer);
}

int ItemImage(HWND list, int row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ListView_GetItem(list, &item);
    return item.iImage;
}

std::u16string MenuText(HMENU menu, UINT id) {
    wchar_t buffer[256] = {};
    GetMenuStringW(menu, id, buffer, 256, MF_BYCOMMAND);
    return U(buffer);
}

bool MenuEnabled(HMENU menu, UINT id) {
    return (GetMenuState(menu, id, MF_BYCOMMAND) & (MF_DISABLED | MF_GRAYED)) == 0;
}

// The tooltip that the dialog's tooltip window shows for one of its controls; "" for none.
std::u16string TipText(HWND dialog, HWND control);

// Writes what the screen shows of a window as a BMP into $QUILLONA_SCREENSHOTS, when set: the
// screenshots of the windows are taken from these runs.
void Screenshot(HWND window, const char* name) {
    const char* folder = std::getenv("QUILLONA_SCREENSHOTS");
    if (folder == nullptr) {
        return;
    }
    PumpUntil([] { return false; });  // let it paint
    RECT r;
    GetWindowRect(window, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    const int stride = ((w * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * h);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    bytes.append(static_cast<const char*>(bits), static_cast<std::size_t>(stride * h));
    testing::WriteBytes(fs::path(folder) / (std::string(name) + ".bmp"), bytes);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Presses and releases a key on the keyboard (the system's input queue, to the window with the
// focus), and lets the messages it makes through, as a dialog's modal loop does.
void PressOnKeyboard(WORD key) {
    INPUT input[2] = {};
    for (INPUT& i : input) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    for (int i = 0; i < 20; ++i) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            HWND dialog = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
            if (dialog == nullptr || !IsDialogMessageW(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        Sleep(5);
    }
}

// Runs `act` on a dialog once its modal loop runs (the dialog shown and active).
std::function<void(HWND)>& Pending() {
    static std::function<void(HWND)> act;
    return act;
}

void ActWhenShown(HWND dialog, std::function<void(HWND)> act) {
    Pending() = std::move(act);
    SetTimer(dialog, 77, 50, [](HWND window, UINT, UINT_PTR id, DWORD) {
        // A busy machine may show the dialog later than the first tick: wait for it.
        if (!IsWindowVisible(window)) {
            return;
        }
        KillTimer(window, id);
        auto act = std::move(Pending());
        Pending() = {};
        if (act) {
            act(window);
        }
    });
}

// A picker that answers as told, in turn ("" when nothing is left), and records what it was
// asked.
class ScriptedPicker final : public forms::FilePicker {
  public:
    struct Asked {
        bool openMode;
        std::u16string title, filter, initialPath;
    };
    std::u16string BrowseForFile(bool openMode, const std::u16string& title,
                                 const std::u16string& filter,
                                 const std::u16string& initialPath) override {
        asked.push_back({openMode, title, filter, initialPath});
        if (answers.empty()) {
            return u"";
        }
        std::u16string a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::u16string> answers;
    std::vector<Asked> asked;
};

class Win32Face : public ::testing::Test {
  protected:
    void SetUp() override { InitControlClasses(); }
    void TearDown() override {
        SetDialogShownHook({});
        SetMenuShownHook({});
    }

    // The main window over the store, shown; accounts added first.
    frmMain& Open() {
        main_ = std::make_unique<frmMain>(host_, prompt_, p_.dir.File(""));
        main_->Quit = [this] { ++quits_; };
        main_->RefreshAccounts();
        main_->ShowAndFocus();
        return *main_;
    }
    HWND C(int id) const { return main_->Control(id); }
    HWND List() const { return C(IDC_lvAccounts); }
    void SelectRow(int row) {
        ListView_SetItemState(List(), row - 1, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
    }
    std::u16string StoreTitles() const {
        std::u16string titles;
        for (std::int16_t i = 1; i <= p_.accounts.TotalAccounts(); ++i) {
            titles += p_.accounts.GetTitleByPosition(i) + u" ";
        }
        return titles;
    }
    std::u16string ListTitles() const {
        std::u16string titles;
        for (int i = 0; i < ListView_GetItemCount(List()); ++i) {
            titles += ItemText(List(), i, 0) + u" ";
        }
        return titles;
    }
    // Three accounts: a Remote Desktop one, a web address with its flag, a QQ game; the second
    // is ticked.
    void AddThree() {
        AccountSpec rdp = Spec(u"办公室电脑", u"192.168.1.10");
        AccountSpec web = Spec(u"论坛", u"https://example.org/");
        web.types = kTypeWeb;
        web.icons = 1;
        AccountSpec game = Spec(u"游戏大厅", u"12345");
        game.types = kTypeQQGame;
        game.icons = 1;
        AddAccount(p_.accounts, rdp);
        AddAccount(p_.accounts, web);
        AddAccount(p_.accounts, game);
        p_.accounts.UpdateChecked(2, true);
    }

    testing::Profile p_;
    AnsweringPrompt prompt_;
    testing::QueuedWork later_;
    testing::RecordingProcesses processes_;
    testing::FixedClock clock_;
    LaunchHost host_{p_.accounts, prompt_, later_, processes_, clock_};
    std::unique_ptr<frmMain> main_;
    int quits_ = 0;
};

TEST_F(Win32Face, MainWindowOpensWithItsCaptionsAndTheStatesOfItsModel) {
    AddThree();
    frmMain& main = Open();
    Screenshot(main.hwnd(), "main");
    EXPECT_EQ(GetText(main.hwnd()), u"Corvane远程桌面连接工具");
    EXPECT_TRUE(IsWindowVisible(main.hwnd()));
    struct Expected {
        int id;
        const char16_t* caption;
        bool enabled;
    };
    // At load row 1 is selected: modify, remove and down are on, up is off; connect is on
    // because an account is ticked.
    for (const Expected& e :
         {Expected{IDC_cmdNewAccounts, u"新建(&N)", true},
          Expected{IDC_cmdModify, u"修改(&M)", true}, Expected{IDC_cmdRemove, u"移除(&R)", true},
          Expected{IDC_cmdUp, u"上移(&U)", false}, Expected{IDC_cmdDown, u"下移(&V)", true},
          Expected{IDC_cmdHelp, u"帮助(&H)", true}, Expected{IDC_cmdAbout, u"关于(&A)...", true},
          Expected{IDC_cmdConnection, u"连接(&P)", true},
          Expected{IDC_cmdCancel, u"取消(&C)", true}, Expected{IDC_cmdAdvanced, u"高级(&B)", true},
          Expected{IDC_cmdOption, u"选项(&O) >>", true},
          Expected{IDC_Frame1, u"远程桌面连接", true}, Expected{IDC_Frame3, u"MD5加密", true},
          Expected{IDC_Frame4, u"获取IP地址", true}}) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(GetText(C(e.id)), e.caption);
        EXPECT_EQ(IsWindowEnabled(C(e.id)) != FALSE, e.enabled);
    }
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_SELECTED), 0) << "row 1, for connect";
    // The header's two columns, flattened: HDS_BUTTONS flipped off.
    HWND header = ListView_GetHeader(List());
    wchar_t text[64];
    HDITEMW column{};
    column.mask = HDI_TEXT;
    column.pszText = text;
    column.cchTextMax = 64;
    Header_GetItem(header, 0, &column);
    EXPECT_EQ(U(text), u"连接名称");
    Header_GetItem(header, 1, &column);
    EXPECT_EQ(U(text), u"计算机名");
    EXPECT_EQ(GetWindowLongPtrW(header, GWL_STYLE) & HDS_BUTTONS, 0);
    EXPECT_NE(ListView_GetExtendedListViewStyle(List()) & LVS_EX_CHECKBOXES, 0u);
}

TEST_F(Win32Face, EveryButtonOfTheModelsTableShowsItsStateOnItsOwnControl) {
    AddThree();
    frmMain& main = Open();
    // Each button of the model's table given a state no other has: its name as its caption,
    // every other one off.
    struct Shown {
        std::u16string caption;
        bool enabled;
    };
    std::vector<std::pair<std::string, Shown>> expected;
    for (std::size_t i = 0; i < forms::kMainButtons.size(); ++i) {
        const std::string name = forms::kMainButtons[i].name;
        forms::ControlState& state = main.model().*forms::kMainButtons[i].state;
        state.Caption = u"按钮 " + std::u16string(name.begin(), name.end());
        state.Enabled = i % 2 == 0;
        expected.push_back({name, {state.Caption, state.Enabled}});
    }
    main.RefreshForm();  // shows the model's state; it changes no button
    // The dialog's buttons by their resource ids, named here apart from the window's lookup.
    const std::pair<const char*, int> controls[] = {
        {"cmdConnection", IDC_cmdConnection},
        {"cmdNewAccounts", IDC_cmdNewAccounts},
        {"cmdModify", IDC_cmdModify},
        {"cmdRemove", IDC_cmdRemove},
        {"cmdUp", IDC_cmdUp},
        {"cmdDown", IDC_cmdDown},
        {"cmdHelp", IDC_cmdHelp},
        {"cmdAbout", IDC_cmdAbout},
        {"cmdCancel", IDC_cmdCancel},
        {"cmdAdvanced", IDC_cmdAdvanced},
        {"cmdOption", IDC_cmdOption},
    };
    ASSERT_EQ(expected.size(), std::size(controls));
    for (const auto& [name, id] : controls) {
        SCOPED_TRACE(name);
        const auto it = std::find_if(expected.begin(), expected.end(),
                                     [&](const auto& e) { return e.first == name; });
        ASSERT_NE(it, expected.end());
        HWND control = C(id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(GetText(control), it->second.caption);
        EXPECT_EQ(IsWindowEnabled(control) != FALSE, it->second.enabled);
    }
}

TEST_F(Win32Face, ListShowsTheAccountsOfTheFileWithTheirIconsAndChecks) {
    // A file written by the store and read back, as start-up reads it.
    AddThree();
    ASSERT_TRUE(p_.accounts.SaveAccounts().ok);
    clsAccounts read(p_.accounts.ProfileFolder());
    ASSERT_TRUE(read.ReadAccounts().ok);
    LaunchHost host{read, prompt_, later_, processes_, clock_};
    frmMain main(host, prompt_, p_.dir.File(""));
    main.RefreshAccounts();
    HWND list = main.Control(IDC_lvAccounts);
    ASSERT_EQ(ListView_GetItemCount(list), 3);
    struct Row {
        const char16_t* title;
        const char16_t* address;
        int icon;  // 1 to 14: the pictures of the list, by the account's type and flag
        bool checked;
    };
    const Row rows[] = {{u"办公室电脑", u"192.168.1.10", 10, false},
                        {u"论坛", u"https://example.org/", 14, true},
                        {u"游戏大厅", u"12345", 5, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ItemText(list, i, 0), rows[i].title);
        EXPECT_EQ(ItemText(list, i, 1), rows[i].address);
        EXPECT_EQ(ItemImage(list, i), rows[i].icon);
        EXPECT_EQ(ListView_GetCheckState(list, i) != FALSE, rows[i].checked);
    }
}

TEST_F(Win32Face, CheckBoxesReachTheStoreAndTheConnectButton) {
    AccountSpec a = Spec(u"甲", u"10.0.0.1");
    AccountSpec b = Spec(u"乙", u"10.0.0.2");
    AddAccount(p_.accounts, a);
    AddAccount(p_.accounts, b);
    Open();
    EXPECT_FALSE(IsWindowEnabled(C(IDC_cmdConnection)));
    ListView_SetCheckState(List(), 1, TRUE);
    EXPECT_TRUE(p_.accounts.GetCheckedByPosition(2));
    EXPECT_FALSE(p_.accounts.GetCheckedByPosition(1));
    EXPECT_TRUE(IsWindowEnabled(C(IDC_cmdConnection)));
    // Connect starts the ticked account, which the list shows selected.
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_SELECTED), 1);
    ListView_SetCheckState(List(), 1, FALSE);
    EXPECT_FALSE(p_.accounts.GetCheckedByPosition(2));
    EXPECT_FALSE(IsWindowEnabled(C(IDC_cmdConnection)));
}

TEST_F(Win32Face, MovesAndRemovalReachTheStoreAndTheList) {
    for (const char16_t* t : {u"一", u"二", u"三"}) {
        AddAccount(p_.accounts, Spec(t, u"10.0.0.1"));
    }
    Open();
    SelectRow(1);
    EXPECT_TRUE(IsWindowEnabled(C(IDC_cmdModify)));
    EXPECT_FALSE(IsWindowEnabled(C(IDC_cmdUp)));
    EXPECT_TRUE(IsWindowEnabled(C(IDC_cmdDown)));
    Click(C(IDC_cmdDown));
    EXPECT_EQ(StoreTitles(), u"二 一 三 ");
    EXPECT_EQ(ListTitles(), u"二 一 三 ");
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_SELECTED), 1);  // the account moved with it
    Click(C(IDC_cmdUp));
    EXPECT_EQ(StoreTitles(), u"一 二 三 ");

    SelectRow(3);
    prompt_.answers = {PromptAnswer::kNo};
    Click(C(IDC_cmdRemove));
    EXPECT_EQ(StoreTitles(), u"一 二 三 ");
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text, u"确认要删除该账号吗？");
    EXPECT_EQ(prompt_.asked[0].title, u"确认删除");
    prompt_.answers = {PromptAnswer::kYes};
    Click(C(IDC_cmdRemove));
    EXPECT_EQ(StoreTitles(), u"一 二 ");
    EXPECT_EQ(ListTitles(), u"一 二 ");
}

TEST_F(Win32Face, MenuMovesAndRemovalRebuildTheListAndMovesGiveItTheFocus) {
    for (const char16_t* t : {u"一", u"二", u"三"}) {
        AddAccount(p_.accounts, Spec(t, u"10.0.0.1"));
    }
    Open();
    SelectRow(1);
    SetFocus(C(IDC_cmdNewAccounts));
    SendMessageW(main_->hwnd(), WM_COMMAND, IDM_mnuDownMove, 0);
    EXPECT_EQ(StoreTitles(), u"二 一 三 ");
    EXPECT_EQ(ListTitles(), u"二 一 三 ");
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_SELECTED), 1);
    EXPECT_EQ(GetFocus(), List());

    // The button takes the focus when clicked; the move gives it back to the list.
    Click(C(IDC_cmdUp));
    EXPECT_EQ(StoreTitles(), u"一 二 三 ");
    EXPECT_EQ(ListTitles(), u"一 二 三 ");
    EXPECT_EQ(GetFocus(), List());

    SetFocus(C(IDC_cmdNewAccounts));
    SendMessageW(main_->hwnd(), WM_COMMAND, IDM_mnuUpMove, 0);  // row 1: nothing to move
    EXPECT_EQ(StoreTitles(), u"一 二 三 ");
    EXPECT_EQ(GetFocus(), List());

    prompt_.answers = {PromptAnswer::kYes};
    SendMessageW(main_->hwnd(), WM_COMMAND, IDM_mnuRemove, 0);
    EXPECT_EQ(StoreTitles(), u"二 三 ");
    EXPECT_EQ(ListTitles(), u"二 三 ");
    // The account that took the removed one's place is selected.
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_SELECTED), 0);
}

// The titles in Accounts.dat as a fresh store reads them, each followed by "+" when ticked.
std::u16string TitlesOnDisk(const std::u16string& profileFolder) {
    clsAccounts read(profileFolder);
    if (!read.ReadAccounts().ok) {
        return u"(unreadable)";
    }
    std::u16string titles;
    for (std::int16_t i = 1; i <= read.TotalAccounts(); ++i) {
        titles += read.GetTitleByPosition(i) + (read.GetCheckedByPosition(i) ? u"+ " : u" ");
    }
    return titles;
}

// With the store kept in step with its file, each change made in the window is in the file
// before the next one; closing then ends the program without a question.
TEST_F(Win32Face, ChangesReachTheFileAtOnceAndCloseEndsWithoutAQuestion) {
    AddAccount(p_.accounts, Spec(u"甲", u"10.0.0.1"));
    AddAccount(p_.accounts, Spec(u"乙", u"10.0.0.2"));
    ASSERT_TRUE(p_.accounts.SaveAccounts().ok);
    LiveAccounts live(p_.accounts);
    ASSERT_TRUE(live.Open(u"", u"").ok);
    const std::u16string folder = p_.accounts.ProfileFolder();
    frmMain& main = Open();

    ListView_SetCheckState(List(), 0, TRUE);
    EXPECT_EQ(TitlesOnDisk(folder), u"甲+ 乙 ");
    SelectRow(1);
    Click(C(IDC_cmdDown));
    EXPECT_EQ(TitlesOnDisk(folder), u"乙 甲+ ");
    SelectRow(1);
    prompt_.answers = {PromptAnswer::kYes};
    Click(C(IDC_cmdRemove));
    EXPECT_EQ(TitlesOnDisk(folder), u"甲+ ");
    EXPECT_EQ(ListTitles(), u"甲 ");

    SendMessageW(main.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(quits_, 1);
    ASSERT_EQ(prompt_.asked.size(), 1u);  // the removal's question alone
    EXPECT_EQ(prompt_.asked[0].text, u"确认要删除该账号吗？");
}

// A commit made in the window reads first what another writer saved meanwhile: the list then
// shows that too, the selected account still selected. A tick, and the settings' OK.
TEST_F(Win32Face, ACommitThatReadsAnotherWritersChangeShowsItInTheList) {
    AddAccount(p_.accounts, Spec(u"甲", u"10.0.0.1"));
    AddAccount(p_.accounts, Spec(u"乙", u"10.0.0.2"));
    ASSERT_TRUE(p_.accounts.SaveAccounts().ok);
    LiveAccounts live(p_.accounts);
    ASSERT_TRUE(live.Open(u"", u"").ok);
    const std::u16string folder = p_.accounts.ProfileFolder();
    clsAccounts other(folder);
    LiveAccounts otherLive(other);
    ASSERT_TRUE(otherLive.Open(u"", u"").ok);
    const auto otherCommits = [&](const AccountsChange& change) {
        return otherLive.Commit(change).Saved();
    };
    Open();

    // No turn of the message loop between the other writer's save and the tick: only the
    // tick's commit can have read the file.
    ASSERT_TRUE(otherCommits([](clsAccounts& s) {
        AddAccount(s, Spec(u"丙", u"10.0.0.3"));
        return ChangeStatus::kApplied;
    }));
    ListView_SetCheckState(List(), 0, TRUE);
    EXPECT_EQ(TitlesOnDisk(folder), u"甲+ 乙 丙 ");
    EXPECT_TRUE(PumpUntil([&] { return ListTitles() == u"甲 乙 丙 "; }));

    SelectRow(2);
    bool removed = false;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ADVANCED) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            removed = otherCommits([](clsAccounts& s) {
                s.Remove(1);
                return ChangeStatus::kApplied;
            });
            Click(GetDlgItem(d, IDC_chkMinSysTray));
            Click(GetDlgItem(d, IDC_cmdAdvOK));
        });
    });
    Click(C(IDC_cmdAdvanced));
    ASSERT_TRUE(removed);
    EXPECT_TRUE(p_.accounts.Settings().IsMinSysTray);
    EXPECT_EQ(ListTitles(), u"乙 丙 ");
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_SELECTED), 0);
    EXPECT_EQ(main_->model().SelectedRow, 1);
    EXPECT_TRUE(prompt_.asked.empty());
}

// A change that could not be saved is told at once; closing then asks whether to end anyway,
// and the window stays when the answer is no.
TEST_F(Win32Face, CloseAsksAfterAChangeThatDidNotSave) {
    AddAccount(p_.accounts, Spec(u"甲", u"10.0.0.1"));
    ASSERT_TRUE(p_.accounts.SaveAccounts().ok);
    LiveAccounts live(p_.accounts);
    ASSERT_TRUE(live.Open(u"", u"").ok);
    frmMain& main = Open();
    // The file can no longer be read: a folder stands in its place.
    const fs::path file = fs::path(p_.accounts.ProfileFolder()) / "Accounts.dat";
    fs::remove(file);
    fs::create_directory(file);

    ListView_SetCheckState(List(), 0, TRUE);
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text.rfind(u"保存账号文件失败：", 0), 0u) << "the failure is told";
    EXPECT_EQ(prompt_.asked[0].icon, PromptIcon::kError);
    EXPECT_FALSE(ListView_GetCheckState(List(), 0)) << "the box shows what the store holds";

    prompt_.answers = {PromptAnswer::kNo};
    SendMessageW(main.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(quits_, 0);
    ASSERT_EQ(prompt_.asked.size(), 2u);
    const std::u16string& asked = prompt_.asked[1].text;
    EXPECT_EQ(asked.rfind(u"保存账号文件失败：", 0), 0u);
    EXPECT_NE(asked.find(u"\n是否仍然退出？"), std::u16string::npos);
    prompt_.answers = {PromptAnswer::kYes};
    SendMessageW(main.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(quits_, 1);
}

TEST_F(Win32Face, MenusShowTheModelsItemsAndTheirCommandsComeBack) {
    for (const char16_t* t : {u"一", u"二"}) {
        AddAccount(p_.accounts, Spec(t, u"10.0.0.1"));
    }
    Open();
    std::vector<HMENU> shown;
    SetMenuShownHook([&](HMENU menu) {
        shown.push_back(menu);
        return 0u;
    });
    // A right click released over row 2: the account menu, moving down off, up on.
    SelectRow(2);
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = List();
    click.hdr.idFrom = IDC_lvAccounts;
    click.hdr.code = NM_RCLICK;
    RECT row;
    ListView_GetItemRect(List(), 1, &row, LVIR_LABEL);
    click.ptAction = {row.left + 2, row.top + 2};
    click.iItem = 1;
    SendMessageW(main_->ListPanel(), WM_NOTIFY, IDC_lvAccounts, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(shown.size(), 1u);
    HMENU account = shown[0];
    EXPECT_EQ(account, main_->menus().mnuPopup());
    EXPECT_TRUE(MenuEnabled(account, IDM_mnuUpMove));
    EXPECT_FALSE(MenuEnabled(account, IDM_mnuDownMove));
    EXPECT_FALSE(MenuText(account, IDM_mnuRemove).empty());

    // The tray's right button: the tool menu, restore on, minimise and exit off.
    SendMessageW(main_->stMinSysTray().window(), kTrayCallbackMessage, 0, WM_RBUTTONDOWN);
    ASSERT_EQ(shown.size(), 2u);
    HMENU tool = shown[1];
    EXPECT_EQ(tool, main_->menus().mnuToolPopup());
    EXPECT_TRUE(MenuEnabled(tool, IDM_mnuMaximize));
    EXPECT_FALSE(MenuEnabled(tool, IDM_mnuMinimize));
    EXPECT_FALSE(MenuEnabled(tool, IDM_mnuExit));

    // A command chosen from the account menu: "上移" moves row 2 up in the store.
    SendMessageW(main_->hwnd(), WM_COMMAND, IDM_mnuUpMove, 0);
    EXPECT_EQ(StoreTitles(), u"二 一 ");
}

// The tray's tool menu leads with "最近连接": the accounts newest first by their last-use dates,
// each with its picture, then "查找账号…"; the one chosen starts and comes first next time. The
// window's own tool menu has no such submenu.
TEST_F(Win32Face, TheTraysRecentAccountsFollowTheLastUseDatesAfterAStart) {
    testing::StandInClientOnPath client;
    AddAccount(p_.accounts, Spec(u"一", u"10.0.0.1"));
    AddAccount(p_.accounts, Spec(u"二", u"10.0.0.2"));
    p_.accounts.UpdateLastLoginDate(2, u"2020/1/1/1:1");
    Open();
    std::vector<HMENU> shown;
    SetMenuShownHook([&](HMENU menu) {
        shown.push_back(menu);
        return 0u;
    });
    const auto recent = [&] {
        SendMessageW(main_->stMinSysTray().window(), kTrayCallbackMessage, 0, WM_RBUTTONDOWN);
        EXPECT_EQ(shown.back(), main_->menus().mnuToolPopup());
        EXPECT_EQ(GetSubMenu(shown.back(), 0), main_->menus().mnuRecent());
        return main_->menus().mnuRecent();
    };
    HMENU menu = recent();
    wchar_t caption[64] = {};
    GetMenuStringW(main_->menus().mnuToolPopup(), 0, caption, 64, MF_BYPOSITION);
    EXPECT_EQ(U(caption), u"最近连接");
    EXPECT_EQ(MenuText(menu, IDM_mnuRecentFirst), u"二");
    EXPECT_EQ(MenuText(menu, IDM_mnuRecentFirst + 1), u"一");
    EXPECT_EQ(MenuText(menu, IDM_mnuFindAccount), u"查找账号…");
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    MENUITEMINFOW picture{};
    picture.cbSize = sizeof picture;
    picture.fMask = MIIM_BITMAP;
    GetMenuItemInfoW(menu, IDM_mnuRecentFirst, FALSE, &picture);
    EXPECT_NE(picture.hbmpItem, nullptr);

    SendMessageW(main_->hwnd(), WM_COMMAND, IDM_mnuRecentFirst + 1, 0);
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_TRUE(testing::Names(processes_.starts[0], u"一.rdp"));
    EXPECT_EQ(p_.accounts.GetLastLoginDateByPosition(1), testing::kFixedStamp);
    menu = recent();
    EXPECT_EQ(MenuText(menu, IDM_mnuRecentFirst), u"一");
    EXPECT_EQ(MenuText(menu, IDM_mnuRecentFirst + 1), u"二");

    SendMessageW(main_->hwnd(), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(shown.back(), main_->menus().mnuToolPopup());
    EXPECT_EQ(GetSubMenu(shown.back(), 0), nullptr) << "not over the window";
    later_.RunUntilIdle();  // the connection file goes
}

TEST_F(Win32Face, OptionSlidesToTheToolsPanelWhoseButtonsWork) {
    frmMain& main = Open();
    Click(C(IDC_cmdOption));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(C(IDC_cmdOption)) != FALSE; }));
    EXPECT_EQ(GetText(C(IDC_cmdAdvanced)), u"工具(&T)");
    RECT tools, list, client;
    GetWindowRect(main.ToolsPanelWindow(), &tools);
    GetWindowRect(main.ListPanel(), &list);
    GetWindowRect(main.hwnd(), &client);
    EXPECT_LT(tools.left, client.right);     // in view
    EXPECT_LT(list.right, client.left + 1);  // out of view on the left
    SetText(C(IDC_txtString), u"abc");
    Click(C(IDC_cmdLowercase));
    EXPECT_EQ(GetText(C(IDC_txtResult32)), u"900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(GetText(C(IDC_txtResult16)), u"3cd24fb0d6963f7d");
    SendMessageW(main.ToolsPanelWindow(), WM_COMMAND, MAKEWPARAM(IDC_lblResult16, STN_CLICKED),
                 reinterpret_cast<LPARAM>(C(IDC_lblResult16)));
    EXPECT_EQ(GetText(C(IDC_txtResult16)), u"");
    EXPECT_EQ(GetText(C(IDC_txtResult32)), u"900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(Win32Face, AboutBoxOpensWithItsCaptionAndCloses) {
    frmMain& main = Open();
    std::u16string caption, title;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id == IDD_ABOUT) {
            caption = GetText(dialog);
            title = GetText(GetDlgItem(dialog, IDC_AboutLabel1));
            PostMessageW(GetDlgItem(dialog, IDC_cmdClose), BM_CLICK, 0, 0);
        }
    });
    Click(C(IDC_cmdAbout));
    EXPECT_EQ(caption, u"关于Corvane远程桌面登录工具");
    EXPECT_EQ(title, u"《Corvane远程桌面登录管理工具 V1.0.0》");
    EXPECT_TRUE(IsWindowEnabled(main.hwnd()));  // the modal box has gone
}

TEST_F(Win32Face, EditorCreatesAnAccountOfEachType) {
    struct Case {
        int type;
        const char16_t* title;
        const char16_t* address;
    };
    const Case cases[] = {{0, u"机房服务器", u"10.1.2.3"},
                          {1, u"论坛首页", u"https://example.org/"},
                          {2, u"我的QQ", u"123456"},
                          {3, u"我的TM", u"234567"},
                          {4, u"游戏", u"345678"}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::u16string caption;
        SetDialogShownHook([&](HWND dialog, int id) {
            if (id != IDD_EDITOR) {
                return;
            }
            caption = GetText(dialog);
            ActWhenShown(dialog, [&](HWND d) {
                SendDlgItemMessageW(d, IDC_cmLinkType, CB_SETCURSEL, c.type, 0);
                SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_cmLinkType, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_cmLinkType)));
                SetText(GetDlgItem(d, IDC_txtTitle), c.title);
                SetText(GetDlgItem(d, IDC_txtAddress), c.address);
                Click(GetDlgItem(d, IDC_cmdEdOK));
            });
        });
        const auto before = p_.accounts.TotalAccounts();
        Click(C(IDC_cmdNewAccounts));
        EXPECT_EQ(caption, u"新建连接");
        EXPECT_TRUE(prompt_.asked.empty()) << (prompt_.asked.empty() ? "" : "a message was shown");
        ASSERT_EQ(p_.accounts.TotalAccounts(), before + 1);
        const auto at = p_.accounts.TotalAccounts();
        EXPECT_EQ(p_.accounts.GetTypesByPosition(at), c.type);
        EXPECT_EQ(p_.accounts.GetTitleByPosition(at), c.title);
        EXPECT_EQ(p_.accounts.GetAddressByPosition(at), c.address);
        EXPECT_EQ(ItemText(List(), at - 1, 0), c.title);  // the list was rebuilt
        EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_SELECTED),
                  at - 1);  // and shows the new one
    }
}

// Restoring the window (from the tray) closes the about box, but the editor stays with what
// was typed into it.
TEST_F(Win32Face, RestoringClosesTheAboutBoxButKeepsTheEditor) {
    frmMain& main = Open();
    bool aboutStayed = false;
    bool editorStayed = false;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id == IDD_ABOUT) {
            ActWhenShown(dialog, [&](HWND d) {
                main.Restore();
                ActWhenShown(d, [&](HWND later) {  // still there: close it, and fail below
                    aboutStayed = true;
                    PostMessageW(GetDlgItem(later, IDC_cmdClose), BM_CLICK, 0, 0);
                });
            });
        } else if (id == IDD_EDITOR) {
            ActWhenShown(dialog, [&](HWND d) {
                SetText(GetDlgItem(d, IDC_txtTitle), u"正在输入");
                SetText(GetDlgItem(d, IDC_txtAddress), u"10.0.0.9");
                main.Restore();
                // A cancelled editor is gone before this next turn of its message loop.
                ActWhenShown(d, [&](HWND later) {
                    editorStayed = GetText(GetDlgItem(later, IDC_txtTitle)) == u"正在输入";
                    Click(GetDlgItem(later, IDC_cmdEdOK));
                });
            });
        }
    });
    Click(C(IDC_cmdAbout));
    EXPECT_FALSE(aboutStayed);
    Click(C(IDC_cmdNewAccounts));
    EXPECT_TRUE(editorStayed);
    ASSERT_EQ(p_.accounts.TotalAccounts(), 1);
    EXPECT_EQ(p_.accounts.GetTitleByPosition(1), u"正在输入");
}

TEST_F(Win32Face, EditorOpensTheSelectedAccountAndKeepsItsTypeLocked) {
    AddAccount(p_.accounts, Spec(u"办公室电脑", u"192.168.1.10"));
    Open();
    SelectRow(1);
    std::u16string caption, title, password;
    bool typeEnabled = true, titleFocused = false;
    DWORD selStart = 1, selEnd = 0;
    LRESULT typeShown = -1, passwordChar = 0;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_EDITOR) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            Screenshot(d, "editor");
            caption = GetText(d);
            title = GetText(GetDlgItem(d, IDC_txtTitle));
            password = GetText(GetDlgItem(d, IDC_txtEdPassword));
            passwordChar = SendDlgItemMessageW(d, IDC_txtEdPassword, EM_GETPASSWORDCHAR, 0, 0);
            typeEnabled = IsWindowEnabled(GetDlgItem(d, IDC_cmLinkType)) != FALSE;
            titleFocused = GetFocus() == GetDlgItem(d, IDC_txtTitle);
            SendDlgItemMessageW(d, IDC_txtTitle, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                                reinterpret_cast<LPARAM>(&selEnd));
            // Keys that move a list, from the keyboard where the focus is and sent to the list
            // itself, and a change the list tells of, whatever made it.
            HWND type = GetDlgItem(d, IDC_cmLinkType);
            for (const WORD key : {VK_DOWN, VK_END, VK_NEXT}) {
                PressOnKeyboard(key);
                SendMessageW(type, WM_KEYDOWN, key, 0);
                SendMessageW(type, WM_KEYUP, key, 0);
            }
            SendMessageW(type, CB_SETCURSEL, 1, 0);
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_cmLinkType, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(type));
            typeShown = SendMessageW(type, CB_GETCURSEL, 0, 0);
            SetText(GetDlgItem(d, IDC_txtTitle), u"新名字");
            Click(GetDlgItem(d, IDC_cmdEdOK));
        });
    });
    Click(C(IDC_cmdModify));
    EXPECT_EQ(caption, u"账号属性");
    EXPECT_EQ(title, u"办公室电脑");
    EXPECT_EQ(password, u"********");
    EXPECT_EQ(passwordChar, u'*');
    EXPECT_FALSE(typeEnabled);
    EXPECT_TRUE(titleFocused);
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 5u);  // the whole name, for typing over
    EXPECT_EQ(typeShown, 0);
    EXPECT_EQ(p_.accounts.GetTypesByPosition(1), 0) << "the key press reached the store";
    EXPECT_EQ(p_.accounts.TotalAccounts(), 1);
    EXPECT_EQ(p_.accounts.GetTitleByPosition(1), u"新名字");
    EXPECT_EQ(ItemText(List(), 0, 0), u"新名字");
}

// Puts the text on the clipboard.
void SetClipboard(const std::u16string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::wstring wide = W(text);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(data), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

// Types into a box as the keyboard does: a character message for each character, u'←' as the
// left arrow key and Ctrl+V's character (0x16) as a paste.
void TypeInto(HWND box, std::u16string_view keys) {
    for (const char16_t key : keys) {
        if (key == u'←') {
            SendMessageW(box, WM_KEYDOWN, VK_LEFT, 0);
            SendMessageW(box, WM_KEYUP, VK_LEFT, 0);
        } else {
            SendMessageW(box, WM_CHAR, key, 0);
        }
    }
}

// The size boxes keep the digits typed into them in the order typed: a letter or a point is
// dropped as it is typed, and what a paste brings in loses its other characters without the
// caret leaving its place.
TEST_F(Win32Face, EditorSizeBoxesKeepTheDigitsInTheOrderTyped) {
    struct Case {
        const char16_t* width;
        const char16_t* height;
        std::int16_t storedWidth, storedHeight;
    };
    const Case cases[] = {
        {u"1280", u"7a68", 1280, 768},
        {u"8a0.0", u"600", 800, 600},
        // "19", back one, paste "2a0", then "8": 1, 20 and 8 in the middle, 9 at the end.
        {u"19←\x16"
         u"8",
         u"x1y0z", 12089, 10},
    };
    SetClipboard(u"2a0");
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Utf8(c.width));
        SetDialogShownHook([&](HWND dialog, int id) {
            if (id != IDD_EDITOR) {
                return;
            }
            ActWhenShown(dialog, [&](HWND d) {
                for (const auto& [id, keys] : {std::pair{IDC_txtDesktopWidth, c.width},
                                               std::pair{IDC_txtDesktopHeight, c.height}}) {
                    HWND box = GetDlgItem(d, id);
                    SetText(box, u"");
                    TypeInto(box, keys);
                }
                Click(GetDlgItem(d, IDC_cmdEdOK));
            });
        });
        const auto before = p_.accounts.TotalAccounts();
        Click(C(IDC_cmdNewAccounts));
        EXPECT_TRUE(prompt_.asked.empty());
        ASSERT_EQ(p_.accounts.TotalAccounts(), before + 1);
        const AccountRecord* stored = p_.accounts.At(p_.accounts.TotalAccounts());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->DesktopWidth, c.storedWidth);
        EXPECT_EQ(stored->DesktopHeight, c.storedHeight);
    }
}

// Each field of the account shown on its own control of the editor, and what is typed into
// each control stored into its own field: every value apart from the others, so that two
// controls that swapped places show it.
TEST_F(Win32Face, EditorShowsEachFieldOnItsOwnControlAndStoresEachControlIntoItsField) {
    AccountSpec account = Spec(u"办公室电脑", u"192.168.1.10");
    account.user = u"张三";
    account.password = u"旧口令";
    account.domain = u"研发部";
    account.width = 1280;
    account.height = 1000;
    account.screen = 1;  // windowed: chkScreen clear
    account.auth = 2;
    account.icons = 1;  // chkIcons ticked
    AddAccount(p_.accounts, account);
    Open();
    SelectRow(1);
    struct Box {
        int id;
        std::u16string shown;
        const char16_t* typed;
    };
    std::vector<Box> boxes = {
        {IDC_txtTitle, {}, u"新名字"},      {IDC_txtAddress, {}, u"10.0.0.2"},
        {IDC_txtUsername, {}, u"李四"},     {IDC_txtDomain, {}, u"测试部"},
        {IDC_txtDesktopWidth, {}, u"1440"}, {IDC_txtDesktopHeight, {}, u"900"}};
    std::u16string password;
    LRESULT type = -1, authentication = -1;
    UINT screen = BST_INDETERMINATE, icons = BST_INDETERMINATE;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_EDITOR) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            for (Box& box : boxes) {
                box.shown = GetText(GetDlgItem(d, box.id));
            }
            password = GetText(GetDlgItem(d, IDC_txtEdPassword));
            type = SendDlgItemMessageW(d, IDC_cmLinkType, CB_GETCURSEL, 0, 0);
            authentication = SendDlgItemMessageW(d, IDC_cbAuthentication, CB_GETCURSEL, 0, 0);
            screen = IsDlgButtonChecked(d, IDC_chkScreen);
            icons = IsDlgButtonChecked(d, IDC_chkIcons);

            for (const Box& box : boxes) {
                SetText(GetDlgItem(d, box.id), box.typed);
            }
            SetFocus(GetDlgItem(d, IDC_txtEdPassword));  // empties it for a new password
            SetText(GetDlgItem(d, IDC_txtEdPassword), u"新口令");
            SendDlgItemMessageW(d, IDC_cbAuthentication, CB_SETCURSEL, 1, 0);
            Click(GetDlgItem(d, IDC_cmdEdOK));
        });
    });
    Click(C(IDC_cmdModify));

    EXPECT_EQ(boxes[0].shown, u"办公室电脑");
    EXPECT_EQ(boxes[1].shown, u"192.168.1.10");
    EXPECT_EQ(boxes[2].shown, u"张三");
    EXPECT_EQ(boxes[3].shown, u"研发部");
    EXPECT_EQ(boxes[4].shown, u"1280");
    EXPECT_EQ(boxes[5].shown, u"1000");
    EXPECT_EQ(password, u"********");
    EXPECT_EQ(type, 0);
    EXPECT_EQ(authentication, 2);
    EXPECT_EQ(screen, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(icons, static_cast<UINT>(BST_CHECKED));

    EXPECT_TRUE(prompt_.asked.empty()) << (prompt_.asked.empty() ? "" : "a message was shown");
    ASSERT_EQ(p_.accounts.TotalAccounts(), 1);
    EXPECT_EQ(p_.accounts.GetTitleByPosition(1), u"新名字");
    EXPECT_EQ(p_.accounts.GetAddressByPosition(1), u"10.0.0.2");
    EXPECT_EQ(p_.accounts.GetUsernameByPosition(1), u"李四");
    EXPECT_EQ(p_.accounts.GetDomainByPosition(1), u"测试部");
    EXPECT_EQ(p_.accounts.GetWidthByPosition(1), 1440);
    EXPECT_EQ(p_.accounts.GetHeightByPosition(1), 900);
    std::u16string stored = p_.accounts.GetPasswordByPosition(1);
    stored.erase(stored.find_last_not_of(u'\0') + 1);  // the cipher's zero padding
    EXPECT_EQ(stored, u"新口令");
    EXPECT_EQ(p_.accounts.GetTypesByPosition(1), 0);
    EXPECT_EQ(p_.accounts.GetAuthenticationByPosition(1), 1);
    EXPECT_EQ(p_.accounts.GetScreenByPosition(1), 1);  // chkScreen still clear
    EXPECT_EQ(p_.accounts.GetIconsByPosition(1), 1);   // chkIcons still ticked
}

// A QQ account chosen in a new account: the address's label and the mode's box relabelled, the
// full-screen box hidden, and only the fields a QQ login uses left on, each on its own control.
TEST_F(Win32Face, EditorTurnsOffEachFieldTheTypeLeavesOutOnItsOwnControl) {
    Open();
    std::u16string label2, iconsCaption;
    bool screenShown = true;
    std::vector<std::pair<int, bool>> enabled;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_EDITOR) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            SendDlgItemMessageW(d, IDC_cmLinkType, CB_SETCURSEL, kTypeQQ, 0);
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_cmLinkType, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_cmLinkType)));
            label2 = GetText(GetDlgItem(d, IDC_EdLabel2));
            iconsCaption = GetText(GetDlgItem(d, IDC_chkIcons));
            screenShown = IsWindowVisible(GetDlgItem(d, IDC_chkScreen)) != FALSE;
            for (const int control : {IDC_cmLinkType, IDC_txtTitle, IDC_txtAddress, IDC_txtUsername,
                                      IDC_txtEdPassword, IDC_txtDomain, IDC_cbAuthentication,
                                      IDC_txtDesktopWidth, IDC_txtDesktopHeight, IDC_chkIcons}) {
                enabled.emplace_back(control, IsWindowEnabled(GetDlgItem(d, control)) != FALSE);
            }
            Click(GetDlgItem(d, IDC_cmdEdCancel));
        });
    });
    Click(C(IDC_cmdNewAccounts));

    EXPECT_EQ(label2, u"QQ 号码(&Q)：");
    EXPECT_EQ(iconsCaption, u"隐身登录：");
    EXPECT_FALSE(screenShown);
    EXPECT_EQ(enabled, (std::vector<std::pair<int, bool>>{{IDC_cmLinkType, true},
                                                          {IDC_txtTitle, true},
                                                          {IDC_txtAddress, true},
                                                          {IDC_txtUsername, false},
                                                          {IDC_txtEdPassword, true},
                                                          {IDC_txtDomain, false},
                                                          {IDC_cbAuthentication, false},
                                                          {IDC_txtDesktopWidth, false},
                                                          {IDC_txtDesktopHeight, false},
                                                          {IDC_chkIcons, true}}));
    EXPECT_EQ(p_.accounts.TotalAccounts(), 0);
}

TEST_F(Win32Face, GateRefusesAWrongPasswordAndOpensOnTheRightOne) {
    Settings settings;
    settings.LoginPwd = u"5ebe2294ecd0e0f08eab7690d2a6ee69";  // the digest of "secret"
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    frmLogin gate(settings, prompt_, icon);
    int opened = 0;
    gate.Opened = [&] { ++opened; };
    gate.Show();
    Screenshot(gate.hwnd(), "gate");
    EXPECT_EQ(GetText(gate.hwnd()), u"输入密码");
    EXPECT_EQ(GetText(GetDlgItem(gate.hwnd(), IDC_cmdOK)), u"进入");
    EXPECT_EQ(GetText(GetDlgItem(gate.hwnd(), IDC_cmdExit)), u"退出");
    EXPECT_EQ(GetText(GetDlgItem(gate.hwnd(), IDC_LoginLabel1)), u"请输入登录程序密码：");
    // No close item in the system menu.
    EXPECT_EQ(GetMenuState(GetSystemMenu(gate.hwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND),
              static_cast<UINT>(-1));

    HWND box = GetDlgItem(gate.hwnd(), IDC_txtPassword);
    EXPECT_EQ(SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0), u'*');
    EXPECT_EQ(TipText(gate.hwnd(), GetDlgItem(gate.hwnd(), IDC_imgHelp)),
              u"1.此登录密码应该是您在高级设置中设定的管理密码\n\n2."
              u"若忘记此登录密码，可删除本程序目录下的\n"
              u"\u3000Accounts.dat文件即可使用，但这样会丢失所有\n\u3000用户账号信息！");
    SetText(box, u"Secret");
    Click(GetDlgItem(gate.hwnd(), IDC_cmdOK));
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text,
              u"输入的密码不正确，该密码应该是您在高级设置中设定的管理登录密码！");
    EXPECT_EQ(prompt_.asked[0].icon, PromptIcon::kError);
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 6u);  // all of it, so that typing replaces it

    SetText(box, u"secret");
    SendMessageW(gate.hwnd(), WM_COMMAND, IDOK, 0);  // Enter in the box
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(IsWindowVisible(gate.hwnd()));
}

TEST_F(Win32Face, TrayTurnsItsCallbackIntoOneEventPerMouseMessage) {
    cSysTray tray;
    std::vector<std::string> events;
    tray.MouseDown = [&](int b, int) { events.push_back("down" + std::to_string(b)); };
    tray.MouseUp = [&](int b, int) { events.push_back("up" + std::to_string(b)); };
    tray.MouseDblClick = [&](int b, int) { events.push_back("dbl" + std::to_string(b)); };
    tray.MouseMove = [&](int) { events.push_back("move"); };
    for (LPARAM m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                     WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN}) {
        SendMessageW(tray.window(), kTrayCallbackMessage, 0, m);
    }
    EXPECT_EQ(events,
              (std::vector<std::string>{"move", "down1", "up1", "dbl1", "down2", "up2", "dbl2"}));
}

// Start-up over a profile: with a management password the gate comes up and the main window,
// its list filled, stays hidden; a second start for the same folder finds the first.
TEST_F(Win32Face, StartUpShowsTheGateAndASecondStartFindsTheFirst) {
    AddAccount(p_.accounts, Spec(u"甲", u"10.0.0.1"));
    p_.accounts.Settings().LoginPwd = u"5ebe2294ecd0e0f08eab7690d2a6ee69";
    ASSERT_TRUE(p_.accounts.SaveAccounts().ok);

    Program program(p_.dir.File(""), prompt_, p_.accounts.ProfileFolder());
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    program.main()->Quit = [] {};
    ASSERT_NE(program.gate(), nullptr);
    EXPECT_TRUE(IsWindowVisible(program.gate()->hwnd()));
    EXPECT_FALSE(IsWindowVisible(program.main()->hwnd()));
    EXPECT_EQ(ListView_GetItemCount(program.main()->Control(IDC_lvAccounts)), 1);

    Program second(p_.dir.File(""), prompt_, p_.accounts.ProfileFolder());
    EXPECT_EQ(second.Run(), Program::Start::kOtherRunning);
    EXPECT_TRUE(prompt_.asked.empty());

    SetText(GetDlgItem(program.gate()->hwnd(), IDC_txtPassword), u"secret");
    Click(GetDlgItem(program.gate()->hwnd(), IDC_cmdOK));
    EXPECT_TRUE(IsWindowVisible(program.main()->hwnd()));
}

// Turns the program's own message loop until `done` or five seconds have passed.
bool TurnUntil(Program& program, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        program.Turn(20);
    }
    return true;
}

// Another writer (quillona-cli, another machine) changes Accounts.dat while the program runs:
// its list shows the change, with the selected account still selected where it now is and the
// list scrolled where it was. Shown, the program sees it by the folder's notification or its
// timer; in the tray by the notification alone; restored from the tray, at once.
TEST(Win32Program, AnotherWritersChangeShowsInTheList) {
    InitControlClasses();
    enum class Where { kShown, kInTray, kRestored };
    const std::pair<const char*, Where> cases[] = {
        {"shown", Where::kShown}, {"in the tray", Where::kInTray}, {"restored", Where::kRestored}};
    for (const auto& [name, where] : cases) {
        SCOPED_TRACE(name);
        testing::Profile p;
        constexpr int kAccounts = 60;
        for (int i = 1; i <= kAccounts; ++i) {
            AddAccount(p.accounts, Spec(u"账号" + U(std::to_wstring(i)), u"10.0.0.1"));
        }
        ASSERT_TRUE(p.accounts.SaveAccounts().ok);
        AnsweringPrompt prompt;
        Program program(p.dir.File(""), prompt, p.accounts.ProfileFolder());
        ASSERT_EQ(program.Run(), Program::Start::kRunning);
        frmMain& main = *program.main();
        main.Quit = [] {};
        HWND list = main.Control(IDC_lvAccounts);
        ASSERT_EQ(ListView_GetItemCount(list), kAccounts);

        // Scrolled down to row 26 at the top, an account in view selected.
        const int top = 25;
        const int perPage = ListView_GetCountPerPage(list);
        ASSERT_GE(perPage, 2);
        ListView_EnsureVisible(list, kAccounts - 1, FALSE);
        ListView_EnsureVisible(list, top, FALSE);
        ASSERT_EQ(ListView_GetTopIndex(list), top);
        const int selected = top + perPage / 2;
        ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        const std::u16string selectedTitle = ItemText(list, selected, 0);
        ASSERT_EQ(main.model().SelectedRow, selected + 1);
        if (where != Where::kShown) {
            ShowWindow(main.hwnd(), SW_HIDE);  // as in the tray
        }

        // The other writer removes the first account and adds one at the end.
        clsAccounts other(p.accounts.ProfileFolder());
        LiveAccounts otherLive(other);
        ASSERT_TRUE(otherLive.Open(u"", u"").ok);
        const CommitResult committed = otherLive.Commit([](clsAccounts& s) {
            s.Remove(1);
            AddAccount(s, Spec(u"新账号", u"10.0.0.9"));
            return ChangeStatus::kApplied;
        });
        ASSERT_TRUE(committed.Saved());

        const auto arrived = [&] {
            return ListView_GetItemCount(list) == kAccounts &&
                   ItemText(list, kAccounts - 1, 0) == u"新账号";
        };
        if (where == Where::kRestored) {
            main.Restore();
            EXPECT_TRUE(arrived()) << "shown as the window came back";
        } else {
            EXPECT_TRUE(TurnUntil(program, arrived));
        }
        EXPECT_EQ(ItemText(list, 0, 0), u"账号2");
        EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), selected - 1);
        EXPECT_EQ(ItemText(list, selected - 1, 0), selectedTitle);
        EXPECT_EQ(main.model().SelectedRow, selected);
        EXPECT_EQ(ListView_GetTopIndex(list), top);
        EXPECT_TRUE(prompt.asked.empty());
    }
}

// The end of the session: the program lets it end (every change is on disk already), and when
// it does end, the program's later work (the retiring of connection files) is done before the
// window answers, since the process may end right after; a session that goes on changes nothing.
TEST(Win32Program, EndOfSessionFinishesTheLaterWorkAndEnds) {
    InitControlClasses();
    testing::Profile p;
    AddAccount(p.accounts, Spec(u"甲", u"10.0.0.1"));
    ASSERT_TRUE(p.accounts.SaveAccounts().ok);
    AnsweringPrompt prompt;
    Program program(p.dir.File(""), prompt, p.accounts.ProfileFolder());
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    HWND main = program.main()->hwnd();
    int quits = 0;
    program.main()->Quit = [&] { ++quits; };
    bool retired = false;
    program.later().RunLater(std::chrono::milliseconds(100), [&] { retired = true; });

    EXPECT_EQ(SendMessageW(main, WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(main, WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(retired);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(IsWindowVisible(main));

    SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(retired);
    EXPECT_EQ(program.later().Pending(), 0u);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_TRUE(prompt.asked.empty());
}

// The settings dialog: the password panel opened, a mismatch refused with the dialog kept open
// and the new password's box focused, then the same password twice stores its digest and the
// option ticked; the main window is shown afterwards.
TEST_F(Win32Face, SettingsStoreAPasswordSetThroughThePanel) {
    frmMain& main = Open();
    struct Seen {
        std::u16string caption, button, tips, passwordChars;
        bool newShown = true, oldShown = true, oldEnabled = true, browseEnabled = true;
    } atLoad, opened;
    bool openAfterMismatch = false, newFocused = false;
    DWORD selStart = 1, selEnd = 0;
    const auto look = [](HWND d) {
        Seen s;
        s.caption = GetText(d);
        s.button = GetText(GetDlgItem(d, IDC_cmdSetPassword));
        s.tips = GetText(GetDlgItem(d, IDC_lblTips));
        s.newShown = IsWindowVisible(GetDlgItem(d, IDC_txtNewPassword)) != FALSE;
        s.oldShown = IsWindowVisible(GetDlgItem(d, IDC_txtOldPassword)) != FALSE;
        s.oldEnabled = IsWindowEnabled(GetDlgItem(d, IDC_txtOldPassword)) != FALSE;
        s.browseEnabled = IsWindowEnabled(GetDlgItem(d, IDC_cmdAdvBrowse)) != FALSE;
        for (const int id : {IDC_txtOldPassword, IDC_txtNewPassword, IDC_txtConfirm}) {
            s.passwordChars +=
                static_cast<char16_t>(SendDlgItemMessageW(d, id, EM_GETPASSWORDCHAR, 0, 0));
        }
        return s;
    };
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ADVANCED) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            atLoad = look(d);
            Click(GetDlgItem(d, IDC_cmdSetPassword));
            opened = look(d);
            Screenshot(d, "advanced");
            SetText(GetDlgItem(d, IDC_txtNewPassword), u"secret");
            SetText(GetDlgItem(d, IDC_txtConfirm), u"Secret");
            Click(GetDlgItem(d, IDC_cmdAdvOK));
            openAfterMismatch = IsWindow(d) && IsWindowVisible(d);
            newFocused = GetFocus() == GetDlgItem(d, IDC_txtNewPassword);
            SendDlgItemMessageW(d, IDC_txtNewPassword, EM_GETSEL,
                                reinterpret_cast<WPARAM>(&selStart),
                                reinterpret_cast<LPARAM>(&selEnd));
            SetText(GetDlgItem(d, IDC_txtConfirm), u"secret");
            Click(GetDlgItem(d, IDC_chkMinSysTray));
            Click(GetDlgItem(d, IDC_cmdAdvOK));
        });
    });
    Click(C(IDC_cmdAdvanced));

    EXPECT_EQ(atLoad.caption, u"高级设置");
    EXPECT_EQ(atLoad.passwordChars, u"***");
    EXPECT_EQ(atLoad.button, u"设置管理密码(&S)");
    EXPECT_EQ(atLoad.tips, u"注意:新密码为空表示无需密码进入");
    EXPECT_FALSE(atLoad.newShown);
    EXPECT_FALSE(atLoad.oldShown);
    EXPECT_FALSE(atLoad.browseEnabled);
    EXPECT_EQ(opened.button, u"取消管理密码(&D)");
    EXPECT_TRUE(opened.newShown);
    EXPECT_TRUE(opened.oldShown);
    EXPECT_FALSE(opened.oldEnabled);  // nothing to give while no password is set

    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text, u"两次输入的新密码不一致,请重新输入!");
    EXPECT_EQ(prompt_.asked[0].title, u"设置密码");
    EXPECT_TRUE(openAfterMismatch);
    EXPECT_TRUE(newFocused);
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 6u);

    EXPECT_EQ(p_.accounts.Settings().LoginPwd, u"5ebe2294ecd0e0f08eab7690d2a6ee69");
    EXPECT_TRUE(p_.accounts.Settings().IsMinSysTray);
    EXPECT_TRUE(IsWindowVisible(main.hwnd()));
}

// The program list: its rows, a program picked for the selected row, a press outside the rows
// turning Browse and Clear off again, and Cancel storing nothing of what was changed.
TEST_F(Win32Face, SettingsProgramListAndCancel) {
    p_.accounts.QQPath(u"C:\\QQ\\QQ.exe");
    Open();
    ScriptedPicker picker;
    picker.answers = {u"D:\\Tools\\TM.EXE"};
    main_->SetFilePicker(picker);
    const std::u16string pwdBefore = p_.accounts.Settings().LoginPwd;
    const std::u16string tmBefore = p_.accounts.TMPath();
    const bool topBefore = p_.accounts.Settings().IsWindowTop;
    std::vector<std::u16string> rows;
    std::u16string pickedRow;
    bool browseOnSelect = false, clearOnSelect = false;
    bool browseAfterOutside = true, clearAfterOutside = true;
    int selectedAfterOutside = 0;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ADVANCED) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            HWND list = GetDlgItem(d, IDC_lvParameter);
            for (int i = 0; i < ListView_GetItemCount(list); ++i) {
                rows.push_back(ItemText(list, i, 0) + u"|" + ItemText(list, i, 1));
            }
            ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
            browseOnSelect = IsWindowEnabled(GetDlgItem(d, IDC_cmdAdvBrowse)) != FALSE;
            clearOnSelect = IsWindowEnabled(GetDlgItem(d, IDC_cmdAdvClear)) != FALSE;
            Click(GetDlgItem(d, IDC_cmdAdvBrowse));
            pickedRow = ItemText(list, 1, 1);

            RECT last, client;
            ListView_GetItemRect(list, 2, &last, LVIR_BOUNDS);
            GetClientRect(list, &client);
            const int y = last.bottom + 4;
            if (y < client.bottom) {
                SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, y));
                SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(10, y));
            }
            browseAfterOutside = IsWindowEnabled(GetDlgItem(d, IDC_cmdAdvBrowse)) != FALSE;
            clearAfterOutside = IsWindowEnabled(GetDlgItem(d, IDC_cmdAdvClear)) != FALSE;
            selectedAfterOutside = ListView_GetNextItem(list, -1, LVNI_SELECTED);

            Click(GetDlgItem(d, IDC_chkWindowTop));
            Click(GetDlgItem(d, IDC_cmdSetPassword));
            SetText(GetDlgItem(d, IDC_txtNewPassword), u"x");
            SetText(GetDlgItem(d, IDC_txtConfirm), u"x");
            Click(GetDlgItem(d, IDC_cmdAdvCancel));
        });
    });
    Click(C(IDC_cmdAdvanced));

    EXPECT_EQ(rows, (std::vector<std::u16string>{u"QQ|C:\\QQ\\QQ.exe", u"TM|" + tmBefore,
                                                 u"QQ游戏|" + p_.accounts.QQGamePath()}));
    EXPECT_TRUE(browseOnSelect);
    EXPECT_TRUE(clearOnSelect);
    ASSERT_EQ(picker.asked.size(), 1u);
    EXPECT_TRUE(picker.asked[0].openMode);
    EXPECT_EQ(picker.asked[0].title, u"打开文件");
    EXPECT_EQ(picker.asked[0].filter, u"可执行文件(*.exe)|*.exe|所有文件(*.*)|*.*");
    EXPECT_EQ(picker.asked[0].initialPath, tmBefore);
    EXPECT_EQ(pickedRow, u"D:\\Tools\\TM.EXE");
    EXPECT_FALSE(browseAfterOutside);
    EXPECT_FALSE(clearAfterOutside);
    EXPECT_EQ(selectedAfterOutside, -1);

    EXPECT_TRUE(prompt_.asked.empty());
    EXPECT_EQ(p_.accounts.TMPath(), tmBefore);
    EXPECT_EQ(p_.accounts.Settings().LoginPwd, pwdBefore);
    EXPECT_EQ(p_.accounts.Settings().IsWindowTop, topBefore);
}

// Each option shown on its own check box, and each box's tick stored into its own option: one
// option set at a time, its box cleared and the next one's ticked.
TEST_F(Win32Face, SettingsShowEachOptionOnItsOwnBoxAndStoreEachBoxIntoItsOption) {
    struct Option {
        int id;
        bool Settings::*field;
    };
    const Option options[] = {{IDC_chkWindowTop, &Settings::IsWindowTop},
                              {IDC_chkMinSysTray, &Settings::IsMinSysTray},
                              {IDC_chkSaveRdpFile, &Settings::IsSaveRdpFile},
                              {IDC_chkDblClkRun, &Settings::IsDblClkRun},
                              {IDC_chkCloseAfterRun, &Settings::IsCloseAfterRun}};
    constexpr std::size_t kCount = std::size(options);
    Open();
    for (std::size_t set = 0; set < kCount; ++set) {
        SCOPED_TRACE(options[set].id);
        const std::size_t next = (set + 1) % kCount;
        for (std::size_t i = 0; i < kCount; ++i) {
            p_.accounts.Settings().*options[i].field = i == set;
        }
        std::vector<int> ticked;
        SetDialogShownHook([&](HWND dialog, int id) {
            if (id != IDD_ADVANCED) {
                return;
            }
            ActWhenShown(dialog, [&](HWND d) {
                for (const Option& option : options) {
                    if (IsDlgButtonChecked(d, option.id) == BST_CHECKED) {
                        ticked.push_back(option.id);
                    }
                }
                Click(GetDlgItem(d, options[set].id));
                Click(GetDlgItem(d, options[next].id));
                Click(GetDlgItem(d, IDC_cmdAdvOK));
            });
        });
        Click(C(IDC_cmdAdvanced));
        EXPECT_EQ(ticked, std::vector<int>{options[set].id});
        for (std::size_t i = 0; i < kCount; ++i) {
            SCOPED_TRACE(options[i].id);
            EXPECT_EQ(p_.accounts.Settings().*options[i].field, i == next);
        }
    }
    EXPECT_TRUE(prompt_.asked.empty());
}

// The settings window's buttons, labels and password boxes each show their own state: the
// program buttons their captions; in the opened panel, with no password yet, the old
// password's label and box turned off and the others on; what was typed stays in each box
// after OK refused it.
TEST_F(Win32Face, SettingsShowEachButtonLabelAndBoxOnItsOwnControl) {
    Open();
    const std::u16string pwdBefore = p_.accounts.Settings().LoginPwd;
    std::u16string browse, clear, newText, confirmText, oldText;
    std::vector<std::pair<int, bool>> shown, enabled;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ADVANCED) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            browse = GetText(GetDlgItem(d, IDC_cmdAdvBrowse));
            clear = GetText(GetDlgItem(d, IDC_cmdAdvClear));
            Click(GetDlgItem(d, IDC_cmdSetPassword));
            for (const int control : {IDC_lblOldPassword, IDC_txtOldPassword, IDC_lblNewPassword,
                                      IDC_txtNewPassword, IDC_lblConfirm, IDC_txtConfirm}) {
                shown.emplace_back(control, IsWindowVisible(GetDlgItem(d, control)) != FALSE);
                enabled.emplace_back(control, IsWindowEnabled(GetDlgItem(d, control)) != FALSE);
            }
            SetText(GetDlgItem(d, IDC_txtNewPassword), u"甲乙");
            SetText(GetDlgItem(d, IDC_txtConfirm), u"丙");
            Click(GetDlgItem(d, IDC_cmdAdvOK));  // refused: the two differ
            oldText = GetText(GetDlgItem(d, IDC_txtOldPassword));
            newText = GetText(GetDlgItem(d, IDC_txtNewPassword));
            confirmText = GetText(GetDlgItem(d, IDC_txtConfirm));
            Click(GetDlgItem(d, IDC_cmdAdvCancel));
        });
    });
    Click(C(IDC_cmdAdvanced));

    EXPECT_EQ(browse, u"浏览(&B)");
    EXPECT_EQ(clear, u"清除(&C)");
    EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{IDC_lblOldPassword, true},
                                                        {IDC_txtOldPassword, true},
                                                        {IDC_lblNewPassword, true},
                                                        {IDC_txtNewPassword, true},
                                                        {IDC_lblConfirm, true},
                                                        {IDC_txtConfirm, true}}));
    EXPECT_EQ(enabled, (std::vector<std::pair<int, bool>>{{IDC_lblOldPassword, false},
                                                          {IDC_txtOldPassword, false},
                                                          {IDC_lblNewPassword, true},
                                                          {IDC_txtNewPassword, true},
                                                          {IDC_lblConfirm, true},
                                                          {IDC_txtConfirm, true}}));
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text, u"两次输入的新密码不一致,请重新输入!");
    EXPECT_EQ(oldText, u"");
    EXPECT_EQ(newText, u"甲乙");
    EXPECT_EQ(confirmText, u"丙");
    EXPECT_EQ(p_.accounts.Settings().LoginPwd, pwdBefore);
}

// The encryption window: AES on the text area and back, the cipher mode relabelling the
// buttons and turning the key box off, the key label emptying the key, and the clipboard
// buttons.
// The tooltip that the dialog's tooltip window shows for one of its controls; "" for none.
std::u16string TipText(HWND dialog, HWND control) {
    struct Search {
        HWND owner;
        HWND tips = nullptr;
    } search{dialog};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && GetWindow(window, GW_OWNER) == s->owner) {
                s->tips = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.tips == nullptr) {
        return u"";
    }
    wchar_t text[256] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = dialog;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = text;
    SendMessageW(search.tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
    return std::u16string(text, text + wcslen(text));
}

TEST_F(Win32Face, EncryptionWindowCiphersTheTextAndRelabelsItsButtons) {
    Open();
    const std::u16string text = u"你好, world";
    std::u16string caption, key, cipherText, plainText, keyAfterLabel, pasted;
    std::vector<std::u16string> rdpCaptions, aesCaptions;
    std::u16string rdpTip, aesTip;
    bool keyEnabledInRdp = true, keyEnabledInAes = false;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ENCRYPTION) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            Screenshot(d, "encryption");
            caption = GetText(d);
            key = GetText(GetDlgItem(d, IDC_txtKey));
            HWND contents = GetDlgItem(d, IDC_txtContents);
            SetText(contents, text);
            Click(GetDlgItem(d, IDC_cmdEncrypt));
            cipherText = GetText(contents);
            Click(GetDlgItem(d, IDC_cmdDecrypt));
            plainText = GetText(contents);

            Click(GetDlgItem(d, IDC_chkCrypt32));
            rdpCaptions = {GetText(GetDlgItem(d, IDC_cmdEncrypt)),
                           GetText(GetDlgItem(d, IDC_cmdDecrypt))};
            keyEnabledInRdp = IsWindowEnabled(GetDlgItem(d, IDC_txtKey)) != FALSE;
            rdpTip = TipText(d, GetDlgItem(d, IDC_cmdEncrypt));
            Click(GetDlgItem(d, IDC_chkCrypt32));
            aesTip = TipText(d, GetDlgItem(d, IDC_cmdEncrypt));
            aesCaptions = {GetText(GetDlgItem(d, IDC_cmdEncrypt)),
                           GetText(GetDlgItem(d, IDC_cmdDecrypt))};
            keyEnabledInAes = IsWindowEnabled(GetDlgItem(d, IDC_txtKey)) != FALSE;

            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_lblPassword, STN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_lblPassword)));
            keyAfterLabel = GetText(GetDlgItem(d, IDC_txtKey));

            Click(GetDlgItem(d, IDC_cmdCopyAll));
            Click(GetDlgItem(d, IDC_cmdClearText));
            Click(GetDlgItem(d, IDC_cmdPlaster));
            pasted = GetText(contents);
            Click(GetDlgItem(d, IDC_cmdEncExit));
        });
    });
    SendMessageW(main_->hwnd(), WM_COMMAND, IDM_mnuTools, 0);

    EXPECT_EQ(caption, u"加密解密");
    EXPECT_EQ(key, u"Zilivmj Gmyrrmkgwsv");
    EXPECT_NE(cipherText, text);
    EXPECT_FALSE(cipherText.empty());
    EXPECT_EQ(plainText, text);
    EXPECT_EQ(rdpCaptions, (std::vector<std::u16string>{u"RDP加密(&E)", u"RDP解密(&F)"}));
    EXPECT_FALSE(keyEnabledInRdp);
    EXPECT_EQ(aesCaptions, (std::vector<std::u16string>{u"AES加密(&E)", u"AES解密(&F)"}));
    EXPECT_TRUE(keyEnabledInAes);
    EXPECT_EQ(rdpTip, u"RDP(Crypt32) 加密");
    EXPECT_EQ(aesTip, u"AES 加密");
    EXPECT_EQ(keyAfterLabel, u"");
    EXPECT_EQ(pasted, text);
    EXPECT_TRUE(prompt_.asked.empty());
}

// With "加密转换文件" ticked the ciphers work from file to file on the worker thread: the
// window is off while the work runs and on again afterwards, and deciphering the enciphered
// file gives the first file's bytes back.
TEST_F(Win32Face, EncryptionWindowCiphersFilesOnAWorkerThread) {
    Open();
    const std::string bytes = "Quillona file work\r\n第二行\r\n";
    testing::WriteBytes(p_.dir.path() / "in.txt", bytes);
    bool enabledAfter = false;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ENCRYPTION) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            Click(GetDlgItem(d, IDC_chkFiles));
            SetText(GetDlgItem(d, IDC_txtInFiles), p_.dir.File("in.txt"));
            SetText(GetDlgItem(d, IDC_txtOutFiles), p_.dir.File("out.dat"));
            Click(GetDlgItem(d, IDC_cmdEncrypt));
            SetText(GetDlgItem(d, IDC_txtInFiles), p_.dir.File("out.dat"));
            SetText(GetDlgItem(d, IDC_txtOutFiles), p_.dir.File("back.txt"));
            Click(GetDlgItem(d, IDC_cmdDecrypt));
            enabledAfter = IsWindowEnabled(d) != FALSE;
            Click(GetDlgItem(d, IDC_cmdEncExit));
        });
    });
    Click(C(IDC_cmdOption));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(C(IDC_cmdOption)) != FALSE; }));
    Click(C(IDC_cmdAdvanced));  // "工具(&T)" while the tools panel is in view
    EXPECT_TRUE(enabledAfter);
    ASSERT_TRUE(fs::exists(p_.dir.path() / "out.dat"));
    EXPECT_NE(testing::ReadBytes(p_.dir.path() / "out.dat"), bytes);
    EXPECT_EQ(testing::ReadBytes(p_.dir.path() / "back.txt"), bytes);
}

// The colour the screen shows at a point of a window's client area.
COLORREF ScreenPixel(HWND window, POINT client) {
    ClientToScreen(window, &client);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, client.x, client.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Watches for a message box of this thread with the caption: once it has been up a moment,
// reads what the screen shows at the top left of its face, then presses Enter on it.
class MessageBoxReader {
  public:
    explicit MessageBoxReader(std::u16string caption) : caption_(std::move(caption)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 50, &Tick);
    }
    ~MessageBoxReader() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    MessageBoxReader(const MessageBoxReader&) = delete;
    MessageBoxReader& operator=(const MessageBoxReader&) = delete;

    std::optional<COLORREF> colour;  // what the screen showed inside the box
    HWND owner = nullptr;
    bool topMost = false;
    bool answered = false;

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MessageBoxReader* self = current_;
        if (self == nullptr || self->answered) {
            return;
        }
        struct Search {
            const std::u16string& caption;
            HWND found = nullptr;
        } search{self->caption_};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                wchar_t name[16] = {};
                GetClassNameW(window, name, 16);
                if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window) &&
                    GetText(window) == s->caption) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr || ++self->ticks_ < 8) {
            return;  // not up yet, or up for less than 400 ms: its paint is let through first
        }
        self->colour = ScreenPixel(search.found, {3, 3});
        self->owner = GetWindow(search.found, GW_OWNER);
        self->topMost = (GetWindowLongPtrW(search.found, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        self->answered = true;
        PostMessageW(search.found, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(search.found, WM_COMMAND, IDOK, 0);
    }

    static inline MessageBoxReader* current_ = nullptr;
    std::u16string caption_;
    UINT_PTR timer_ = 0;
    int ticks_ = 0;
};

// The windows' message boxes as the user sees them: through the operating system's
// MessageBoxW, owned by the dialog that asked. Each one is painted while it is up: the screen
// inside it shows its face, not the black of a window nothing has drawn into.
class Win32FaceOnScreen : public ::testing::TestWithParam<bool> {};

// The dialog a case asked from.
HWND& Active() {
    static HWND dialog = nullptr;
    return dialog;
}

TEST_P(Win32FaceOnScreen, MessageBoxesOfTheDialogsArePainted) {
    InitControlClasses();
    testing::Profile p;
    p.accounts.Settings().IsWindowTop = GetParam();  // every window above the others, or not
    Win32Prompt prompt;
    testing::QueuedWork later;
    testing::RecordingProcesses processes;
    testing::FixedClock clock;
    LaunchHost host{p.accounts, prompt, later, processes, clock};
    frmMain main(host, prompt, p.dir.File(""));
    main.Quit = [] {};
    main.RefreshAccounts();
    main.ShowAndFocus();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Case {
        const char* what;
        std::u16string caption;
        std::function<void()> open;  // opens the dialog, whose hook then asks for the box
        std::function<void(HWND)> ask;
    };
    const std::vector<Case> cases = {
        {"the encryption window's length", u"字符长度",
         [&] { SendMessageW(main.hwnd(), WM_COMMAND, IDM_mnuTools, 0); },
         [](HWND d) {
             Active() = d;
             SetText(GetDlgItem(d, IDC_txtContents), u"你好");
             Click(GetDlgItem(d, IDC_cmdStrlen));
             Click(GetDlgItem(d, IDC_cmdEncExit));
         }},
        {"the settings' password message", u"设置密码",
         [&] { Click(main.Control(IDC_cmdAdvanced)); },
         [](HWND d) {
             Active() = d;
             Click(GetDlgItem(d, IDC_cmdSetPassword));
             SetText(GetDlgItem(d, IDC_txtNewPassword), u"secret");
             SetText(GetDlgItem(d, IDC_txtConfirm), u"Secret");
             Click(GetDlgItem(d, IDC_cmdAdvOK));
             Click(GetDlgItem(d, IDC_cmdAdvCancel));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxReader reader(c.caption);
        SetDialogShownHook([&](HWND dialog, int id) {
            if (id == IDD_ENCRYPTION || id == IDD_ADVANCED) {
                ActWhenShown(dialog, c.ask);
            }
        });
        c.open();
        SetDialogShownHook({});
        EXPECT_TRUE(reader.answered);
        ASSERT_TRUE(reader.colour.has_value());
        EXPECT_NE(*reader.colour, RGB(0, 0, 0));
        EXPECT_EQ(*reader.colour, face) << std::hex << *reader.colour;
        // Owned by the dialog that asked, and above the others as it is: no window manager
        // stacks the box under its owner.
        EXPECT_EQ(reader.owner, Active());
        EXPECT_EQ(reader.topMost, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(WindowTop, Win32FaceOnScreen, ::testing::Bool());

// Runs the thread's queued messages through the main window's message filter, as the
// program's message loop does.
void PumpThrough(frmMain& main) {
    for (int round = 0; round < 5; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!main.DialogMessage(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        Sleep(2);
    }
}

std::u16string NumberText(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Presses a key on a window through the message loop, with Ctrl and Shift held as told.
void PressKey(frmMain& main, HWND window, WPARAM key, bool control = false, bool shift = false) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    PumpThrough(main);
    keys[VK_CONTROL] = 0;
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Types text into a box through the message loop.
void TypeThrough(frmMain& main, HWND box, std::u16string_view text) {
    for (const char16_t c : text) {
        PostMessageW(box, WM_CHAR, c, 1);
    }
    PumpThrough(main);
}

// Ctrl+F opens the find box over the main window's model: typing selects the first match,
// Enter and F3 the next one, Shift+F3 and its button the previous one, round the ends of the
// list; F3 in the main window goes on with the box's text; a text nothing holds is told.
TEST_F(Win32Face, FindBoxSelectsTheAccountsItsKeysFind) {
    for (int i = 1; i <= 25; ++i) {
        AddAccount(p_.accounts, Spec(u"host-" + NumberText(i), u"10.0.0." + NumberText(i)));
    }
    frmMain& main = Open();
    const auto shown = [&] { return ListView_GetNextItem(List(), -1, LVNI_SELECTED) + 1; };

    PressKey(main, List(), 'F', true);
    frmFind* box = main.findBox();
    ASSERT_NE(box, nullptr);
    HWND find = box->hwnd();
    HWND text = GetDlgItem(find, IDC_txtFind);
    EXPECT_TRUE(IsWindowVisible(find));
    EXPECT_EQ(GetWindow(find, GW_OWNER), main.hwnd());
    EXPECT_EQ(GetText(find), u"查找账号");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(find, IDC_cmdFindNext)));
    EXPECT_EQ(GetFocus(), text);

    // "host-2" is in rows 2 and 20 to 25.
    TypeThrough(main, text, u"host-2");
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(main.model().SelectedRow, 2);
    EXPECT_TRUE(IsWindowEnabled(C(IDC_cmdModify))) << "selected as a click selects";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(find, IDC_cmdFindNext)));
    Screenshot(find, "find");
    struct Step {
        WPARAM key;  // 0: the previous button
        bool shift;
        int row;
    };
    for (const Step& step :
         {Step{VK_RETURN, false, 20}, Step{VK_F3, false, 21}, Step{VK_F3, true, 20},
          Step{VK_F3, true, 2}, Step{0, false, 25}, Step{VK_F3, false, 2}}) {
        if (step.key == 0) {
            Click(GetDlgItem(find, IDC_cmdFindPrevious));
        } else {
            PressKey(main, text, step.key, false, step.shift);
        }
        EXPECT_EQ(shown(), step.row) << step.key << (step.shift ? " with Shift" : "");
    }
    PressKey(main, List(), VK_F3);
    EXPECT_EQ(shown(), 20) << "F3 in the list";
    PressKey(main, List(), VK_F3, false, true);
    EXPECT_EQ(shown(), 2) << "Shift+F3 in the list";
    EXPECT_TRUE(prompt_.asked.empty());

    // Ctrl+Enter in the box starts the account found, as 连接 does; the selection stays.
    ASSERT_TRUE(processes_.starts.empty());
    PressKey(main, text, VK_RETURN, true);
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_TRUE(testing::Names(processes_.starts[0], u"host-2.rdp"));
    EXPECT_EQ(shown(), 2);
    prompt_.asked.clear();  // what the start said: Wine has no mstsc.exe to start

    SendMessageW(text, EM_SETSEL, 0, -1);
    TypeThrough(main, text, u"nowhere");
    EXPECT_EQ(GetText(GetDlgItem(find, IDC_lblFindStatus)), u"找不到：nowhere");
    EXPECT_EQ(shown(), 2);
    PressKey(main, text, VK_RETURN);
    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(prompt_.asked[0].text, u"找不到：nowhere");

    // Closed and opened again, the box keeps its text, selected for typing over.
    PressKey(main, text, VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(find));
    PressKey(main, List(), 'F', true);
    EXPECT_EQ(main.findBox(), box);
    EXPECT_TRUE(IsWindowVisible(find));
    DWORD start = 1, end = 0;
    SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 7u);
}

// A drop handle naming the files, as the shell hands one over with WM_DROPFILES.
HDROP MakeDrop(const std::vector<std::u16string>& files) {
    std::wstring list;
    for (const std::u16string& f : files) {
        list += W(f);
        list += L'\0';
    }
    list += L'\0';
    const std::size_t bytes = list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), bytes);
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Files dropped on the window become accounts through the model's import, listed and saved,
// and the window tells what it did, naming the file it could not read.
TEST_F(Win32Face, DroppedFilesBecomeAccountsAndTheWindowTellsWhatItDid) {
    AddAccount(p_.accounts, Spec(u"one", u"10.0.0.1"));
    frmMain& main = Open();
    EXPECT_NE(GetWindowLongPtrW(main.hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    testing::WriteBytes(p_.dir.path() / "lab.rdp", "full address:s:10.0.0.2\r\n");
    testing::WriteBytes(p_.dir.path() / "list.csv", "title,address\nweb,10.0.0.3\n");
    const std::u16string gone = p_.dir.File("gone.rdp");
    PostMessageW(
        main.hwnd(), WM_DROPFILES,
        reinterpret_cast<WPARAM>(MakeDrop({p_.dir.File("lab.rdp"), p_.dir.File("list.csv"), gone})),
        0);
    ASSERT_TRUE(PumpUntil([&] { return !prompt_.asked.empty(); }));

    ASSERT_EQ(prompt_.asked.size(), 1u);
    EXPECT_EQ(
        prompt_.asked[0].text.rfind(u"已导入 2 个账号。\n未导入：\n" + gone + u"：无法读取：", 0),
        0u)
        << testing::Utf8(prompt_.asked[0].text);
    EXPECT_EQ(prompt_.asked[0].icon, PromptIcon::kWarning);
    EXPECT_EQ(ListTitles(), u"one lab web ");
    EXPECT_EQ(ItemText(List(), 2, 1), u"10.0.0.3");
    EXPECT_EQ(StoreTitles(), u"one lab web ");
}

// How far apart two colours are: the largest difference of their red, green and blue.
int ColourDistance(COLORREF a, COLORREF b) {
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

// What both faces show alike on the main window: the credit line's text, the banner's picture
// (a gradient from dark to light blue, not a plain colour) with the link's tip on it, and the
// tools panel's groups in the middle of the panel.
TEST_F(Win32Face, MainWindowShowsTheCreditTheBannersPictureAndTheCentredToolsAsQtDoes) {
    frmMain& main = Open();
    int turns = 0;
    PumpUntil([&] { return ++turns > 50; });  // let it paint
    EXPECT_EQ(GetText(C(IDC_lblPowered)), u"Powered by Quillona 远程桌面连接管理");
    EXPECT_EQ(TipText(main.hwnd(), C(IDC_lblHomePage)), u"作者主页");
    HWND banner = C(IDC_Picture1);
    RECT r;
    GetClientRect(banner, &r);
    // The picture's gradient runs from #0d3b7a at the left through #1e6fc0 at 55 % of its width.
    EXPECT_LE(ColourDistance(ScreenPixel(banner, {1, r.bottom - 2}), RGB(0x0d, 0x3b, 0x7a)), 24)
        << std::hex << ScreenPixel(banner, {1, r.bottom - 2});
    const POINT middle{r.right * 55 / 100, r.bottom - 2};
    EXPECT_LE(ColourDistance(ScreenPixel(banner, middle), RGB(0x1e, 0x6f, 0xc0)), 24)
        << std::hex << ScreenPixel(banner, middle);

    HWND tools = main.ToolsPanelWindow();
    RECT panel;
    GetClientRect(tools, &panel);
    for (const int id : {IDC_Frame3, IDC_Frame4}) {
        RECT group;
        GetWindowRect(GetDlgItem(tools, id), &group);
        MapWindowPoints(nullptr, tools, reinterpret_cast<POINT*>(&group), 2);
        EXPECT_LE(std::abs(group.left - (panel.right - group.right)), 1)
            << id << ": " << group.left << " to the left, " << panel.right - group.right
            << " to the right";
    }
}

// The about box shows the product picture the Qt face shows, on the box's own face where the
// picture is transparent, and the tips of its two links.
TEST_F(Win32Face, AboutBoxShowsTheProductPictureAndTheLinksTips) {
    Open();
    HBITMAP picture = nullptr;
    RECT room{};
    std::u16string forumTip, homeTip;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ABOUT) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            Screenshot(d, "about");
            forumTip = TipText(d, GetDlgItem(d, IDC_AboutLabel5));
            homeTip = TipText(d, GetDlgItem(d, IDC_AboutLabel6));
            GetClientRect(GetDlgItem(d, IDC_Image1), &room);
            // A copy: the box's own goes with it.
            picture =
                static_cast<HBITMAP>(CopyImage(reinterpret_cast<HANDLE>(SendDlgItemMessageW(
                                                   d, IDC_Image1, STM_GETIMAGE, IMAGE_BITMAP, 0)),
                                               IMAGE_BITMAP, 0, 0, 0));
            Click(GetDlgItem(d, IDC_cmdClose));
        });
    });
    Click(C(IDC_cmdAbout));
    EXPECT_EQ(forumTip, u"论坛支持");
    EXPECT_EQ(homeTip, u"软件主页");
    ASSERT_NE(picture, nullptr);
    BITMAP size{};
    GetObjectW(picture, sizeof size, &size);
    EXPECT_LE(size.bmWidth, room.right);
    EXPECT_LE(size.bmHeight, room.bottom);
    // The picture is 200 by 180.
    EXPECT_NEAR(static_cast<double>(size.bmWidth) / size.bmHeight, 200.0 / 180.0, 0.03);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    const COLORREF corner = GetPixel(dc, 0, 0);
    const COLORREF screen = GetPixel(dc, size.bmWidth / 2, size.bmHeight / 2);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    EXPECT_EQ(corner, GetSysColor(COLOR_BTNFACE)) << std::hex << corner;
    // The middle of the monitor's screen, #edf3fa.
    EXPECT_LE(ColourDistance(screen, RGB(0xed, 0xf3, 0xfa)), 24) << std::hex << screen;
}

// Drives the system's file dialog of this thread from a timer, as a user would: types a name
// into it and presses OK, or cancels it. Any box the file dialog opens over itself is recorded
// and closed; a file dialog still up after it was answered is cancelled.
class FileDialogDriver {
  public:
    explicit FileDialogDriver(std::u16string typed) : typed_(std::move(typed)) {
        Current() = this;
        timer_ = SetTimer(nullptr, 0, 100, &FileDialogDriver::Tick);
    }
    ~FileDialogDriver() {
        KillTimer(nullptr, timer_);
        Current() = nullptr;
    }
    FileDialogDriver(const FileDialogDriver&) = delete;
    FileDialogDriver& operator=(const FileDialogDriver&) = delete;

    std::u16string title;                     // the file dialog's caption
    std::vector<std::u16string> filterNames;  // its type list
    std::vector<std::u16string> boxes;        // the captions of boxes it opened

  private:
    static FileDialogDriver*& Current() {
        static FileDialogDriver* current = nullptr;
        return current;
    }
    static BOOL CALLBACK Collect(HWND window, LPARAM data) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (IsWindowVisible(window) && std::wstring_view(name) == L"#32770") {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        FileDialogDriver* self = Current();
        if (self == nullptr) {
            return;
        }
        std::vector<HWND> dialogs;
        EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(&dialogs));
        for (HWND d : dialogs) {
            if (GetDlgItem(d, cmb1) != nullptr && self->dialog_ == nullptr) {
                self->dialog_ = d;
            }
        }
        if (self->dialog_ == nullptr) {
            return;
        }
        for (HWND d : dialogs) {
            if (d != self->dialog_ && GetWindow(d, GW_OWNER) == self->dialog_) {
                self->boxes.push_back(GetText(d));
                PostMessageW(d, WM_COMMAND, IDOK, 0);
                PostMessageW(d, WM_COMMAND, IDNO, 0);
                return;
            }
        }
        HWND d = self->dialog_;
        if (self->ticks_++ > 0) {
            PostMessageW(d, WM_COMMAND, IDCANCEL, 0);  // it did not take the answer
            return;
        }
        self->title = GetText(d);
        HWND types = GetDlgItem(d, cmb1);
        const auto count = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::wstring item(
                static_cast<std::size_t>(SendMessageW(types, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
            self->filterNames.push_back(U(item.c_str()));
        }
        if (self->typed_.empty()) {
            PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        HWND name = GetDlgItem(d, edt1) != nullptr ? GetDlgItem(d, edt1) : GetDlgItem(d, cmb13);
        SetText(name, self->typed_);
        PostMessageW(d, WM_COMMAND, IDOK, 0);
    }

    std::u16string typed_;
    UINT_PTR timer_ = 0;
    HWND dialog_ = nullptr;
    int ticks_ = 0;
};

// The system's open and save dialogs behind the picker's seam, under Wine: the title and the
// type list from the request; open mode takes only an existing file; save mode takes a new
// name and an existing file without a question of its own (the picker asks that).
TEST(Win32FileDialogTest, OpenAndSaveTakeWhatTheirModeAllows) {
    InitControlClasses();
    testing::TempDir dir;
    testing::WriteBytes(dir.path() / "there.txt", "x");
    const std::u16string there = dir.File("there.txt");
    const std::u16string missing = dir.File("missing.txt");
    struct Case {
        const char* name;
        bool openMode;
        std::u16string typed;  // "": cancelled
        std::optional<std::u16string> chosen;
        bool boxShown;
    };
    const Case cases[] = {
        {"open an existing file", true, there, there, false},
        {"open a missing file", true, missing, std::nullopt, true},
        {"open cancelled", true, u"", std::nullopt, false},
        {"save under a new name", false, missing, missing, false},
        {"save over an existing file", false, there, there, false},
        {"save cancelled", false, u"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Win32FileDialog dialog;
        forms::FileDialogRequest request;
        request.openMode = c.openMode;
        request.title = u"打开文件";
        request.filters = forms::ParseFilter(u"可执行文件(*.exe)|*.exe|所有文件(*.*)|*.*");
        request.initialPath = dir.File("");
        FileDialogDriver driver(c.typed);
        const std::optional<std::u16string> chosen = dialog.Show(request);
        EXPECT_EQ(driver.title, u"打开文件");
        EXPECT_EQ(driver.filterNames,
                  (std::vector<std::u16string>{u"可执行文件(*.exe)", u"所有文件(*.*)"}));
        ASSERT_EQ(chosen.has_value(), c.chosen.has_value());
        if (chosen) {
            EXPECT_EQ(fs::path(*chosen), fs::path(*c.chosen));
        }
        EXPECT_EQ(!driver.boxes.empty(), c.boxShown);
    }
}

TEST(Win32FileDialogTest, FilterTextEndsEachPartAndTheListWithANul) {
    using namespace std::string_literals;
    EXPECT_EQ(FilterText(forms::ParseFilter(u"可执行文件(*.exe)|*.exe|所有文件(*.*)|*.*")),
              L"可执行文件(*.exe)\0*.exe\0所有文件(*.*)\0*.*\0\0"s);
    EXPECT_EQ(FilterText(forms::ParseFilter(u"")), L"所有文件(*.*)\0*.*\0\0"s);
}

// The settings' Browse through the main window's own picker and the system's open dialog: the
// chosen program lands in its row.
TEST_F(Win32Face, SettingsBrowseGoesThroughTheSystemsOpenDialog) {
    testing::WriteBytes(p_.dir.path() / "qq.exe", "MZ");
    const std::u16string program = p_.dir.File("qq.exe");
    Open();
    std::u16string row;
    std::unique_ptr<FileDialogDriver> driver;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ADVANCED) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            HWND list = GetDlgItem(d, IDC_lvParameter);
            ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
            driver = std::make_unique<FileDialogDriver>(program);
            Click(GetDlgItem(d, IDC_cmdAdvBrowse));
            driver.reset();
            row = ItemText(list, 0, 1);
            Click(GetDlgItem(d, IDC_cmdAdvOK));
        });
    });
    Click(C(IDC_cmdAdvanced));
    EXPECT_EQ(fs::path(row), fs::path(program));
    EXPECT_EQ(fs::path(p_.accounts.QQPath()), fs::path(program));
    EXPECT_TRUE(prompt_.asked.empty());
}

// quillona.exe as a process of its own, over a profile beside it: its main window is found by
// its caption and driven from here with posted messages, as a user's keys and clicks would
// reach it; what it saved is read back with the store.
class RunningProgram {
  public:
    explicit RunningProgram(const fs::path& exe) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + exe.wstring() + L"\"";
        started_ = CreateProcessW(exe.wstring().c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                  nullptr, exe.parent_path().wstring().c_str(), &startup,
                                  &process_) != FALSE;
    }
    ~RunningProgram() {
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 99);  // a failed test leaves nothing behind
                WaitForSingleObject(process_.hProcess, 5000);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return started_; }

    // Its visible top-level window with this caption, waited for up to 30 seconds.
    HWND FindWindowByCaption(const std::u16string& caption) const {
        struct Search {
            DWORD process;
            std::u16string caption;
            HWND found;
        } search{process_.dwProcessId, caption, nullptr};
        for (int i = 0; i < 300 && search.found == nullptr; ++i) {
            EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(data);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(window, &owner);
                    if (owner == s->process && IsWindowVisible(window) &&
                        GetText(window) == s->caption) {
                        s->found = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            Sleep(100);
        }
        return search.found;
    }

    // Its exit code once it has ended, waited for up to 30 seconds; nothing while it runs.
    std::optional<DWORD> Ended() const {
        if (WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0) {
            return std::nullopt;
        }
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// A control anywhere inside a window, by its id.
HWND Descendant(HWND window, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(child) == s->id) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits up to ten seconds for a state of another process's window.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 100; ++i) {
        if (done()) {
            return true;
        }
        Sleep(100);
    }
    return done();
}

// A tick and a move are in the file while the program still runs; another writer's change shows
// in its list, the selected account following; closing ends it with everything kept.
TEST(Win32Program, SavesEachChangeAtOnceAndShowsAnotherWritersChange) {
    testing::Profile p;
    AddAccount(p.accounts, Spec(u"一", u"10.0.0.1"));
    AddAccount(p.accounts, Spec(u"二", u"10.0.0.2"));
    ASSERT_TRUE(p.accounts.SaveAccounts().ok);
    const fs::path exe = p.dir.path() / "quillona.exe";
    fs::copy_file(fs::path("Z:" QUILLONA_EXE), exe);  // its Profiles folder is the one beside it

    RunningProgram program(exe);
    ASSERT_TRUE(program.Started());
    HWND main = program.FindWindowByCaption(u"Corvane远程桌面连接工具");
    ASSERT_NE(main, nullptr);
    HWND list = Descendant(main, IDC_lvAccounts);
    HWND down = Descendant(main, IDC_cmdDown);
    HWND connect = Descendant(main, IDC_cmdConnection);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(down, nullptr);
    ASSERT_EQ(ListView_GetItemCount(list), 2);
    EXPECT_FALSE(IsWindowEnabled(connect));

    // Home selects the first row, the space bar ticks it, "下移" moves it down.
    PostMessageW(list, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_TRUE(WaitFor([&] { return ListView_GetNextItem(list, -1, LVNI_SELECTED) == 0; }));
    PostMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageW(list, WM_KEYUP, VK_SPACE, 0);
    ASSERT_TRUE(WaitFor([&] { return ListView_GetCheckState(list, 0) != FALSE; }));
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(connect) != FALSE; }));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(down) != FALSE; }));
    PostMessageW(down, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return ListView_GetNextItem(list, -1, LVNI_SELECTED) == 1; }));
    const std::u16string folder = p.accounts.ProfileFolder();
    EXPECT_EQ(TitlesOnDisk(folder), u"二 一+ ");

    // Another writer removes "二" and adds "三": "一", ticked and selected, is first now.
    clsAccounts other(folder);
    LiveAccounts otherLive(other);
    ASSERT_TRUE(otherLive.Open(u"", u"").ok);
    ASSERT_TRUE(otherLive
                    .Commit([](clsAccounts& s) {
                        s.Remove(1);
                        AddAccount(s, Spec(u"三", u"10.0.0.3"));
                        return ChangeStatus::kApplied;
                    })
                    .Saved());
    EXPECT_TRUE(WaitFor([&] {
        return ListView_GetItemCount(list) == 2 && ListView_GetCheckState(list, 0) != FALSE &&
               ListView_GetCheckState(list, 1) == FALSE &&
               ListView_GetNextItem(list, -1, LVNI_SELECTED) == 0;
    }));

    PostMessageW(main, WM_CLOSE, 0, 0);
    const std::optional<DWORD> code = program.Ended();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
    EXPECT_EQ(TitlesOnDisk(folder), u"一+ 三 ");
}

// The runner of file work: the window is off while the work runs on another thread, a progress
// window shows what has been done once the work takes more than a moment, and afterwards the
// window is on again and the progress gone. The worker looks at the windows while it runs.
TEST(Win32WorkRunnerTest, DisablesTheWindowAndShowsProgressWhileWorking) {
    InitControlClasses();
    HWND window = CreateWindowExW(0, WC_STATICW, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Win32WorkRunner runner;
    runner.SetWindow(window);
    const DWORD ui = GetCurrentThreadId();
    bool ranElsewhere = false, disabledDuring = false, runningDuring = false;
    LRESULT shownAt = -1;
    runner.Run([&](const clsTransform::Progress& progress) {
        ranElsewhere = GetCurrentThreadId() != ui;
        disabledDuring = IsWindowEnabled(window) == FALSE;
        runningDuring = runner.Running();
        progress(1, 4);
        Sleep(1200);
        HWND shown = FindWindowW(nullptr, W(kWorkNote).c_str());
        if (shown != nullptr) {
            shownAt = SendMessageW(FindWindowExW(shown, nullptr, PROGRESS_CLASSW, nullptr),
                                   PBM_GETPOS, 0, 0);
        }
        progress(4, 4);
    });
    EXPECT_TRUE(ranElsewhere);
    EXPECT_TRUE(disabledDuring);
    EXPECT_TRUE(runningDuring);
    EXPECT_EQ(shownAt, 250);  // a quarter of 1000 steps
    EXPECT_FALSE(runner.Running());
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(FindWindowW(nullptr, W(kWorkNote).c_str()), nullptr);
    DestroyWindow(window);
}

}  // namespace
}  // namespace quillona::win32ui

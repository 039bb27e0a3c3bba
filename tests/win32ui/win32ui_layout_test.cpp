// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows face's keyboard, layout and placement, driven with window messages through the
// dialog manager as a message loop does: every window's Tab order in each state that shows other
// controls, every access key pressed from every stop, a change of DPI and a resize of the main
// window, and where the main window and a message box open.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "launch/launch_support.h"
#include "support/answering_prompt.h"
#include "support/host.h"
#include "win32ui/Text.h"
#include "win32ui/Win.h"
#include "win32ui/Win32Prompt.h"
#include "win32ui/WindowServices.h"
#include "win32ui/frmLogin.h"
#include "win32ui/frmMain.h"
#include "win32ui/resource.h"

#include <commctrl.h>

namespace quillona::win32ui {
namespace {

using testing::AccountSpec;
using testing::AddAccount;
using testing::AnsweringPrompt;

// ---- Driving a window as the user's keyboard does ----

// Delivers what was posted, through the dialog manager of `top`, as the program's loop does.
void Deliver(HWND top) {
    MSG message;
    for (int guard = 0; guard < 10000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
         ++guard) {
        if (!IsDialogMessageW(top, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Runs the loop (through `top`'s dialog manager) until `done` or two seconds have passed.
bool PumpUntil(HWND top, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Deliver(top);
        Sleep(2);
    }
    return true;
}

void Focus(HWND top, HWND control) {
    SendMessageW(top, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    Deliver(top);
}

void PressTab(HWND top) {
    HWND to = GetFocus() != nullptr ? GetFocus() : top;
    PostMessageW(to, WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageW(to, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC00F0001u));
    Deliver(top);
}

// Alt and a letter: the character the keyboard's translation gives (bit 29: Alt is down).
void PressAlt(HWND top, wchar_t key) {
    HWND to = GetFocus() != nullptr ? GetFocus() : top;
    PostMessageW(to, WM_SYSCHAR, static_cast<WPARAM>(std::towlower(key)), 0x20000001);
    Deliver(top);
}

std::u16string ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return U(name);
}

std::string Describe(HWND control) {
    const std::u16string text = GetText(control);
    std::string out = "#" + std::to_string(GetDlgCtrlID(control)) + " ";
    for (const char16_t c : ClassOf(control)) {
        out += static_cast<char>(c);
    }
    out += " \"";
    for (const char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {  // UTF-8 of a BMP character
            if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
            } else {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out + "\"";
}

std::vector<HWND> Descendants(HWND top) {
    std::vector<HWND> all;
    EnumChildWindows(
        top,
        [](HWND child, LPARAM data) {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

RECT ScreenRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

RECT ClientOnScreen(HWND top) {
    RECT r;
    GetClientRect(top, &r);
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Shown, on (with every window between it and `top`), and wholly inside `top`'s client area:
// what a user can see and reach.
bool Usable(HWND control, HWND top) {
    if (!IsWindowVisible(control)) {
        return false;
    }
    for (HWND w = control; w != nullptr && w != top; w = GetParent(w)) {
        if (!IsWindowEnabled(w)) {
            return false;
        }
    }
    return Inside(ScreenRect(control), ClientOnScreen(top));
}

bool IsTabStop(HWND control) {
    return (GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0 &&
           (GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) == 0;
}

bool IsLabel(HWND control) {
    return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0;
}

// The access key of a control's caption, upper case; 0 when it has none.
wchar_t AccessKey(HWND control) {
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    if (IsLabel(control) && ClassOf(control) == u"Static" && (style & SS_NOPREFIX) != 0) {
        return 0;
    }
    const std::u16string text = GetText(control);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return static_cast<wchar_t>(std::towupper(text[i + 1]));
            }
            ++i;
        }
    }
    return 0;
}

// Half a row: controls whose tops are closer than this stand on one row.
int RowTolerance(HWND top) {
    RECT r{0, 0, 0, 4};
    MapDialogRect(top, &r);
    return r.bottom;
}

// Reading order: a row after the row above it, and on one row from left to right.
bool ReadsBefore(const RECT& a, const RECT& b, int tolerance) {
    if (std::abs(a.top - b.top) <= tolerance) {
        return a.left < b.left;
    }
    return a.top < b.top;
}

// The box a label names: the nearest shown control that takes the focus to its right, on its
// row.
HWND BoxRightOf(HWND label, HWND top) {
    const RECT l = ScreenRect(label);
    const int middle = (l.top + l.bottom) / 2;
    const int tolerance = RowTolerance(top);
    HWND best = nullptr;
    int bestDistance = 1 << 30;
    for (HWND c : Descendants(top)) {
        if (c == label || !IsTabStop(c) || !IsWindowVisible(c)) {
            continue;
        }
        const RECT r = ScreenRect(c);
        const int distance = r.left - l.right;
        if (r.top - tolerance <= middle && middle <= r.bottom + tolerance && distance >= -2 &&
            distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

// What an access key reached: the buttons it pressed, and the controls (not labels) that took
// the focus.
class KeyRecorder {
  public:
    explicit KeyRecorder(HWND top) : controls_(Descendants(top)) {
        for (HWND c : controls_) {
            SetWindowSubclass(c, &Record, kId, reinterpret_cast<DWORD_PTR>(this));
        }
    }
    ~KeyRecorder() {
        for (HWND c : controls_) {
            RemoveWindowSubclass(c, &Record, kId);
        }
    }
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;

    std::set<HWND> reached;

  private:
    static constexpr UINT_PTR kId = 0x5157;
    static LRESULT CALLBACK Record(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data) {
        auto* self = reinterpret_cast<KeyRecorder*>(data);
        if (message == BM_CLICK) {
            self->reached.insert(control);
            return 0;  // pressed, but nothing is done: the test only looks where keys go
        }
        if (message == WM_SETFOCUS && !IsLabel(control)) {
            self->reached.insert(control);
        }
        return DefSubclassProc(control, message, wParam, lParam);
    }
    std::vector<HWND> controls_;
};

// Walks `top`'s Tab order from its first stop: each stop is shown, on, inside the window and
// after the one before it in reading order, and the walk comes back to the first after every
// control that can take the focus, each once. Returns the stops.
std::vector<HWND> CheckTabOrder(HWND top) {
    HWND first = GetNextDlgTabItem(top, nullptr, FALSE);
    EXPECT_NE(first, nullptr) << "no Tab stop";
    if (first == nullptr) {
        return {};
    }
    Focus(top, first);
    std::vector<HWND> stops{GetFocus()};
    for (int i = 0; i < 80; ++i) {
        PressTab(top);
        HWND now = GetFocus();
        if (now == stops.front()) {
            break;
        }
        stops.push_back(now);
    }
    EXPECT_EQ(GetFocus(), stops.front()) << "Tab did not come back to the first stop";
    const int tolerance = RowTolerance(top);
    std::set<HWND> seen;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        HWND stop = stops[i];
        EXPECT_TRUE(stop != nullptr && Usable(stop, top))
            << "stop " << i
            << " cannot be seen or used: " << (stop != nullptr ? Describe(stop) : "(no focus)");
        EXPECT_TRUE(seen.insert(stop).second) << "stop " << i << " again: " << Describe(stop);
        if (i > 0) {
            EXPECT_TRUE(ReadsBefore(ScreenRect(stops[i - 1]), ScreenRect(stop), tolerance))
                << "stop " << i << " " << Describe(stop) << " comes after "
                << Describe(stops[i - 1]) << " but reads before it";
        }
    }
    for (HWND c : Descendants(top)) {
        if (IsTabStop(c) && Usable(c, top)) {
            EXPECT_TRUE(seen.count(c) == 1) << "Tab never reaches " << Describe(c);
        }
    }
    return stops;
}

// Every access key of `top`, pressed from every stop: each reaches exactly the control it
// names (a button pressed, or a label's box focused), and a key that no control in view names
// reaches nothing. A label whose box is off or hidden must be off too.
void CheckAccessKeys(HWND top, const std::vector<HWND>& stops) {
    std::map<wchar_t, std::vector<std::pair<HWND, HWND>>> owners;  // key: (control, target)
    for (HWND c : Descendants(top)) {
        const wchar_t key = AccessKey(c);
        const LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
        if (key == 0 || (code & (DLGC_BUTTON | DLGC_STATIC)) == 0) {
            continue;
        }
        HWND target = c;
        if (IsLabel(c)) {
            target = BoxRightOf(c, top);
            if (!IsWindowVisible(c)) {
                continue;
            }
            if (target == nullptr || !Usable(target, top)) {
                EXPECT_FALSE(Usable(c, top))
                    << "the label " << Describe(c) << " is on, but its box "
                    << (target != nullptr ? Describe(target) : "(none)") << " is not";
                continue;
            }
        }
        if (Usable(c, top)) {
            owners[key].push_back({c, target});
        }
    }
    for (const auto& [key, list] : owners) {
        std::string names;
        for (const auto& [control, target] : list) {
            names += Describe(control) + " ";
        }
        EXPECT_EQ(list.size(), 1u) << "Alt+" << static_cast<char>(key) << " is named by " << names;
    }
    KeyRecorder recorder(top);
    for (std::size_t i = 0; i < stops.size(); ++i) {
        HWND start = stops[i];
        for (wchar_t key = L'0'; key <= L'Z'; ++key) {
            // The dialog manager looks for a key from the focus on, the focused control first:
            // every key is pressed from the first and the last stop, and each key that a control
            // in view names also from every stop whose own caption has a key (where a clash
            // would catch it).
            const bool named = owners.count(key) != 0;
            const bool edge = i == 0 || i + 1 == stops.size();
            if ((key > L'9' && key < L'A') || !(edge || (named && AccessKey(start) != 0))) {
                continue;
            }
            Focus(top, start);
            recorder.reached.clear();
            PressAlt(top, key);
            std::set<HWND> expected;
            if (auto it = owners.find(key); it != owners.end()) {
                expected.insert(it->second.front().second);
            }
            if (recorder.reached != expected) {
                std::string got;
                for (HWND r : recorder.reached) {
                    got += Describe(r) + " ";
                }
                ADD_FAILURE() << "Alt+" << static_cast<char>(key) << " from " << Describe(start)
                              << " reached [" << got << "], not "
                              << (expected.empty() ? "nothing" : Describe(*expected.begin()));
            }
        }
    }
}

void CheckKeyboard(HWND top, const std::string& state) {
    SCOPED_TRACE(state);
    const std::vector<HWND> stops = CheckTabOrder(top);
    CheckAccessKeys(top, stops);
}

// Every control shown in `top` lies within its client area.
void ExpectAllInside(HWND top) {
    const RECT client = ClientOnScreen(top);
    for (HWND c : Descendants(top)) {
        if (IsWindowVisible(c) && ClassOf(c) != u"tooltips_class32") {
            const RECT r = ScreenRect(c);
            EXPECT_TRUE(Inside(r, client))
                << Describe(c) << " at " << r.left << "," << r.top << "-" << r.right << ","
                << r.bottom << " leaves the client area " << client.left << "," << client.top << "-"
                << client.right << "," << client.bottom;
        }
    }
}

int FontHeight(HWND control) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    if (font == nullptr || GetObjectW(font, sizeof description, &description) == 0) {
        return 0;
    }
    return std::abs(description.lfHeight);
}

// The rectangle the system suggests for a window moved to a screen of `dpi` (from 96): the
// same corner, each side scaled.
RECT SuggestedAt(HWND window, int dpi, POINT corner) {
    const RECT r = ScreenRect(window);
    return {corner.x, corner.y, corner.x + MulDiv(r.right - r.left, dpi, 96),
            corner.y + MulDiv(r.bottom - r.top, dpi, 96)};
}

void ChangeDpi(HWND window, int dpi, const RECT& suggested) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// Writes what the screen shows of a window (its frame included) as a BMP named `name` into
// $QUILLONA_SCREENSHOTS, when that is set.
void Screenshot(HWND window, const char* name) {
    const char* folder = std::getenv("QUILLONA_SCREENSHOTS");
    if (folder == nullptr) {
        return;
    }
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntil(window, [start = GetTickCount()] { return GetTickCount() - start > 300; });
    const RECT r = ScreenRect(window);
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
    testing::WriteBytes(std::filesystem::path(folder) / (std::string(name) + ".bmp"), bytes);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Runs `act` on a modal dialog once its loop runs (the dialog shown).
std::function<void(HWND)>& Pending() {
    static std::function<void(HWND)> act;
    return act;
}

void ActWhenShown(HWND dialog, std::function<void(HWND)> act) {
    Pending() = std::move(act);
    SetTimer(dialog, 78, 50, [](HWND window, UINT, UINT_PTR id, DWORD) {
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

void SelectType(HWND editor, int type) {
    SendDlgItemMessageW(editor, IDC_cmLinkType, CB_SETCURSEL, type, 0);
    SendMessageW(editor, WM_COMMAND, MAKEWPARAM(IDC_cmLinkType, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(editor, IDC_cmLinkType)));
}

void Tick(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

class Win32Keyboard : public ::testing::Test {
  protected:
    void SetUp() override { InitControlClasses(); }
    void TearDown() override { SetDialogShownHook({}); }

    frmMain& Open() {
        main_ = std::make_unique<frmMain>(host_, prompt_, p_.dir.File(""));
        main_->Quit = [] {};
        main_->RefreshAccounts();
        main_->ShowAndFocus();
        return *main_;
    }
    HWND C(int id) const { return main_->Control(id); }
    void AddAccounts(int n) {
        for (int i = 1; i <= n; ++i) {
            // Each type in turn: the list shows each type's picture.
            static constexpr const char16_t* kTitles[] = {u"服务器 ", u"网站 ", u"QQ ", u"TM ",
                                                          u"游戏 "};
            AccountSpec a;
            a.types = static_cast<std::int16_t>((i - 1) % 5);
            a.title = kTitles[a.types] + U(std::to_wstring(i));
            a.address = u"10.0.0." + U(std::to_wstring(i));
            AddAccount(p_.accounts, a);
        }
        p_.accounts.UpdateChecked(1, true);
    }
    void SlideToTools() {
        SendMessageW(C(IDC_cmdOption), BM_CLICK, 0, 0);
        ASSERT_TRUE(PumpUntil(main_->hwnd(), [&] { return IsWindowEnabled(C(IDC_cmdOption)); }));
    }

    testing::Profile p_;
    AnsweringPrompt prompt_;
    testing::QueuedWork later_;
    testing::RecordingProcesses processes_;
    testing::FixedClock clock_;
    LaunchHost host_{p_.accounts, prompt_, later_, processes_, clock_};
    std::unique_ptr<frmMain> main_;
};

// ---- The keyboard ----

TEST_F(Win32Keyboard, MainWindowReachesOnlyThePanelInView) {
    AddAccounts(3);
    frmMain& main = Open();
    CheckKeyboard(main.hwnd(), "list panel, nothing selected");
    ListView_SetItemState(C(IDC_lvAccounts), 1, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(IsWindowEnabled(C(IDC_cmdModify)));
    CheckKeyboard(main.hwnd(), "list panel, a row selected");
    EXPECT_FALSE(IsWindowVisible(main.ToolsPanelWindow()));  // out of view: hidden

    SlideToTools();
    EXPECT_FALSE(IsWindowVisible(main.ListPanel()));
    EXPECT_TRUE(IsWindowVisible(main.ToolsPanelWindow()));
    CheckKeyboard(main.hwnd(), "tools panel");

    SlideToTools();  // and back
    EXPECT_TRUE(IsWindowVisible(main.ListPanel()));
    EXPECT_FALSE(IsWindowVisible(main.ToolsPanelWindow()));
    CheckKeyboard(main.hwnd(), "list panel again");
}

TEST_F(Win32Keyboard, MainWindowsListShowsWhereTheFocusIs) {
    AddAccounts(3);
    frmMain& main = Open();
    HWND list = C(IDC_lvAccounts);
    // The list opens on its first row, selected; the focus brings the mark to it.
    ASSERT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 0);
    Focus(main.hwnd(), list);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 0);  // the mark on the first row
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 0);
    EXPECT_EQ(main.model().SelectedRow, 1);
}

TEST_F(Win32Keyboard, EditorOfEachTypeReachesEachShownBoxAndItsLabel) {
    Open();
    struct State {
        int type;
        bool fullScreen;
        const char* name;
    };
    const State states[] = {{0, false, "Remote Desktop"},
                            {0, true, "Remote Desktop, full screen"},
                            {1, false, "web address"},
                            {2, false, "QQ"},
                            {3, false, "TM"},
                            {4, false, "QQ game"}};
    for (const State& state : states) {
        bool checked = false;
        SetDialogShownHook([&](HWND dialog, int id) {
            if (id != IDD_EDITOR) {
                return;
            }
            ActWhenShown(dialog, [&](HWND d) {
                SelectType(d, state.type);
                if (state.fullScreen) {
                    Tick(d, IDC_chkScreen);
                }
                CheckKeyboard(d, std::string("editor: ") + state.name);
                if (state.type == 1) {
                    // The web address's box is named 连接URL(&U): Alt+U reaches it, not the
                    // user name's box, which is off.
                    Focus(d, GetDlgItem(d, IDC_txtTitle));
                    PressAlt(d, L'U');
                    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_txtAddress));
                    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_EdLabel3)));
                }
                checked = true;
                EndDialog(d, IDCANCEL);
            });
        });
        SendMessageW(C(IDC_cmdNewAccounts), BM_CLICK, 0, 0);
        EXPECT_TRUE(checked) << state.name;
    }

    // An account being modified.
    AddAccounts(1);
    main_->RefreshAccounts(1);
    bool checked = false;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id == IDD_EDITOR) {
            ActWhenShown(dialog, [&](HWND d) {
                CheckKeyboard(d, "editor: an account modified");
                checked = true;
                EndDialog(d, IDCANCEL);
            });
        }
    });
    SendMessageW(C(IDC_cmdModify), BM_CLICK, 0, 0);
    EXPECT_TRUE(checked);
}

TEST_F(Win32Keyboard, SettingsWithThePasswordPanelShutAndOpen) {
    Open();
    bool checked = false;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ADVANCED) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            CheckKeyboard(d, "settings, password panel shut");
            Tick(d, IDC_cmdSetPassword);
            ASSERT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_txtNewPassword)));
            CheckKeyboard(d, "settings, password panel open");
            // A program row selected: Browse and Clear come on.
            ListView_SetItemState(GetDlgItem(d, IDC_lvParameter), 0, LVIS_SELECTED, LVIS_SELECTED);
            CheckKeyboard(d, "settings, a program row selected");
            checked = true;
            EndDialog(d, IDCANCEL);
        });
    });
    SendMessageW(C(IDC_cmdAdvanced), BM_CLICK, 0, 0);
    EXPECT_TRUE(checked);
}

TEST_F(Win32Keyboard, SettingsWithAPasswordToGive) {
    p_.accounts.Settings().LoginPwd = u"5ebe2294ecd0e0f08eab7690d2a6ee69";
    Open();
    bool checked = false;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id == IDD_ADVANCED) {
            ActWhenShown(dialog, [&](HWND d) {
                Tick(d, IDC_cmdSetPassword);
                CheckKeyboard(d, "settings, password panel open, old password asked");
                checked = true;
                EndDialog(d, IDCANCEL);
            });
        }
    });
    SendMessageW(C(IDC_cmdAdvanced), BM_CLICK, 0, 0);
    EXPECT_TRUE(checked);
}

TEST_F(Win32Keyboard, EncryptionWindowInEachMode) {
    Open();
    bool checked = false;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id != IDD_ENCRYPTION) {
            return;
        }
        ActWhenShown(dialog, [&](HWND d) {
            CheckKeyboard(d, "encryption, AES");
            Tick(d, IDC_chkCrypt32);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_txtKey)));
            CheckKeyboard(d, "encryption, RDP (no key)");
            Tick(d, IDC_chkCrypt32);
            Tick(d, IDC_chkFiles);
            CheckKeyboard(d, "encryption, files");
            checked = true;
            EndDialog(d, IDCANCEL);
        });
    });
    SendMessageW(main_->hwnd(), WM_COMMAND, IDM_mnuTools, 0);
    EXPECT_TRUE(checked);
}

TEST_F(Win32Keyboard, GateAndAboutBox) {
    Settings settings;
    settings.LoginPwd = u"5ebe2294ecd0e0f08eab7690d2a6ee69";
    frmLogin gate(settings, prompt_, LoadIconW(nullptr, IDI_APPLICATION));
    gate.Show();
    CheckKeyboard(gate.hwnd(), "gate");
    ShowWindow(gate.hwnd(), SW_HIDE);

    Open();
    bool checked = false;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id == IDD_ABOUT) {
            ActWhenShown(dialog, [&](HWND d) {
                CheckKeyboard(d, "about box");
                checked = true;
                EndDialog(d, IDCANCEL);
            });
        }
    });
    SendMessageW(C(IDC_cmdAbout), BM_CLICK, 0, 0);
    EXPECT_TRUE(checked);
}

// ---- DPI and size ----

// The main window is resizable and follows a DPI change: the list takes the growth, the button
// column and the bottom row follow the right and bottom edges, the tools panel stays centred,
// and no control leaves the window.
TEST_F(Win32Keyboard, MainWindowFollowsADpiChangeAndAResize) {
    AddAccounts(30);
    frmMain& main = Open();
    HWND window = main.hwnd();
    HWND list = C(IDC_lvAccounts);
    ASSERT_NE(GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME, 0);
    const RECT windowBase = ScreenRect(window);
    const int baseWidth = windowBase.right - windowBase.left;
    const int baseHeight = windowBase.bottom - windowBase.top;
    const RECT listBase = ScreenRect(list);
    const int fontBase = FontHeight(C(IDC_cmdNewAccounts));
    ExpectAllInside(window);
    Screenshot(window, "win32-main-96dpi");

    // Larger: the list takes all of the growth; the button column and the bottom row follow.
    const auto grow = [&](int dx, int dy) {
        const RECT windowBefore = ScreenRect(window);
        const RECT listBefore = ScreenRect(list);
        const RECT newBefore = ScreenRect(C(IDC_cmdNewAccounts));
        const RECT optionBefore = ScreenRect(C(IDC_cmdOption));
        SetWindowPos(window, nullptr, 0, 0, windowBefore.right - windowBefore.left + dx,
                     windowBefore.bottom - windowBefore.top + dy, SWP_NOMOVE | SWP_NOZORDER);
        const RECT listGrown = ScreenRect(list);
        EXPECT_EQ(listGrown.right - listGrown.left, listBefore.right - listBefore.left + dx);
        EXPECT_EQ(listGrown.bottom - listGrown.top, listBefore.bottom - listBefore.top + dy);
        EXPECT_EQ(ScreenRect(C(IDC_cmdNewAccounts)).left, newBefore.left + dx);
        EXPECT_EQ(ScreenRect(C(IDC_cmdNewAccounts)).top, newBefore.top);
        EXPECT_EQ(ScreenRect(C(IDC_cmdOption)).left, optionBefore.left + dx);
        EXPECT_EQ(ScreenRect(C(IDC_cmdOption)).top, optionBefore.top + dy);
        ExpectAllInside(window);
        // The address column takes the list's new room.
        RECT room;
        GetClientRect(list, &room);
        EXPECT_GE(ListView_GetColumnWidth(list, 0) + ListView_GetColumnWidth(list, 1),
                  room.right - 1);
    };
    grow(160, 90);
    Screenshot(window, "win32-main-96dpi-larger");
    // The smallest size the user can drag it to is its dialog size.
    MINMAXINFO limits{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, baseWidth);
    EXPECT_EQ(limits.ptMinTrackSize.y, baseHeight);
    SetWindowPos(window, nullptr, 0, 0, baseWidth, baseHeight, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ScreenRect(list).right - ScreenRect(list).left, listBase.right - listBase.left);

    // To 144 DPI, where the system puts the window.
    const RECT suggested = SuggestedAt(window, 144, {0, 0});
    ChangeDpi(window, 144, suggested);
    const RECT windowAt144 = ScreenRect(window);
    EXPECT_EQ(windowAt144.left, suggested.left);
    EXPECT_EQ(windowAt144.top, suggested.top);
    EXPECT_EQ(windowAt144.right, suggested.right);
    EXPECT_EQ(windowAt144.bottom, suggested.bottom);
    EXPECT_NEAR(FontHeight(C(IDC_cmdNewAccounts)), fontBase * 3 / 2, 1);
    EXPECT_NEAR(FontHeight(list), fontBase * 3 / 2, 1);
    ExpectAllInside(window);
    Screenshot(window, "win32-main-144dpi");
    const RECT listAt144 = ScreenRect(list);
    EXPECT_GE(listAt144.right - listAt144.left, (listBase.right - listBase.left) * 3 / 2 - 2);
    EXPECT_GE(listAt144.bottom - listAt144.top, (listBase.bottom - listBase.top) * 3 / 2 - 2);
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_NEAR(limits.ptMinTrackSize.x, baseWidth * 3 / 2, 2);
    EXPECT_NEAR(limits.ptMinTrackSize.y, baseHeight * 3 / 2, 2);
    // Wider (the screen leaves little room to grow taller at this DPI).
    grow(160,
         std::clamp<int>(
             GetSystemMetrics(SM_CYMAXTRACK) - (windowAt144.bottom - windowAt144.top) - 4, 0, 60));
    CheckKeyboard(window, "list panel, at 144 DPI and larger");
    Screenshot(window, "win32-main-144dpi-wider");

    // The tools panel comes in centred in the same room, the list panel out of view.
    SlideToTools();
    const RECT tools = ScreenRect(main.ToolsPanelWindow());
    const RECT client = ClientOnScreen(window);
    EXPECT_NEAR((tools.left + tools.right) / 2, (client.left + client.right) / 2, 12);
    EXPECT_FALSE(IsWindowVisible(main.ListPanel()));
    ExpectAllInside(window);
    CheckKeyboard(window, "tools panel, at 144 DPI and larger");
    Screenshot(window, "win32-tools-144dpi-wider");

    // Back to 96 DPI, at the base size.
    SlideToTools();
    ChangeDpi(window, 96, {0, 0, baseWidth, baseHeight});
    EXPECT_NEAR(FontHeight(C(IDC_cmdNewAccounts)), fontBase, 1);
    const RECT listBack = ScreenRect(list);
    EXPECT_NEAR(listBack.right - listBack.left, listBase.right - listBase.left, 2);
    EXPECT_NEAR(listBack.bottom - listBack.top, listBase.bottom - listBase.top, 2);
    ExpectAllInside(window);
}

TEST_F(Win32Keyboard, DialogsFollowADpiChange) {
    Open();
    const auto check = [&](HWND d, const char* name) {
        SCOPED_TRACE(name);
        HWND probe = GetWindow(d, GW_CHILD);
        while (probe != nullptr && FontHeight(probe) == 0) {  // a picture has no font
            probe = GetWindow(probe, GW_HWNDNEXT);
        }
        ASSERT_NE(probe, nullptr);
        const int before = FontHeight(probe);
        const RECT suggested = SuggestedAt(d, 144, {5, 5});
        ChangeDpi(d, 144, suggested);
        const RECT now = ScreenRect(d);
        EXPECT_EQ(now.right - now.left, suggested.right - suggested.left);
        EXPECT_EQ(now.bottom - now.top, suggested.bottom - suggested.top);
        EXPECT_NEAR(FontHeight(probe), before * 3 / 2, 1);
        ExpectAllInside(d);
    };
    int checked = 0;
    SetDialogShownHook([&](HWND dialog, int id) {
        if (id == IDD_EDITOR || id == IDD_ADVANCED || id == IDD_ENCRYPTION || id == IDD_ABOUT) {
            ActWhenShown(dialog, [&, id](HWND d) {
                check(d, id == IDD_EDITOR     ? "editor"
                         : id == IDD_ADVANCED ? "settings"
                         : id == IDD_ABOUT    ? "about"
                                              : "encryption");
                ++checked;
                EndDialog(d, IDCANCEL);
            });
        }
    });
    SendMessageW(C(IDC_cmdNewAccounts), BM_CLICK, 0, 0);
    SendMessageW(C(IDC_cmdAdvanced), BM_CLICK, 0, 0);
    SendMessageW(main_->hwnd(), WM_COMMAND, IDM_mnuTools, 0);
    SendMessageW(C(IDC_cmdAbout), BM_CLICK, 0, 0);
    EXPECT_EQ(checked, 4);

    Settings settings;
    frmLogin gate(settings, prompt_, LoadIconW(nullptr, IDI_APPLICATION));
    gate.Show();
    check(gate.hwnd(), "gate");
}

// ---- Placement ----

TEST_F(Win32Keyboard, MainWindowOpensCentred) {
    frmMain& main = Open();
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT r = ScreenRect(main.hwnd());
    EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 2);
}

// The message box of the gate's wrong password opens over the gate, owned by it.
TEST_F(Win32Keyboard, MessageBoxOpensOverTheWindowItBelongsTo) {
    Win32Prompt prompt;
    Settings settings;
    settings.LoginPwd = u"5ebe2294ecd0e0f08eab7690d2a6ee69";
    frmLogin gate(settings, prompt, LoadIconW(nullptr, IDI_APPLICATION));
    SetWindowPos(gate.hwnd(), nullptr, 560, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    gate.Show();
    ASSERT_EQ(GetActiveWindow(), gate.hwnd());

    static HWND seenOwner;
    static RECT seenBox;
    static bool seen;
    seen = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        struct Find {
            HWND box = nullptr;
        } find;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM data) {
                if (IsWindowVisible(w) && ClassOf(w) == u"#32770" &&
                    GetWindow(w, GW_OWNER) != nullptr) {
                    reinterpret_cast<Find*>(data)->box = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&find));
        if (find.box != nullptr && !seen) {
            seen = true;
            seenOwner = GetWindow(find.box, GW_OWNER);
            GetWindowRect(find.box, &seenBox);
            PostMessageW(find.box, WM_COMMAND, IDOK, 0);
        }
    });
    SetText(GetDlgItem(gate.hwnd(), IDC_txtPassword), u"wrong");
    SendMessageW(GetDlgItem(gate.hwnd(), IDC_cmdOK), BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seenOwner, gate.hwnd());
    const RECT over = ScreenRect(gate.hwnd());
    EXPECT_NEAR((seenBox.left + seenBox.right) / 2, (over.left + over.right) / 2, 2);
    EXPECT_NEAR((seenBox.top + seenBox.bottom) / 2, (over.top + over.bottom) / 2, 2);
}

}  // namespace
}  // namespace quillona::win32ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmEncryption.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "launch/clsCryptData.h"
#include "win32ui/DialogProc.h"
#include "win32ui/Keyboard.h"
#include "win32ui/Text.h"
#include "win32ui/Win32WorkRunner.h"
#include "win32ui/WindowServices.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {
namespace {

using forms::frmEncryptionModel;

// Each table pairs a control id with a model member. Take and Show both walk the tables, so one
// new pair makes the value travel both ways.
constexpr std::pair<int, forms::TextBoxState frmEncryptionModel::*> kBoxes[] = {
    {IDC_txtContents, &frmEncryptionModel::txtContents},
    {IDC_txtKey, &frmEncryptionModel::txtPassword},
    {IDC_txtInFiles, &frmEncryptionModel::txtInFiles},
    {IDC_txtOutFiles, &frmEncryptionModel::txtOutFiles},
};
constexpr std::pair<int, forms::CheckBoxState frmEncryptionModel::*> kChecks[] = {
    {IDC_chkCrypt32, &frmEncryptionModel::chkCrypt32},
    {IDC_chkFiles, &frmEncryptionModel::chkFiles},
    {IDC_chkBig5Code, &frmEncryptionModel::chkBig5Code},
};
// Buttons are only written, with caption and enabled state, and never read back.
constexpr std::pair<int, forms::ControlState frmEncryptionModel::*> kButtons[] = {
    {IDC_cmdEncrypt, &frmEncryptionModel::cmdEncrypt},
    {IDC_cmdDecrypt, &frmEncryptionModel::cmdDecrypt},
    {IDC_cmdBig2GB, &frmEncryptionModel::cmdBig2GB},
    {IDC_cmdGB2Big, &frmEncryptionModel::cmdGB2Big},
};
// Each entry pairs a control with the model's tip text for it; Show rebuilds a tool only when that
// text changes.
constexpr std::pair<int, std::u16string frmEncryptionModel::*> kTips[] = {
    {IDC_chkCrypt32, &frmEncryptionModel::chkCrypt32ToolTip},
    {IDC_cmdEncrypt, &frmEncryptionModel::cmdEncryptToolTip},
    {IDC_cmdDecrypt, &frmEncryptionModel::cmdDecryptToolTip},
};

// The clipboard's text, or "" when it holds none.
std::u16string ClipboardText(HWND owner) {
    // If the clipboard cannot be opened, the result is the same as holding no text: an empty
    // string.
    std::u16string text;
    if (!OpenClipboard(owner)) {
        return text;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // GlobalSize bounds the read, so text with no terminating zero stops at the block's
            // end; wcsnlen stops at the first zero.
            const std::size_t room = GlobalSize(data) / sizeof(wchar_t);
            text = U(std::wstring_view(chars, wcsnlen(chars, room)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Empties the clipboard and puts the text on it.
void SetClipboardText(HWND owner, const std::u16string& text) {
    if (!OpenClipboard(owner)) {
        return;
    }
    EmptyClipboard();
    const std::wstring wide = W(text);
    // The size includes the terminating zero: "abc" takes (3 + 1) * 2 = 8 bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* to = GlobalLock(data)) {
            std::memcpy(to, wide.c_str(), bytes);
            GlobalUnlock(data);
            // Once SetClipboardData succeeds, the system owns the memory; when it fails, the block
            // is freed here.
            if (SetClipboardData(CF_UNICODETEXT, data) == nullptr) {
                GlobalFree(data);
            }
        } else {
            GlobalFree(data);
        }
    }
    CloseClipboard();
}

// Members are built in declaration order, so crypt exists before model is handed a reference to
// it. Moving crypt below model would pass an unbuilt object.
struct Encryption {
    const EncryptionRequest& request;
    clsCryptData crypt;
    frmEncryptionModel model;
    Win32WorkRunner runner;
    HWND dialog = nullptr;
    HWND tips = nullptr;
    // An empty optional means the tip has never been set, so the first Show always handles each
    // tip.
    std::optional<std::u16string> shownTips[std::size(kTips)];  // what each tip shows
    bool syncing = false;

    explicit Encryption(const EncryptionRequest& r)
        : request(r), model(r.settings, r.programFolder, r.aes, crypt) {}

    HWND Item(int id) const { return GetDlgItem(dialog, id); }

    // Also reads the text area's selection. EM_GETSEL gives the start and end characters; the
    // length is end minus start, or 0 if end is before start.
    void Take() {
        for (const auto& [id, box] : kBoxes) {
            (model.*box).Text = GetText(Item(id));
        }
        for (const auto& [id, check] : kChecks) {
            (model.*check).Value = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        }
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(Item(IDC_txtContents), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        model.txtContentsSelStart = start;
        model.txtContentsSelLength = end >= start ? end - start : 0;
    }

    void Show() {
        syncing = true;
        SyncText(dialog, model.Caption);
        for (const auto& [id, box] : kBoxes) {
            SyncText(Item(id), (model.*box).Text);
            EnableWindow(Item(id), (model.*box).Enabled);
        }
        FollowBoxes(dialog);  // a label whose box is off gives up its access key
        const std::size_t length = model.txtContents.Text.size();
        // The model's selection is clamped to the text: with 10 characters, a start of 8 and a
        // length of 5 become 8 to 10.
        const std::size_t start = std::min(model.txtContentsSelStart, length);
        const std::size_t end = std::min(start + model.txtContentsSelLength, length);
        SendMessageW(Item(IDC_txtContents), EM_SETSEL, start, static_cast<LPARAM>(end));
        for (const auto& [id, check] : kChecks) {
            CheckDlgButton(dialog, id, (model.*check).Value ? BST_CHECKED : BST_UNCHECKED);
            EnableWindow(Item(id), (model.*check).Enabled);
        }
        for (const auto& [id, button] : kButtons) {
            SyncText(Item(id), (model.*button).Caption);
            EnableWindow(Item(id), (model.*button).Enabled);
        }
        for (std::size_t k = 0; k < std::size(kTips); ++k) {
            const auto& [id, tip] = kTips[k];
            if (shownTips[k] && *shownTips[k] == model.*tip) {
                continue;  // a tip is made again only when its text changed
            }
            shownTips[k] = model.*tip;
            std::wstring text = W(model.*tip);
            TTTOOLINFOW info{};
            info.cbSize = sizeof info;
            // The tool is the control window itself, and TTF_SUBCLASS lets the tooltip watch that
            // control's mouse messages. The old tool is always deleted; an empty text leaves no
            // tool.
            info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            info.hwnd = dialog;
            info.uId = reinterpret_cast<UINT_PTR>(Item(id));
            info.lpszText = text.empty() ? nullptr : text.data();
            SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
            if (!text.empty()) {
                SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
            }
        }
        syncing = false;
    }

    void Init() {
        // The runner gets its window before Form_Load or any handler can be given it.
        runner.SetWindow(dialog);
        if (request.icon != nullptr) {
            SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(request.icon));
        }
        // The text area takes what the model gives it; the model keeps to its limit.
        SendMessageW(Item(IDC_txtContents), EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
        // The dialog owns the tooltip control, so it is destroyed with the dialog. TTS_ALWAYSTIP
        // shows tips even when the window is inactive.
        tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog,
                               nullptr, Instance(), nullptr);
        model.Form_Load();
        Show();
        if (model.TopMost) {
            SetWindowTopMost(dialog, true);
        }
    }

    // Escape, the exit button and WM_CLOSE all end here. While the runner reports work running,
    // the request is ignored.
    void Close() {
        if (runner.Running()) {
            return;  // a file is being written: the window waits for it
        }
        model.cmdExit_Click();
        Show();
        EndDialog(dialog, IDCANCEL);
    }

    // Runs a handler of the model between taking the controls and showing them.
    template <typename Handler>
    void Do(Handler handler) {
        // Take must run first so the handler sees the user's edits, and Show then puts the
        // handler's result back into the controls.
        Take();
        handler();
        Show();
    }

    INT_PTR Command(int id, int code) {
        if (syncing) {
            return FALSE;
        }
        Prompt& prompt = request.prompt;
        forms::FilePicker& picker = request.picker;
        if (code == STN_CLICKED &&
            (id == IDC_lblPassword || id == IDC_lblInFiles || id == IDC_lblOutFiles)) {
            // STN_CLICKED and BN_CLICKED share the code 0: the labels are told apart by id.
            switch (id) {
                case IDC_lblPassword:
                    Do([&] { model.lblPassword_Click(); });
                    break;
                case IDC_lblInFiles:
                    Do([&] { model.lblInFiles_Click(picker, prompt); });
                    break;
                default:
                    Do([&] { model.lblOutFiles_Click(picker); });
                    break;
            }
            return TRUE;
        }
        if (code != BN_CLICKED) {
            return FALSE;
        }
        switch (id) {
            case IDC_chkCrypt32:
                Do([&] { model.chkCrypt32_Click(); });
                return TRUE;
            case IDC_cmdEncrypt:
                Do([&] { model.cmdEncrypt_Click(prompt, runner); });
                return TRUE;
            case IDC_cmdDecrypt:
                Do([&] { model.cmdDecrypt_Click(prompt, runner); });
                return TRUE;
            case IDC_cmdBig2GB:
                Do([&] { model.cmdBig2GB_Click(prompt, runner); });
                return TRUE;
            case IDC_cmdGB2Big:
                Do([&] { model.cmdGB2Big_Click(prompt, runner); });
                return TRUE;
            case IDC_cmdAsciiConv:
                Do([&] { model.cmdAsciiConv_Click(prompt); });
                return TRUE;
            case IDC_cmdStrlen:
                // Takes the controls but does not show them again afterwards, so the text area and
                // its selection stay untouched.
                Take();
                model.cmdStrlen_Click(prompt);
                return TRUE;
            case IDC_cmdPlaster: {
                // The clipboard is read before the handler runs and passed to it as an argument.
                // Focus then returns to the text area.
                const std::u16string clipboard = ClipboardText(dialog);
                Do([&] { model.cmdPlaster_Click(clipboard, prompt); });
                SetFocus(Item(IDC_txtContents));
                return TRUE;
            }
            case IDC_cmdCopyAll: {
                std::u16string text;
                // The text is filled in by the handler and goes to the clipboard after Show has
                // run.
                Do([&] { text = model.cmdCopyAll_Click(); });
                SetClipboardText(dialog, text);
                SetFocus(Item(IDC_txtContents));
                return TRUE;
            }
            case IDC_cmdClearText:
                Do([&] { model.cmdClearText_Click(); });
                return TRUE;
            case IDC_cmdOptFiles:
                Do([&] { model.cmdOptFiles_Click(picker); });
                return TRUE;
            case IDC_cmdEncBrowse:
                Do([&] { model.cmdBrowse_Click(picker); });
                return TRUE;
            case IDC_cmdEncExit:
            case IDCANCEL:
                Close();
                return TRUE;
            default:
                return FALSE;
        }
    }

    INT_PTR Message(HWND window, UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
            case WM_INITDIALOG:
                dialog = window;
                Init();
                DialogShown(window, IDD_ENCRYPTION);
                return TRUE;
            case WM_COMMAND:
                return Command(LOWORD(wParam), HIWORD(wParam));
            case WM_CLOSE:
                // WM_CLOSE is handled here and answered TRUE, so the close box goes through Close,
                // which may refuse while work runs.
                Close();
                return TRUE;
            case WM_SETCURSOR: {
                // The three labels that act when clicked show the hand.
                const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
                if (id == IDC_lblPassword || id == IDC_lblInFiles || id == IDC_lblOutFiles) {
                    SetCursor(LoadCursorW(nullptr, IDC_HAND));
                    // DWLP_MSGRESULT TRUE tells the system the cursor is set, so it does not put
                    // the arrow back.
                    SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
                    return TRUE;
                }
                return FALSE;
            }
            default:
                return FALSE;
        }
    }
};

}  // namespace

void ShowEncryption(HWND owner, const EncryptionRequest& request) {
    // The window's state lives on this stack for the modal loop, and the dialog's result is not
    // used.
    Encryption window(request);
    DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_ENCRYPTION), owner, &DialogProc<Encryption>,
                    reinterpret_cast<LPARAM>(&window));
}

}  // namespace quillona::win32ui

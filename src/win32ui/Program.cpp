// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/Program.h"

#include <cstdint>
#include <cwctype>

#include "forms/Startup.h"
#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"

namespace quillona::win32ui {
namespace {

struct Search {
    const wchar_t* mark;
    HWND found;
};

BOOL CALLBACK FindMarked(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (GetPropW(window, search->mark) != nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::wstring Program::InstanceName(const std::u16string& profileFolder) {
    // FNV-1a over the folder, in lower case: Windows paths ignore case.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char16_t c : profileFolder) {
        hash ^= static_cast<std::uint16_t>(std::towlower(static_cast<wint_t>(c)));
        hash *= 1099511628211ull;
    }
    wchar_t hex[17];
    for (int i = 15; i >= 0; --i) {
        hex[i] = L"0123456789abcdef"[hash & 0xF];
        hash >>= 4;
    }
    hex[16] = L'\0';
    return std::wstring(L"Local\\Quillona-") + hex;
}

Program::Program(std::u16string programFolder, Prompt& prompt, std::u16string profileFolder)
    : programFolder_(std::move(programFolder)),
      profile_(std::move(profileFolder)),
      prompt_(prompt),
      store_(profile_),
      live_(store_, true),
      host_(store_, prompt_, later_) {}

Program::~Program() {
    later_.Finish();  // no connection file outlives the program
    gate_.reset();
    main_.reset();
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
}

// A running program for the same Profiles folder holds the mutex: bring its window forward.
bool Program::CheckExist() {
    const std::wstring name = InstanceName(profile_);
    mutex_ = CreateMutexW(nullptr, TRUE, name.c_str());
    if (mutex_ == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    CloseHandle(mutex_);
    mutex_ = nullptr;
    Search search{name.c_str(), nullptr};
    EnumWindows(&FindMarked, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
        AllowSetForegroundWindow(ASFW_ANY);
        PostMessageW(search.found, frmMain::KnockMessage(), 0, 0);
    }
    return true;
}

Program::Start Program::Run() {
    InitControlClasses();
    if (CheckExist()) {
        return Start::kOtherRunning;  // nothing is written here
    }
    if (!forms::OpenAccountsForProgram(live_, store_, prompt_, SystemClock())) {
        return Start::kRefused;
    }

    main_ = std::make_unique<frmMain>(host_, prompt_, programFolder_);
    frmMain* main = main_.get();
    host_.restoreMainWindow = [main] {
        // A start from the tray's menu leaves the window in the tray.
        if (IsIconic(main->hwnd()) && !main->stMinSysTray().InTray()) {
            ShowWindow(main->hwnd(), SW_RESTORE);
        }
    };
    host_.minimizeMainWindow = [main] { ShowWindow(main->hwnd(), SW_MINIMIZE); };
    host_.endProgram = [main] { main->EndProgram(); };
    // Every change is on disk already; an ending session only has the connection files to
    // retire, as the program does when it ends.
    main_->SessionEnding = [this] { later_.Finish(); };
    main_->RefreshAccounts();
    SetPropW(main->hwnd(), InstanceName(profile_).c_str(), reinterpret_cast<HANDLE>(1));
    main_->Knocked = [this] {
        if (gate_ && !gateOpen_) {
            gate_->Show();
        } else if (main_) {
            main_->Restore();
        }
    };

    if (store_.Settings().HasManagementPassword()) {
        gate_ = std::make_unique<frmLogin>(store_.Settings(), prompt_, main->Icon());
        gate_->Opened = [this] {
            gateOpen_ = true;
            main_->ShowAndFocus();
        };
        // The exit button: the program ends, nothing saved.
        gate_->Exit = [this] {
            ShowWindow(gate_->hwnd(), SW_HIDE);
            main_->Quit();
        };
        gate_->Show();
    } else {
        main_->ShowAndFocus();
    }
    return Start::kRunning;
}

bool Program::DialogMessage(MSG& message) {
    if (gate_ && IsWindowVisible(gate_->hwnd()) && IsDialogMessageW(gate_->hwnd(), &message)) {
        return true;
    }
    return main_ && main_->DialogMessage(message);
}

bool Program::Turn(DWORD timeout) {
    HANDLE change = main_ ? main_->FolderChange() : nullptr;
    const DWORD handles = change != nullptr ? 1 : 0;
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(handles, &change, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (handles == 1 && woke == WAIT_OBJECT_0) {
        main_->FolderChanged();
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            exitCode_ = static_cast<int>(message.wParam);
            return false;
        }
        if (!DialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

int Program::Loop() {
    while (Turn(INFINITE)) {
    }
    if (main_) {
        RemovePropW(main_->hwnd(), InstanceName(profile_).c_str());
    }
    return exitCode_;
}

}  // namespace quillona::win32ui

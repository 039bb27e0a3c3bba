// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program's start-up and the life it then has: the single-instance rule (a named
// mutex; a later start brings the running one forward), reading Accounts.dat and keeping in
// step with it, the main window and the password gate. Start-up is separate from the message
// loop so that tests can start a program, look at its windows and drive them.
#pragma once

#include "win32ui/Win.h"

#include <memory>
#include <string>

#include "app/Prompt.h"
#include "launch/Launcher.h"
#include "store/LiveAccounts.h"
#include "store/clsAccounts.h"
#include "win32ui/Win32DeferredWork.h"
#include "win32ui/frmLogin.h"
#include "win32ui/frmMain.h"

namespace quillona::win32ui {

class Program {
  public:
    enum class Start {
        kRunning,       // the gate or the main window is up: run the message loop
        kOtherRunning,  // another instance had it: it was brought forward, this one ends
        kRefused,       // a message was shown: the program ends without writing anything
    };

    // `prompt` shows the program's messages; `profileFolder` holds Accounts.dat.
    Program(std::u16string programFolder, Prompt& prompt, std::u16string profileFolder);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Start Run();
    // The message loop, until a window ends the program; its exit code.
    int Loop();
    // One turn of the loop: waits up to `timeout` ms for messages or a change in the Profiles
    // folder, and handles what came. False once the loop has ended (WM_QUIT came).
    bool Turn(DWORD timeout);
    // Gives a message to the program's modeless dialogs; true when one of them took it.
    bool DialogMessage(MSG& message);

    frmMain* main() const { return main_.get(); }
    frmLogin* gate() const { return gate_.get(); }
    clsAccounts& store() { return store_; }
    LiveAccounts& live() { return live_; }
    Win32DeferredWork& later() { return later_; }

    // The name of the mutex, and of the main window's mark, for one Profiles folder.
    static std::wstring InstanceName(const std::u16string& profileFolder);

  private:
    bool CheckExist();

    std::u16string programFolder_;
    std::u16string profile_;
    Prompt& prompt_;
    HANDLE mutex_ = nullptr;
    clsAccounts store_;
    LiveAccounts live_;
    Win32DeferredWork later_;
    LaunchHost host_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<frmLogin> gate_;
    bool gateOpen_ = false;
    int exitCode_ = 0;
};

}  // namespace quillona::win32ui

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up and the life it then has: the single-instance rule, reading
// Accounts.dat and keeping in step with it, the main window and the password gate. Start-up is
// separate from the event loop so that tests can start a program, look at its windows and drive
// them.
#pragma once

#include <QLocalServer>
#include <QString>
#include <memory>
#include <string>

#include "app/Host.h"
#include "app/Prompt.h"
#include "launch/Launcher.h"
#include "store/LiveAccounts.h"
#include "store/clsAccounts.h"
#include "ui/QtHost.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"

namespace quillona::ui {

class Program {
  public:
    enum class Start {
        kRunning,       // the gate or the main window is up: run the event loop
        kOtherRunning,  // another instance had it: it was brought forward, this one ends
        kRefused,       // a message was shown: the program ends without writing anything
    };

    // `prompt` shows the program's messages (a QtPrompt; tests answer as told).
    // `profileFolder` holds Accounts.dat; by default the Profiles folder in the program folder.
    Program(std::u16string programFolder, Prompt& prompt, std::u16string profileFolder = {});
    ~Program();

    Start Run();

    frmMain* main() const { return main_.get(); }
    frmLogin* gate() const { return gate_.get(); }
    clsAccounts& store() { return store_; }
    LiveAccounts& live() { return live_; }
    QtDeferredWork& later() { return later_; }
    // The name of the local socket that later starts for the same Profiles folder knock on.
    static QString InstanceName(const std::u16string& profileFolder);

  private:
    bool CheckExist();
    void Listen();

    std::u16string programFolder_;
    std::u16string profile_;
    Prompt& prompt_;
    clsAccounts store_;
    LiveAccounts live_;
    QtDeferredWork later_;
    LaunchHost host_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<frmLogin> gate_;
    QLocalServer server_;
};

}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Program.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cstdio>

#include "forms/Startup.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "ui/WindowServices.h"

// The pictures are compiled into this static library; its users must register them.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace quillona::ui {
namespace {

constexpr int kConnectTimeoutMs = 1000;

std::u16string ProfileOf(const std::u16string& programFolder) {
    return platform::FromNativePath(platform::ToNativePath(programFolder) / "Profiles");
}

}  // namespace

QString Program::InstanceName(const std::u16string& profileFolder) {
    const QByteArray key = QCryptographicHash::hash(
        QString::fromStdU16String(profileFolder).toUtf8(), QCryptographicHash::Sha256);
    const QString name = QStringLiteral("quillona-") + QString::fromLatin1(key.toHex().left(24));
    // In the user's runtime folder (private to the user) where there is one.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + QLatin1Char('/') + name;
}

Program::Program(std::u16string programFolder, Prompt& prompt, std::u16string profileFolder)
    : programFolder_(std::move(programFolder)),
      profile_(profileFolder.empty() ? ProfileOf(programFolder_) : std::move(profileFolder)),
      prompt_(prompt),
      store_(profile_),
      live_(store_, true),
      host_(store_, prompt_, later_) {
    InitResources();
}

Program::~Program() {
    later_.Finish();  // no connection file outlives the program
    gate_.reset();
    main_.reset();
}

bool Program::CheckExist() {
    QLocalSocket socket;
    socket.connectToServer(InstanceName(profile_));
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    socket.write("show\n");
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

// Later starts for the same folder bring this one forward: the gate while it is up.
void Program::Listen() {
    const QString name = InstanceName(profile_);
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name);
    QObject::connect(&server_, &QLocalServer::newConnection, main_.get(), [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            socket->deleteLater();
        }
        if (gate_ && gate_->result() != QDialog::Accepted) {
            gate_->show();
            gate_->raise();
            gate_->activateWindow();
        } else if (main_) {
            main_->Restore();
        }
    });
}

Program::Start Program::Run() {
    InitControlClasses();
    if (CheckExist()) {
        return Start::kOtherRunning;  // nothing is written here
    }
    // The window is built while the accounts may still be being read on another core; it
    // takes the settings once they are there.
    main_ = std::make_unique<frmMain>(host_, prompt_, programFolder_);
    if (!forms::OpenAccountsForProgram(live_, store_, prompt_, SystemClock())) {
        main_.reset();
        return Start::kRefused;
    }
    frmMain* main = main_.get();
    main->AccountsLoaded();
    host_.restoreMainWindow = [main] {
        // A start from the tray's menu leaves the window in the tray.
        if (main->isMinimized() && !main->stMinSysTray().InTray()) {
            main->showNormal();
        }
    };
    host_.minimizeMainWindow = [main] { main->showMinimized(); };
    host_.endProgram = [main] { main->EndProgram(); };
    host_.clientFailed = [main](const std::u16string& text) {
        // The line goes to the program's own log (its standard error) too, for whoever ran it.
        std::fprintf(stderr, "%s\n", platform::Utf16ToUtf8(text).c_str());
        main->ClientFailed(text);
    };
    main_->RefreshAccounts();
    Listen();

    if (store_.Settings().HasManagementPassword()) {
        gate_ = std::make_unique<frmLogin>(store_.Settings(), prompt_, main_->windowIcon());
        QObject::connect(gate_.get(), &QDialog::accepted, main, [main] { main->ShowAndFocus(); });
        // Closed by any means but the right password: the program ends, nothing saved.
        QObject::connect(gate_.get(), &QDialog::rejected, main, [] { QCoreApplication::exit(0); });
        gate_->show();
    } else {
        main_->ShowAndFocus();
    }
    return Start::kRunning;
}

}  // namespace quillona::ui

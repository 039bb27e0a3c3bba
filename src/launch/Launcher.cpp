// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/Launcher.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/basMainService.h"
#include "crypto/clsAES.h"
#include "launch/SafeTitle.h"
#include "launch/basConnection.h"
#include "platform/ansi.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "store/clsAccounts.h"

namespace quillona {
namespace {

void Call(const std::function<void()>& f) {
    if (f) {
        f();
    }
}

void Inform(LaunchHost& host, std::u16string_view text, std::u16string_view title) {
    host.prompt.MessageBox(std::u16string(text), std::u16string(title), PromptIcon::kInformation,
                           PromptButtons::kOk);
}

void Refuse(LaunchHost& host, std::u16string text) {
    host.prompt.MessageBox(text, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
}

// A started Remote Desktop client, looked at every kWatchStep until its connection file is
// retired and there is nothing more to tell about it.
struct ClientWatch {
    std::int64_t pid = 0;
    std::u16string file;
    bool remove = false;   // delete the file, else empty it
    bool report = false;   // the client's last error line is known
    bool retired = false;  // the file is gone or empty
    int steps = 0;
    std::vector<std::string> secrets;  // the password as the client may repeat it

    ~ClientWatch() {
        for (std::string& s : secrets) {
            s.assign(s.size(), '\0');
        }
    }
    std::chrono::milliseconds Elapsed() const { return steps * kWatchStep; }
    void Retire() {
        if (!retired) {
            retired = true;
            basConnection::RetireRdpFile(file, remove);
        }
    }
    // The line with every copy of the password in it turned into asterisks.
    std::string Masked(std::string line) const {
        for (const std::string& secret : secrets) {
            if (secret.empty()) {
                continue;
            }
            for (auto at = line.find(secret); at != std::string::npos;
                 at = line.find(secret, at + 8)) {
                line.replace(at, secret.size(), "********");
            }
        }
        return line;
    }
};

void Report(LaunchHost& host, const std::u16string& text) {
    if (host.clientFailed) {
        host.clientFailed(text);
    } else {
        host.prompt.MessageBox(text, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
    }
}

void WatchStep(LaunchHost& host, const std::shared_ptr<ClientWatch>& watch) {
    platform::ProcessService& processes = host.processes;
    const bool ending = host.later.Ending();
    const auto elapsed = watch->Elapsed();
    const std::optional<platform::ProcessEnd> end = processes.Ended(watch->pid);
    if (end || processes.ReadyForInput(watch->pid) || elapsed >= kClientReadTime ||
        (ending && elapsed >= kEndingReadTime)) {
        watch->Retire();
    }
    if (end) {
        processes.Release(watch->pid);
        const bool toTheEnd = static_cast<bool>(host.clientEnded);
        if (end->exitCode != 0 && watch->report && !ending &&
            (elapsed < kFailureTime || toTheEnd)) {
            Report(host,
                   kClientFailedMessage + platform::Utf8ToUtf16(watch->Masked(end->lastErrorLine)));
        }
        if (toTheEnd) {
            host.clientEnded(end->exitCode);
        }
        return;
    }
    // Nothing more to wait for: the file is retired and a failure would no longer be told.
    const bool watching = host.clientEnded && !ending;
    if (watch->retired && !watching && (ending || !watch->report || elapsed >= kFailureTime)) {
        processes.Release(watch->pid);
        return;
    }
    ++watch->steps;
    host.later.RunLater(kWatchStep, [&host, watch] { WatchStep(host, watch); });
}

bool StartRemoteDesktop(LaunchHost& host, const AccountRecord& account) {
    clsAccounts& accounts = host.accounts;
    if (!IsSafeTitle(account.ShownTitle())) {
        Inform(host, kUnsafeTitleMessage, kHintTitle);
        return false;
    }
    // Deciphered once, for the connection file and the client, and wiped after both.
    std::u16string password = WithoutZeroPadding(accounts.PasswordOf(account));
    const basConnection::RdpFileWrite file =
        basConnection::WriteRdpFile(account, password, accounts.ConnectionFolder(), host.binding);
    if (!file.ok) {
        password.assign(password.size(), u'\0');
        if (!file.error.empty()) {
            Refuse(host, file.error);
        }
        return false;
    }
    platform::StartRequest request =
        platform::RemoteDesktopRequest(file.path, account.Domain, password);
    auto watch = std::make_shared<ClientWatch>();
    watch->file = file.path;
    watch->remove = accounts.Settings().IsSaveRdpFile;
    watch->report = request.keepErrorLine;
    if (!password.empty()) {
        watch->secrets = {platform::Utf16ToUtf8(password), platform::ToAnsi(password)};
    }
    password.assign(password.size(), u'\0');
    const std::optional<std::int64_t> pid = host.processes.Start(request);
    request.input.assign(request.input.size(), '\0');

    // The file holds the password's blob: it goes once the client has read it, or at once when
    // there is no client to read it.
    if (!pid) {
        watch->Retire();
        Refuse(host, kStartFailedMessage + request.name);
        return false;
    }
    watch->pid = *pid;
    host.later.RunLater(kWatchStep, [&host, watch] { WatchStep(host, watch); });
    return true;
}

bool StartWeb(LaunchHost& host, const AccountRecord& account) {
    const auto address = WebAddress(account);
    if (!address) {
        Inform(host, u"请设置正确的连接URL", kHintTitle);
        return false;
    }
    if (!host.processes.OpenWithShell(*address)) {
        Refuse(host, kOpenFailedMessage + *address);
        return false;
    }
    return true;
}

bool StartMessenger(LaunchHost& host, const AccountRecord& account) {
    std::u16string failed;
    if (host.accounts.RunAccount(account, account.Types, host.processes, &failed)) {
        return true;
    }
    if (!failed.empty()) {
        Refuse(host, kStartFailedMessage + failed);
        return false;
    }
    switch (account.Types) {
        case kTypeQQ:
            Inform(host, u"请在设定里设置QQ程序所在路径！", u"找不到QQ程序");
            break;
        case kTypeTM:
            Inform(host, u"请在设定里设置TM程序所在路径！", u"找不到TM程序");
            break;
        case kTypeQQGame:
            Inform(host, u"请在设定里设置QQ游戏程序所在路径！", u"找不到QQ游戏程序");
            break;
        default:
            break;
    }
    return false;
}

}  // namespace

std::optional<std::u16string> WebAddress(const AccountRecord& account) {
    if (account.Address.size() < 5) {
        return std::nullopt;
    }
    if (account.Address.substr(0, 8).find(u"://") == std::u16string::npos) {
        return u"http://" + account.Address;
    }
    return account.Address;
}

bool ConnectSelected(LaunchHost& host, std::int16_t position) {
    clsAccounts& accounts = host.accounts;
    const AccountRecord* held = accounts.At(position);
    if (held == nullptr || position < 1 || position > accounts.TotalAccounts()) {
        return false;
    }
    // The account as it is now: the commit of its date below may read the file again.
    const AccountRecord account = *held;
    bool started = false;
    switch (account.Types) {
        case kTypeRemoteDesktop:
            started = StartRemoteDesktop(host, account);
            break;
        case kTypeWeb:
            started = StartWeb(host, account);
            break;
        default:
            started = StartMessenger(host, account);
            break;
    }
    if (!started) {
        return false;
    }
    Call(host.restoreMainWindow);
    // The last-use date goes to the file at once. An account removed meanwhile has no date to
    // keep, and a read-only file none to take: the start stands all the same.
    const std::u16string now = basMainService::NowStamp(host.clock);
    CommitResult stamped = accounts.CommitOn(
        position, [&now](clsAccounts& s, std::int16_t at) { s.UpdateLastLoginDate(at, now); });
    if (stamped.status == CommitStatus::kGone || stamped.status == CommitStatus::kReadOnly) {
        stamped.status = CommitStatus::kSaved;
    }
    if (accounts.Settings().IsCloseAfterRun) {
        Call(host.minimizeMainWindow);
        if (!ReportCommit(host.prompt, stamped)) {
            // Ending now would lose what the file could not take; the user decides.
            return true;
        }
        Call(host.endProgram);
        return true;
    }
    ReportCommit(host.prompt, stamped);
    return true;
}

}  // namespace quillona

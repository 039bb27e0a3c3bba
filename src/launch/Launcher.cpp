// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/Launcher.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/basMainService.h"
#include "crypto/clsAES.h"
#include "launch/SafeTitle.h"
#include "launch/basConnection.h"
#include "platform/files.h"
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
    password.assign(password.size(), u'\0');
    const bool started = host.processes.Start(request).has_value();
    request.input.assign(request.input.size(), '\0');

    // The file holds the password's blob: it goes once the client has had time to read it, or
    // at once when there is no client to read it.
    const bool remove = accounts.Settings().IsSaveRdpFile;
    auto retire = [path = file.path, remove] { basConnection::RetireRdpFile(path, remove); };
    if (!started) {
        retire();
        Refuse(host, kStartFailedMessage + request.name);
        return false;
    }
    host.later.RunLater(kClientReadTime, std::move(retire));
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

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

bool StartRemoteDesktop(LaunchHost& host, std::int16_t position) {
    clsAccounts& accounts = host.accounts;
    if (!IsSafeTitle(accounts.GetTitleByPosition(position))) {
        Inform(host, kUnsafeTitleMessage, kHintTitle);
        return false;
    }
    const basConnection::RdpFileWrite file =
        basConnection::WriteRdpFile(accounts, position, host.binding);
    if (!file.ok) {
        if (!file.error.empty()) {
            Refuse(host, file.error);
        }
        return false;
    }
    std::u16string password = WithoutZeroPadding(accounts.GetPasswordByPosition(position));
    platform::StartRequest request =
        platform::RemoteDesktopRequest(file.path, accounts.GetDomainByPosition(position), password);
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

bool StartWeb(LaunchHost& host, std::int16_t position) {
    std::u16string address = host.accounts.GetAddressByPosition(position);
    if (address.size() < 5) {
        Inform(host, u"请设置正确的连接URL", kHintTitle);
        return false;
    }
    if (address.substr(0, 8).find(u"://") == std::u16string::npos) {
        address = u"http://" + address;
    }
    if (!host.processes.OpenWithShell(address)) {
        Refuse(host, kOpenFailedMessage + address);
        return false;
    }
    return true;
}

bool StartMessenger(LaunchHost& host, std::int16_t position, std::int16_t type) {
    std::u16string failed;
    if (host.accounts.RunByPosition(position, type, host.processes, &failed)) {
        return true;
    }
    if (!failed.empty()) {
        Refuse(host, kStartFailedMessage + failed);
        return false;
    }
    switch (type) {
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

bool ConnectSelected(LaunchHost& host, std::int16_t position) {
    clsAccounts& accounts = host.accounts;
    if (position < 1 || position > accounts.TotalAccounts()) {
        return false;
    }
    const std::int16_t type = accounts.GetTypesByPosition(position);
    bool started = false;
    switch (type) {
        case kTypeRemoteDesktop:
            started = StartRemoteDesktop(host, position);
            break;
        case kTypeWeb:
            started = StartWeb(host, position);
            break;
        default:
            started = StartMessenger(host, position, type);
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

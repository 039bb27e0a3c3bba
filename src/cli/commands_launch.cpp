// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting from the command line: the password blob, connection files and starting accounts.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/Prompt.h"
#include "cli/cli.h"
#include "cli/store_gate.h"
#include "launch/Launcher.h"
#include "launch/SafeTitle.h"
#include "launch/basConnection.h"
#include "launch/clsCryptData.h"
#include "platform/files.h"
#include "platform/interrupt.h"
#include "store/LiveAccounts.h"
#include "store/clsAccounts.h"

namespace quillona::cli {
namespace {

constexpr char16_t kInterrupted[] = u"已中断。";

int RdpBlobEncrypt(Invocation& inv) {
    const std::u16string blob = clsCryptData().EncryptString(inv.args.positional[0]);
    if (blob.empty()) {
        return inv.Fail(u"无法加密：本机的数据保护不可用");
    }
    inv.Print(blob);
    return kSuccess;
}

int RdpBlobDecrypt(Invocation& inv) {
    inv.Print(clsCryptData().DecryptString(inv.args.positional[0]));
    return kSuccess;
}

// The launcher's later work, done by waiting for it: the command ends once all of it has run.
// An interrupt (Ctrl-C) cuts the wait short; the work then runs at once, so that a connection
// file never outlives the command.
class WaitingWork final : public DeferredWork {
  public:
    void RunLater(std::chrono::milliseconds delay, std::function<void()> work) override {
        pending_.push_back({std::chrono::steady_clock::now() + delay, std::move(work)});
    }

    // Runs everything in the order it falls due; false when the wait was interrupted.
    bool RunAll() {
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const Item& a, const Item& b) { return a.due < b.due; });
        bool interrupted = false;
        for (Item& item : pending_) {
            while (!interrupted && std::chrono::steady_clock::now() < item.due) {
                interrupted = platform::InterruptGuard::Interrupted();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            item.work();
        }
        pending_.clear();
        return !interrupted && !platform::InterruptGuard::Interrupted();
    }

  private:
    struct Item {
        std::chrono::steady_clock::time_point due;
        std::function<void()> work;
    };
    std::vector<Item> pending_;
};

int RdpFile(Invocation& inv, clsAccounts& accounts, std::int16_t position) {
    const AccountRecord* account = accounts.At(position);
    if (account == nullptr || !IsSafeTitle(account->ShownTitle())) {
        return inv.Fail(kUnsafeTitleMessage);
    }
    std::error_code ec;
    std::filesystem::create_directories(platform::ToNativePath(inv.profile), ec);
    const basConnection::RdpFileWrite file = basConnection::WriteRdpFile(accounts, position);
    if (!file.ok) {
        return inv.Fail(file.error);
    }
    inv.Print(file.path);
    return kSuccess;
}

int Connect(Invocation& inv, clsAccounts& accounts, std::int16_t position) {
    // From the start on, Ctrl-C no longer ends the command before it has cleaned up.
    platform::InterruptGuard guard;
    StderrPrompt prompt(inv);
    WaitingWork later;
    LaunchHost host(accounts, prompt, later);
    const bool started = ConnectSelected(host, position);
    if (!later.RunAll()) {
        return inv.Fail(kInterrupted);
    }
    if (!started) {
        return kFailed;
    }
    // The start committed the account's last-use date; one that could not be saved was told.
    const LiveAccounts* live = accounts.Live();
    return live != nullptr && !live->PendingFailure().empty() ? kFailed : kSuccess;
}

}  // namespace

const std::vector<Command>& LaunchCommands() {
    static const std::vector<Command> commands = {
        {.name = "rdp-blob encrypt",
         .arguments = {{"TEXT"}},
         .summary = "TEXT enciphered as a connection file's password.",
         .run = RdpBlobEncrypt},
        {.name = "rdp-blob decrypt",
         .arguments = {{"HEX"}},
         .summary = "A connection file's password deciphered.",
         .run = RdpBlobDecrypt},
        {.name = "rdp-file",
         .options = {kByTitle},
         .arguments = {{"N"}},
         .summary = "Writes the connection file of the account at N and prints its path.",
         .run = [](Invocation& i) { return WithAccount(i, Access::kRead, RdpFile); }},
        {.name = "connect",
         .options = {kByTitle},
         .arguments = {{"N"}},
         .summary = "Starts the account at N as the connect button does, then saves.",
         .run = [](Invocation& i) { return WithAccount(i, Access::kWrite, Connect); }},
    };
    return commands;
}

}  // namespace quillona::cli

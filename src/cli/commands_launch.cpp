// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting from the command line: the password blob, connection files and starting accounts.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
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

// The launcher's later work, done by waiting for it: the command ends once all of it has run,
// work that a piece of work adds included. Without `staying`, the command does not stay for
// the client it started (the launcher finishes up quickly). An interrupt (Ctrl-C) cuts the wait
// short; the work then runs at once, so that a connection file never outlives the command.
class WaitingWork final : public DeferredWork {
  public:
    explicit WaitingWork(bool staying) : staying_(staying) {}

    void RunLater(std::chrono::milliseconds delay, std::function<void()> work) override {
        pending_.push_back({std::chrono::steady_clock::now() + delay, std::move(work)});
    }
    bool Ending() const override { return !staying_ || interrupted_; }

    // Runs everything in the order it falls due; false when the wait was interrupted.
    bool RunAll() {
        while (!pending_.empty()) {
            const auto next =
                std::min_element(pending_.begin(), pending_.end(),
                                 [](const Item& a, const Item& b) { return a.due < b.due; });
            Item item = std::move(*next);
            pending_.erase(next);
            while (!interrupted_ && std::chrono::steady_clock::now() < item.due) {
                interrupted_ = platform::InterruptGuard::Interrupted();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            item.work();
        }
        interrupted_ = interrupted_ || platform::InterruptGuard::Interrupted();
        return !interrupted_;
    }

  private:
    struct Item {
        std::chrono::steady_clock::time_point due;
        std::function<void()> work;
    };
    std::vector<Item> pending_;
    bool staying_ = false;
    bool interrupted_ = false;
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
    const bool wait = inv.args.Has("--wait");
    WaitingWork later(wait);
    LaunchHost host(accounts, prompt, later);
    // With --wait, the command stays until the Remote Desktop client ends and ends as it did
    // (its failure, with its last error line, told on the way).
    std::optional<int> clientCode;
    if (wait) {
        host.clientEnded = [&clientCode](int code) { clientCode = code; };
    }
    const bool started = ConnectSelected(host, position);
    if (!later.RunAll()) {
        return inv.Fail(kInterrupted);
    }
    if (!started) {
        return kFailed;
    }
    // The start committed the account's last-use date; one that could not be saved was told.
    const LiveAccounts* live = accounts.Live();
    if (live != nullptr && !live->PendingFailure().empty()) {
        return kFailed;
    }
    return clientCode.value_or(kSuccess);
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
         .options = {{.name = "--wait",
                      .help = "Waits for the Remote Desktop client to end; prints its last error "
                              "line when it failed and exits with its exit code."},
                     kByTitle},
         .arguments = {{"N"}},
         .summary = "Starts the account at N as the connect button does, then saves.",
         .run = [](Invocation& i) { return WithAccount(i, Access::kWrite, Connect); }},
    };
    return commands;
}

}  // namespace quillona::cli

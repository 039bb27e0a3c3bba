// Connecting from the command line: the password blob, connection files and starting accounts.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/Prompt.h"
#include "cli/cli.h"
#include "cli/store_gate.h"
#include "launch/Launcher.h"
#include "launch/SafeTitle.h"
#include "launch/basConnection.h"
#include "launch/clsCryptData.h"
#include "platform/files.h"
#include "store/clsAccounts.h"

namespace quillona::cli {
namespace {

// The message boxes of the launcher, as lines on standard error.
class StderrPrompt final : public Prompt {
  public:
    explicit StderrPrompt(const Invocation& inv) : inv_(inv) {}
    PromptAnswer MessageBox(const std::u16string& text, const std::u16string&, PromptIcon,
                            PromptButtons) override {
        inv_.Fail(text);
        return PromptAnswer::kOk;
    }

  private:
    const Invocation& inv_;
};

int RdpBlobEncrypt(Invocation& inv) {
    const auto args = ParseArgs(inv.args, {}, {});
    if (!args || args->positional.size() != 1) {
        return inv.Usage("rdp-blob encrypt TEXT");
    }
    const std::u16string blob = clsCryptData().EncryptString(args->positional[0]);
    if (blob.empty()) {
        return inv.Fail(u"无法加密：本机的数据保护不可用");
    }
    inv.Print(blob);
    return kSuccess;
}

int RdpBlobDecrypt(Invocation& inv) {
    const auto args = ParseArgs(inv.args, {}, {});
    if (!args || args->positional.size() != 1) {
        return inv.Usage("rdp-blob decrypt HEX");
    }
    inv.Print(clsCryptData().DecryptString(args->positional[0]));
    return kSuccess;
}

int RdpFile(Invocation& inv, clsAccounts& accounts, std::int16_t position) {
    if (!IsSafeTitle(accounts.GetTitleByPosition(position))) {
        return inv.Fail(kUnsafeTitleMessage);
    }
    std::error_code ec;
    std::filesystem::create_directories(platform::ToNativePath(inv.profile), ec);
    const std::u16string path = basConnection::WriteRdpFile(accounts, position);
    if (!std::filesystem::exists(platform::ToNativePath(path), ec)) {
        return inv.Fail(u"无法写入连接文件 " + path);
    }
    inv.Print(path);
    return kSuccess;
}

int Connect(Invocation& inv, clsAccounts& accounts, std::int16_t position) {
    std::error_code ec;
    std::filesystem::create_directories(platform::ToNativePath(inv.profile), ec);
    StderrPrompt prompt(inv);
    bool ended = false;
    LaunchHost host(accounts, prompt);
    host.endProgram = [&ended] { ended = true; };
    if (!ConnectSelected(host, position)) {
        return kFailed;
    }
    if (ended) {
        return kSuccess;  // saved before the end, as the program does
    }
    const SaveResult saved = accounts.SaveAccounts();
    if (!saved.ok) {
        return inv.Fail(saved.error);
    }
    return kSuccess;
}

}  // namespace

const std::vector<Command>& LaunchCommands() {
    static const std::vector<Command> commands = {
        {"rdp-blob encrypt", "TEXT", RdpBlobEncrypt},
        {"rdp-blob decrypt", "HEX", RdpBlobDecrypt},
        {"rdp-file", "N", [](Invocation& i) { return WithPosition(i, "rdp-file N", 0, RdpFile); }},
        {"connect", "N", [](Invocation& i) { return WithPosition(i, "connect N", 0, Connect); }},
    };
    return commands;
}

}  // namespace quillona::cli

// Starting a messenger client logged in to an account.
#include <filesystem>
#include <system_error>

#include "crypto/basMD5.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "store/clsAccounts.h"

namespace quillona {

bool clsAccounts::RunByPosition(std::int16_t position, std::int16_t RunMode,
                                platform::ProcessService& processes,
                                std::u16string* failedProgram) const {
    // The stored text is the 32-digit digest of the password (with the cipher's zero padding);
    // the client takes it as Base64.
    const std::u16string digest = WithoutZeroPadding(GetPasswordByPosition(position));
    const std::u16string hash = basMD5::HexToBase64(digest) + u"==";
    const std::u16string status = GetIconsByPosition(position) == 1 ? u"40" : u"41";

    std::u16string program;
    switch (RunMode) {
        case kTypeQQ:
            program = qqPath_;
            break;
        case kTypeTM:
            program = tmPath_;
            break;
        case kTypeQQGame:
            program = qqGamePath_;
            break;
        default:
            return false;
    }
    program = platform::LocalMachinePath(program);  // a "C:\..." path of the Wine prefix on Linux
    std::error_code ec;
    if (program.empty() || !std::filesystem::is_regular_file(platform::ToNativePath(program), ec)) {
        return false;
    }
    const std::vector<std::u16string> arguments = {u"/START",
                                                   u"QQUIN:" + GetAddressByPosition(position),
                                                   u"PWDHASH:" + hash, u"/STAT:" + status};
    const platform::StartRequest request =
        platform::ProgramRequest(program, arguments, platform::WindowState::kMinimized);
    if (!processes.Start(request)) {
        if (failedProgram != nullptr) {
            *failedProgram = request.name;
        }
        return false;
    }
    return true;
}

}  // namespace quillona

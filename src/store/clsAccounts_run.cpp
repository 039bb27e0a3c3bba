// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a messenger client logged in to an account.
#include <filesystem>
#include <system_error>

#include "crypto/basMD5.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "store/clsAccounts.h"

namespace quillona {

// Builds the client's command line from the record's Address and Icons and the digest; the digest
// has its zero padding dropped and is turned from hex into Base64, then "==" is appended.
std::vector<std::u16string> MessengerLoginArguments(const AccountRecord& account,
                                                    std::u16string_view digest) {
    // The stored text is the 32-digit digest of the password (with the cipher's zero padding);
    // the client takes it as Base64.
    const std::u16string hash =
        basMD5::HexToBase64(WithoutZeroPadding(std::u16string(digest))) + u"==";
    // Only an Icons value of exactly 1 gives "40"; every other value, including zero, gives "41".
    const std::u16string status = account.Icons == 1 ? u"40" : u"41";
    return {u"/START", u"QQUIN:" + account.Address, u"PWDHASH:" + hash, u"/STAT:" + status};
}

bool clsAccounts::RunByPosition(std::int16_t position, std::int16_t RunMode,
                                platform::ProcessService& processes,
                                std::u16string* failedProgram) const {
    const AccountRecord* account = Find(position);
    // An account missing at the position is still passed on, as an empty record, so RunAccount
    // alone decides whether a client starts.
    return RunAccount(account != nullptr ? *account : AccountRecord(), RunMode, processes,
                      failedProgram);
}

bool clsAccounts::RunAccount(const AccountRecord& account, std::int16_t RunMode,
                             platform::ProcessService& processes,
                             std::u16string* failedProgram) const {
    std::u16string program;
    // RunMode picks which of the three stored client paths is used; any other mode fails before
    // anything is checked.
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
    // The error_code overload keeps a file system error from throwing; such an error counts as no
    // program.
    if (program.empty() || !std::filesystem::is_regular_file(platform::ToNativePath(program), ec)) {
        return false;
    }
    const platform::StartRequest request =
        platform::ProgramRequest(program, MessengerLoginArguments(account, PasswordOf(account)),
                                 platform::WindowState::kMinimized);
    // The program name goes back through failedProgram only when the start itself fails and the
    // caller asked for it; a missing program returns false with failedProgram left untouched.
    if (!processes.Start(request)) {
        if (failedProgram != nullptr) {
            *failedProgram = request.name;
        }
        return false;
    }
    return true;
}

}  // namespace quillona

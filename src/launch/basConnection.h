// Remote Desktop connection files: one per account, named after its title, in the Profiles
// folder, written from a fixed 27-line template in the ANSI code page with CR LF line ends.
//
// Accounts are given by position; position 0 (no account selected) gives no file. A title that
// cannot name a file inside the Profiles folder (IsSafeTitle) gives no path, so nothing outside
// that folder is ever written or deleted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/data_protection.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::basConnection {

// The 27 lines joined with CR LF, without a line end after the last.
std::u16string RdpTemplate();

// The template filled for the account at the position (the password as its protected blob).
std::u16string RdpText(const clsAccounts& accounts, std::int16_t position,
                       const platform::MachineBinding& binding = {});

// Profiles/<title>.rdp as an absolute path; "" for position 0, a position no account holds, or a
// title that is not safe.
std::u16string RdpFilePath(const clsAccounts& accounts, std::int16_t position);

// Writes the account's connection file (replacing an older one) and returns its path; "" and
// no file when RdpFilePath gives none. Writing errors are quiet: the path is still returned.
std::u16string WriteRdpFile(const clsAccounts& accounts, std::int16_t position,
                            const platform::MachineBinding& binding = {});

// Deletes the account's connection file when there is one.
void DeleteRdpFile(const clsAccounts& accounts, std::int16_t position);

}  // namespace quillona::basConnection

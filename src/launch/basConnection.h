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

// The outcome of writing a connection file: its path, or the message to show.
struct RdpFileWrite {
    bool ok = false;
    std::u16string path;
    std::u16string error;
};
inline constexpr char16_t kRdpFileWriteMessage[] = u"无法写入连接文件：";

// Writes the account's connection file whole, replacing an older one, readable by its owner
// only. Not ok, and nothing written, when RdpFilePath gives no path (error empty), when
// something other than a regular file (a link, a folder) has the file's name, or when the
// file cannot be written (error: kRdpFileWriteMessage with the path and the reason).
RdpFileWrite WriteRdpFile(const clsAccounts& accounts, std::int16_t position,
                          const platform::MachineBinding& binding = {});

// What becomes of a connection file once its client has read it: deleted, or (with
// `remove` false) emptied, so that no password blob stays on the disk. Only a regular file is
// touched.
void RetireRdpFile(const std::u16string& path, bool remove);

// Deletes the account's connection file when there is one.
void DeleteRdpFile(const clsAccounts& accounts, std::int16_t position);
// The same for a path RdpFilePath gave earlier (nothing for an empty one): a removal deletes the
// file only once the account is gone from the file on disk.
void DeleteRdpFileAt(const std::u16string& path);

}  // namespace quillona::basConnection

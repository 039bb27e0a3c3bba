// SPDX-License-Identifier: GPL-3.0-or-later
// Remote Desktop connection files: one per account, named after its title, in the Profiles
// folder, written from a fixed 27-line template in the ANSI code page with CR LF line ends.
//
// The file is made from one account record and its password, deciphered once by the caller. A
// title that cannot name a file inside the folder (IsSafeTitle) gives no path, so nothing
// outside that folder is ever written or deleted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data_protection.h"
#include "store/AccountRecord.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::basConnection {

// The 27 lines joined with CR LF, without a line end after the last.
std::u16string RdpTemplate();

// The template filled for an account, its password (plain, without the cipher's zero padding)
// as its protected blob.
std::u16string RdpText(const AccountRecord& account, std::u16string_view password,
                       const platform::MachineBinding& binding = {});

// <folder>/<title>.rdp as an absolute path, the title as the list shows it (ShownTitle); "" for
// a title that is not safe.
std::u16string RdpFilePath(const AccountRecord& account, std::u16string_view connectionFolder);

// The outcome of writing a connection file: its path, or the message to show.
struct RdpFileWrite {
    bool ok = false;
    std::u16string path;
    std::u16string error;
};
inline constexpr char16_t kRdpFileWriteMessage[] = u"无法写入连接文件：";

// Writes an account's connection file whole into the folder, replacing an older one, readable
// by its owner only. Not ok, and nothing written, when RdpFilePath gives no path (error
// empty), when something other than a regular file (a link, a folder) has the file's name, or
// when the file cannot be written (error: kRdpFileWriteMessage with the path and the reason).
RdpFileWrite WriteRdpFile(const AccountRecord& account, std::u16string_view password,
                          std::u16string_view connectionFolder,
                          const platform::MachineBinding& binding = {});

// The same for the account at a position of the store: its connection folder, its password
// deciphered. Position 0 or one that no account holds gives no path.
std::u16string RdpText(const clsAccounts& accounts, std::int16_t position,
                       const platform::MachineBinding& binding = {});
std::u16string RdpFilePath(const clsAccounts& accounts, std::int16_t position);
RdpFileWrite WriteRdpFile(const clsAccounts& accounts, std::int16_t position,
                          const platform::MachineBinding& binding = {});

// What becomes of a connection file once its client has read it: deleted, or (with
// `remove` false) emptied, so that no password blob stays on the disk. Only a regular file is
// touched.
void RetireRdpFile(const std::u16string& path, bool remove);

// Removing an account removes its connection file too, once the removal is on disk: Apply is
// the change, made in a commit on the account's position (it notes the file the account's title
// names, then removes the account); Finish, called when that commit saved, deletes the file. A
// commit that did not save leaves both.
class AccountRemoval {
  public:
    void Apply(clsAccounts& accounts, std::int16_t position);
    void Finish() const;

  private:
    std::u16string file_;
};

// After an account was renamed: its connection file saved under the old title (`oldFile`)
// goes, unless a file already has the new title's name (`newFile`). Either path empty (an
// unsafe title) touches nothing.
void RetireRenamedRdpFile(const std::u16string& oldFile, const std::u16string& newFile);

// Deletes the account's connection file when there is one.
void DeleteRdpFile(const clsAccounts& accounts, std::int16_t position);
// The same for a path RdpFilePath gave earlier (nothing for an empty one): a removal deletes the
// file only once the account is gone from the file on disk.
void DeleteRdpFileAt(const std::u16string& path);

}  // namespace quillona::basConnection

// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/AccountsLock.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace quillona {
namespace {

// The file whose leftover temporaries the sweep removes; the constructor also names the lock file
// after it by adding ".lock", so the lock file itself never matches the sweep's prefix.
constexpr char kAccountsFile[] = "Accounts.dat";

// Removes Accounts.dat's temporary files of saves that never finished.
void SweepLeftovers(const std::filesystem::path& folder) {
    // The prefix is Accounts.dat followed by the platform's temporary suffix, in native form; only
    // names strictly longer than it that start with it are removed, so a file named exactly the
    // prefix stays.
    const auto prefix =
        std::filesystem::path(std::string(kAccountsFile) + platform::kTemporarySuffix).native();
    std::error_code ec;
    // Any error in opening the folder or moving to the next entry ends the sweep; a folder that
    // cannot be listed is left as it is.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto name = it->path().filename().native();
        // symlink_status does not follow links, so only real regular files go; links and folders
        // with a matching name are kept.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            it->symlink_status(ec).type() == std::filesystem::file_type::regular) {
            // A separate error code keeps a failed removal from ending the loop; that file just
            // stays.
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace

AccountsLock::AccountsLock(const std::u16string& profileFolder, bool makeParents)
    : folder_(profileFolder),
      makeParents_(makeParents),
      lock_(platform::ToNativePath(profileFolder) / (std::string(kAccountsFile) + ".lock")) {}

bool AccountsLock::MakeFolder() {
    const std::filesystem::path folder = platform::ToNativePath(folder_);
    std::error_code ec;
    // A new Profiles folder is its owner's alone: it holds the accounts and their connection
    // files.
    if (makeParents_ && folder.has_parent_path()) {
        // The error code is reset by each later call that succeeds, so the result rests on the
        // final checks rather than on this one.
        std::filesystem::create_directories(folder.parent_path(), ec);
    }
    // True only when the folder was made now, so an existing folder keeps its permissions.
    if (std::filesystem::create_directory(folder, ec)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    // Holds for a folder made now or already there; a failed permission change makes it false.
    return !ec && std::filesystem::is_directory(folder, ec);
}

Outcome AccountsLock::Take(std::chrono::milliseconds wait, bool makeFolder) {
    // Cleared first so WasBusy speaks of this call alone.
    busy_ = false;
    if (makeFolder && !MakeFolder()) {
        return Outcome::Failure(kProfileFolderMessage, folder_);
    }
    switch (lock_.Acquire(wait)) {
        case platform::FileLock::Result::kLocked:
            // Swept only once the lock is held, when no other save can be writing a temporary.
            SweepLeftovers(platform::ToNativePath(folder_));
            return Outcome::Success();
        case platform::FileLock::Result::kBusy:
            busy_ = true;
            return Outcome::Failure(kAccountsBusyMessage);
        case platform::FileLock::Result::kFailed:
            break;
    }
    return Outcome::Failure(kLockFailedMessage, lock_.Error());
}

}  // namespace quillona

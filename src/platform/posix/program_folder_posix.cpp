// SPDX-License-Identifier: GPL-3.0-or-later
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/program_folder.h"

namespace quillona::platform {

std::u16string ProgramFolder() {
    std::error_code ec;
    // On Linux /proc/self/exe is a symbolic link to the running program's file, so its parent path
    // is the folder that holds it.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        // When the link cannot be read, the working folder is used instead; if that fails as well,
        // current_path sets ec and returns an empty path.
        return FromNativePath(std::filesystem::current_path(ec));
    }
    return FromNativePath(exe.parent_path());
}

}  // namespace quillona::platform

namespace quillona::platform {

std::u16string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return FromNativePath(xdg);
    }
    const char* home = std::getenv("HOME");
    // A HOME that is unset or not absolute gives way to the home folder in the password entry of
    // the real user id.
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') {
        return {};
    }
    return FromNativePath(std::filesystem::path(home) / ".local" / "share");
}

bool IsWritableFolder(const std::u16string& folder) {
    // Creating a file in a folder needs both write and search permission on it; access checks
    // these with the real user and group ids.
    return ::access(ToNativePath(folder).c_str(), W_OK | X_OK) == 0;
}

}  // namespace quillona::platform

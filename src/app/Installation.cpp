// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Installation.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/program_folder.h"

namespace quillona {

// The version is whatever the QUILLONA_VERSION macro expands to; this file does not define it, so
// it must be defined when the file is compiled.
const char* ProgramVersion() {
    return QUILLONA_VERSION;
}

std::u16string ChooseProfileFolder(const std::u16string& programFolder, bool profilesBesideExists,
                                   bool installedLayout, bool programFolderWritable,
                                   const std::u16string& userDataFolder) {
    // Each part is appended through std::filesystem::path, so the result uses the machine's own
    // separator whatever style the program folder was given in.
    const auto join = [](const std::u16string& folder, std::initializer_list<const char*> parts) {
        std::filesystem::path path = platform::ToNativePath(folder);
        for (const char* part : parts) {
            path /= part;
        }
        return platform::FromNativePath(path);
    };
    // The order matters: an existing Profiles folder beside the program wins even for an installed
    // layout, a writable program folder counts only outside an installed layout, and an empty user
    // data folder always falls back to beside. Example: "/usr/bin", nothing beside, installed, not
    // writable, user data "/home/u/.local/share" gives "/home/u/.local/share/quillona/Profiles".
    if (profilesBesideExists || (programFolderWritable && !installedLayout) ||
        userDataFolder.empty()) {
        return join(programFolder, {"Profiles"});
    }
    return join(userDataFolder, {"quillona", "Profiles"});
}

std::u16string DefaultProfileFolder() {
    const std::u16string program = platform::ProgramFolder();
    std::error_code ec;
    const std::filesystem::path folder = platform::ToNativePath(program);
    // Both checks share one error_code; on an error is_directory returns false, so a folder that
    // cannot be examined counts as absent.
    const bool beside = std::filesystem::is_directory(folder / "Profiles", ec);
    // For a program in /usr/bin this looks for /usr/share/quillona.
    const bool installed =
        std::filesystem::is_directory(folder.parent_path() / "share" / "quillona", ec);
    return ChooseProfileFolder(program, beside, installed, platform::IsWritableFolder(program),
                               platform::UserDataFolder());
}

}  // namespace quillona

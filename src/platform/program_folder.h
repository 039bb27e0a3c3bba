// SPDX-License-Identifier: GPL-3.0-or-later
// Where the running program lives, and where a user's own data goes.
#pragma once

#include <string>

namespace quillona::platform {

// The folder that holds the running program's file, without a trailing separator (except at a
// drive or file-system root).
std::u16string ProgramFolder();

// The folder for the running user's own application data: $XDG_DATA_HOME (when it is an
// absolute path), else ~/.local/share, on Linux; %APPDATA% on Windows. "" when neither the
// variables nor the home folder are known.
std::u16string UserDataFolder();

// True when the user may create files in the folder.
bool IsWritableFolder(const std::u16string& folder);

}  // namespace quillona::platform

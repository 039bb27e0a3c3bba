// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its accounts, and its version.
//
// A copy of the program that can write beside itself (a folder of its own, a stick) keeps
// Profiles beside its executable, as it always did; so does one that finds a Profiles folder
// there already. An installed program keeps it in the user's data folder instead:
// $XDG_DATA_HOME/quillona/Profiles, by default ~/.local/share/quillona/Profiles
// (%APPDATA%\quillona\Profiles on Windows). Installed means under a prefix the user cannot
// write, or laid out as an install lays it out (bin/ beside share/quillona/), so that root's
// own run of an installed program does not put accounts into /usr/bin.
#pragma once

#include <string>

namespace quillona {

// "1.0.0"
const char* ProgramVersion();

// The folder rule itself, from what was found on the machine.
std::u16string ChooseProfileFolder(const std::u16string& programFolder, bool profilesBesideExists,
                                   bool installedLayout, bool programFolderWritable,
                                   const std::u16string& userDataFolder);

// The Profiles folder of this program for this user.
std::u16string DefaultProfileFolder();

}  // namespace quillona

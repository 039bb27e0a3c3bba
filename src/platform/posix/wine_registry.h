// SPDX-License-Identifier: GPL-3.0-or-later
// The Wine prefix's registry files, read without Wine: the Linux side of platform/registry.h,
// with the prefix as a parameter so that tests can point it at a folder of their own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillona::platform {

// $WINEPREFIX when set and not empty, else ~/.wine; empty when neither is known.
std::filesystem::path DefaultWinePrefix();

// The value of the key below HKEY_LOCAL_MACHINE, read from `prefix`/system.reg, with the same
// rules as ReadLocalMachineText.
std::u16string ReadWineMachineText(const std::filesystem::path& prefix, std::u16string_view key,
                                   std::u16string_view name);

// The same from the text of a system.reg file.
std::u16string ParseWineMachineText(std::string_view systemReg, std::u16string_view key,
                                    std::u16string_view name);

// A Windows drive path ("X:\..." or "X:/...") as the path of the drive's folder in the prefix:
// prefix/dosdevices/x:/..., or prefix/drive_c/... for drive C when the prefix has no
// dosdevices entry for it. Each part names the entry that has it exactly, else the one entry
// whose name differs from it only in ASCII letter case (as Windows would find it); a part that
// names neither, and all after it, stay as written. Any other text comes back unchanged.
std::u16string WinePathToNative(const std::filesystem::path& prefix, std::u16string_view path);

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Values of the machine's registry (HKEY_LOCAL_MACHINE), read-only.
//
// On Windows this is the registry itself. On Linux it is the registry of the Wine prefix
// ($WINEPREFIX, else ~/.wine), as Wine keeps it in the prefix's system.reg; without a prefix
// every value reads as empty.
#pragma once

#include <string>
#include <string_view>

namespace quillona::platform {

// The longest value text that a registry read takes, in ANSI bytes, its terminating NUL
// included: a value that does not end within this many bytes reads as "".
inline constexpr std::size_t kRegistryTextBuffer = 255;

// The text of the value `name` of the key `key` (a path below HKEY_LOCAL_MACHINE, parts
// separated by "\"), up to its first NUL; "" when the key or the value is missing, or the value
// does not fit the buffer. Key and value names are compared without regard to letter case.
std::u16string ReadLocalMachineText(std::u16string_view key, std::u16string_view name);

// A Windows path as the registry (or the user) gives it, turned into one that this machine's
// file functions find: unchanged on Windows; on Linux a drive path of the Wine prefix
// ("C:\Program Files\...") becomes the path of that drive's folder in the prefix, with "/"
// between its parts, each part in the letter case the prefix's folders have it.
std::u16string LocalMachinePath(std::u16string_view registryPath);

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
// The registry on Windows, read through the ANSI functions.
#include <windows.h>

#include <cstring>

#include "platform/ansi.h"
#include "platform/registry.h"

namespace quillona::platform {

std::u16string ReadLocalMachineText(std::u16string_view key, std::u16string_view name) {
    HKEY handle = nullptr;
    // The 32-bit view: the messengers are 32-bit programs and keep their keys there.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ToAnsi(key).c_str(), 0, KEY_READ | KEY_WOW64_32KEY,
                      &handle) != ERROR_SUCCESS) {
        return {};
    }
    char buffer[kRegistryTextBuffer] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG status = RegQueryValueExA(handle, ToAnsi(name).c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return {};
    }
    const void* end = std::memchr(buffer, 0, sizeof buffer);
    if (end == nullptr) {
        return {};
    }
    return FromAnsi(
        std::string_view(buffer, static_cast<std::size_t>(static_cast<const char*>(end) - buffer)));
}

std::u16string LocalMachinePath(std::u16string_view registryPath) {
    return std::u16string(registryPath);
}

}  // namespace quillona::platform

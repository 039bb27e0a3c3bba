// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/program_folder.h"

namespace quillona::platform {

std::u16string ProgramFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    std::u16string path(buffer.begin(), buffer.end());
    const auto slash = path.find_last_of(u"\\/");
    if (slash == std::u16string::npos) {
        return {};
    }
    // A drive root keeps its backslash ("C:\"), every other folder goes without one.
    return path.substr(0, slash == 2 && path[1] == u':' ? slash + 1 : slash);
}

}  // namespace quillona::platform

namespace quillona::platform {

std::u16string UserDataFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0') {
        return {};
    }
    const std::wstring folder(appData);
    return std::u16string(folder.begin(), folder.end());
}

bool IsWritableFolder(const std::u16string& folder) {
    // A file created and deleted at once: the only sure test of the folder's rights.
    std::wstring probe(folder.begin(), folder.end());
    probe += L"\\.quillona-write-test";
    const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_EXISTS;
    }
    CloseHandle(h);
    return true;
}

}  // namespace quillona::platform

#include <windows.h>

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

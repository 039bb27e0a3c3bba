// SPDX-License-Identifier: GPL-3.0-or-later
// The cookie store on Windows: WinINet's, through its ANSI functions.
#include <windows.h>
#include <wininet.h>

#include <vector>

#include "platform/ansi.h"
#include "platform/cookies.h"

namespace quillona::platform {

CookiePlaces DefaultCookiePlaces(const std::filesystem::path&) {
    return {};
}

std::optional<std::u16string> GetCookie(const CookiePlaces&, const std::u16string& url) {
    const std::string address = ToAnsi(url);
    // Asked first for the size, so that cookies of any length are read whole.
    DWORD size = 0;
    if (!InternetGetCookieA(address.c_str(), nullptr, nullptr, &size) || size == 0) {
        return std::nullopt;
    }
    std::vector<char> buffer(size + 1, '\0');
    DWORD length = size;
    if (!InternetGetCookieA(address.c_str(), nullptr, buffer.data(), &length)) {
        return std::nullopt;
    }
    buffer.back() = '\0';
    const std::string text(buffer.data());
    if (text.empty()) {
        return std::nullopt;
    }
    return FromAnsi(text);
}

bool SetCookie(const CookiePlaces&, const std::u16string& url, const std::u16string& name,
               const std::u16string& data) {
    return InternetSetCookieA(ToAnsi(url).c_str(), ToAnsi(name).c_str(), ToAnsi(data).c_str()) !=
           FALSE;
}

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/clsHostWsock.h"

#include <utility>

namespace quillona {

clsHostWsock::clsHostWsock(Prompt& prompt, platform::CookiePlaces places, Resolver resolver)
    : prompt_(prompt), places_(std::move(places)), resolver_(std::move(resolver)) {}

std::u16string clsHostWsock::GetIP(const std::u16string& name) const {
    // A name that does not resolve gives an empty text with no box.
    const std::optional<platform::IPv4Address> address = resolver_(name);
    if (!address) {
        return {};
    }
    std::u16string text;
    for (const std::uint8_t byte : *address) {
        if (!text.empty()) {
            text += u'.';
        }
        for (const char c : std::to_string(byte)) {
            // to_string gives only ASCII digits, so widening each char is enough.
            text += static_cast<char16_t>(c);
        }
    }
    return text;
}

std::u16string clsHostWsock::GetCookies(const std::u16string& url) const {
    const std::optional<std::u16string> cookies = platform::GetCookie(places_, url);
    if (!cookies) {
        // The box is shown before the empty text is returned.
        Failed();
        return {};
    }
    return *cookies;
}

void clsHostWsock::SetCookies(const std::u16string& url, const std::u16string& name,
                              const std::u16string& data) const {
    if (!platform::SetCookie(places_, url, name, data)) {
        Failed();
    }
}

void clsHostWsock::Failed() const {
    prompt_.MessageBox(kCookiesFailed, kAppTitle, PromptIcon::kNone, PromptButtons::kOk);
}

}  // namespace quillona

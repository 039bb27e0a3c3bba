// SPDX-License-Identifier: GPL-3.0-or-later
// The network helpers of the tools panel: a host name's IPv4 address, and the cookies the
// browser keeps for a web address. Each button press uses a new object; it keeps no state.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/Prompt.h"
#include "platform/cookies.h"
#include "platform/host_lookup.h"

namespace quillona {

// The text of the box shown when cookies cannot be read or written.
inline constexpr char16_t kCookiesFailed[] = u"Failed";

class clsHostWsock {
  public:
    using Resolver = std::function<std::optional<platform::IPv4Address>(const std::u16string&)>;

    // Cookies come from the places given (the program's jar in the Profiles folder and the
    // user's browser on Linux; WinINet on Windows); names go to the machine's resolver unless
    // another is given.
    clsHostWsock(Prompt& prompt, platform::CookiePlaces places,
                 Resolver resolver = platform::ResolveIPv4);

    // The first address as dotted decimal text, or "" (silently) when the name does not
    // resolve.
    std::u16string GetIP(const std::u16string& name) const;
    // The cookies for the address, "name=value; name=value", however long; "" after a box
    // saying "Failed" (the program's title, an OK button) when there are none or the address
    // cannot be read.
    std::u16string GetCookies(const std::u16string& url) const;
    // Stores one cookie for the address; a box saying "Failed" when it cannot.
    void SetCookies(const std::u16string& url, const std::u16string& name,
                    const std::u16string& data) const;

  private:
    void Failed() const;

    Prompt& prompt_;
    platform::CookiePlaces places_;
    Resolver resolver_;
};

}  // namespace quillona

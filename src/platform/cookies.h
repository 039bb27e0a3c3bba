// SPDX-License-Identifier: GPL-3.0-or-later
// The cookies a browser keeps for a web address.
//
// Windows: WinINet's cookie store. Linux: the program's own cookie jar (a Netscape-format
// cookies.txt in the Profiles folder, which SetCookie writes), then the user's Firefox cookie
// store, read from a copy and never written.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillona::platform {

// Where the Linux cookie store looks; Windows ignores it.
struct CookiePlaces {
    std::filesystem::path jar;                        // the program's cookies.txt
    std::vector<std::filesystem::path> firefoxRoots;  // folders holding Firefox profiles
    std::int64_t now = 0;                             // seconds since 1970, for expiry
};
// The places of the running user: Profiles/cookies.txt, and ~/.mozilla/firefox and the snap
// and flatpak equivalents.
CookiePlaces DefaultCookiePlaces(const std::filesystem::path& profileFolder);

// The cookies for the address as "name=value; name=value", or nothing when there are none or
// the address or the store cannot be read.
std::optional<std::u16string> GetCookie(const CookiePlaces& places, const std::u16string& url);
// Stores one cookie for the address; `data` is the value, optionally followed by attributes
// ("value; path=/; expires=..."). False when it cannot be stored.
bool SetCookie(const CookiePlaces& places, const std::u16string& url, const std::u16string& name,
               const std::u16string& data);

// --- The jar: its format and the browsers' matching rules, shared by both builds. ---

struct Cookie {
    std::string domain;    // lower case, without a leading "."
    bool hostOnly = true;  // false: the domain and its subdomains
    std::string path = "/";
    bool secure = false;
    std::int64_t expiry = 0;  // seconds since 1970; 0: for the session
    std::string name;
    std::string value;
    bool httpOnly = false;
};

// The parts of an address that cookies are matched against.
struct CookieUrl {
    bool secure = false;  // https
    std::string host;     // lower case
    std::string path;     // "/" when the address has none; without query and fragment
};
// Nothing when the text is not "scheme://host[:port][/path]".
std::optional<CookieUrl> ParseCookieUrl(std::string_view url);

// The cookies of a Netscape-format cookies.txt; lines that are not cookies are left out.
std::vector<Cookie> ParseCookieJar(std::string_view text);
std::string FormatCookieJar(const std::vector<Cookie>& cookies);

// True when a browser sends the cookie with a request for the address at `now`.
bool CookieMatches(const Cookie& cookie, const CookieUrl& url, std::int64_t now);
// "name=value; name=value" of the matching cookies, longer paths first, in their order
// otherwise; a name set for the same domain and path is sent once (the first one).
std::string JoinMatchingCookies(const std::vector<Cookie>& cookies, const CookieUrl& url,
                                std::int64_t now);

// The cookie that SetCookie stores: the value up to the first ";", then the attributes path,
// domain (which must cover the address's host), expires, max-age and secure.
std::optional<Cookie> CookieFromSetText(const CookieUrl& url, std::string_view name,
                                        std::string_view data, std::int64_t now);
// The jar with the cookie in place of one of the same domain, path and name (an expired
// cookie removes it).
void PutCookie(std::vector<Cookie>& jar, const Cookie& cookie, std::int64_t now);

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
// The cookie jar's format (Netscape cookies.txt) and the rules by which browsers choose the
// cookies of a request.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <tuple>

#include "platform/cookies.h"

namespace quillona::platform {
namespace {

// Only ASCII letters are lowered, so the bytes of UTF-8 text pass through unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Only spaces and tabs are trimmed, and a text made only of them gives an empty view.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Empty fields are kept: "a\t\tb" gives three parts and "" gives one empty part, so field counts
// stay exact and parts[0] always exists.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// The whole text must be a decimal int64. A leading '-' is accepted, while '+', spaces, trailing
// characters, empty text or overflow give nothing.
std::optional<std::int64_t> Number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A host that is an IPv4 address is matched only as itself, never as a domain.
bool IsIPv4(std::string_view host) {
    return !host.empty() && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

// The host is the domain, or a name below it.
bool DomainMatches(std::string_view host, std::string_view domain) {
    if (host == domain) {
        return true;
    }
    return !IsIPv4(host) && host.size() > domain.size() &&
           host.substr(host.size() - domain.size()) == domain &&
           host[host.size() - domain.size() - 1] == '.';
}

// The request path is the cookie's path or lies below it.
bool PathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (cookiePath.empty() || requestPath == cookiePath) {
        return true;
    }
    if (requestPath.substr(0, cookiePath.size()) != cookiePath) {
        return false;
    }
    // The prefix must end on a segment boundary: "/docs" matches "/docs/a" but not "/docsx", while
    // "/docs/" matches through its own final slash. Indexing is in range because an equal path
    // returned earlier and a shorter one failed the prefix test.
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// The default path of a cookie set without one: the address's path up to its last "/".
std::string DefaultPath(std::string_view path) {
    const std::size_t last = path.rfind('/');
    // For example "/a/b" gives "/a" and "/a" gives "/" because its last slash is at 0; an empty
    // path or one not starting with "/" also gives "/".
    if (path.empty() || path[0] != '/' || last == 0 || last == std::string_view::npos) {
        return "/";
    }
    return std::string(path.substr(0, last));
}

// A cookie date ("Wed, 21 Oct 2026 07:28:00 GMT" and its older forms), as seconds since 1970.
std::optional<std::int64_t> ParseCookieDate(std::string_view text) {
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    std::optional<int> day, month, year, hour, minute, second;
    std::string token;
    // Each token fills the first field it fits, tried in the order time, day, month, year, and a
    // field once set is never overwritten.
    const auto take = [&](const std::string& t) {
        if (t.empty()) {
            return;
        }
        int h = 0, m = 0, s = 0;
        // A token such as "07:28:00" sets hour, minute and second together, which is why the check
        // below can rely on all three once hour is set.
        if (!hour && std::sscanf(t.c_str(), "%2d:%2d:%2d", &h, &m, &s) == 3) {
            hour = h, minute = m, second = s;
            return;
        }
        const bool digits =
            std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        // A one- or two-digit number is taken as the day before the year, so in "21 Oct 26" the 21
        // is the day and the 26 the year.
        if (!day && digits && t.size() <= 2) {
            day = std::stoi(t);
            return;
        }
        // The first three letters are compared without case, so "October", "OCT" and "oct" all
        // give 10.
        if (!month && t.size() >= 3) {
            const std::string prefix = Lower(t.substr(0, 3));
            for (int i = 0; i < 12; ++i) {
                if (prefix == kMonths[i]) {
                    month = i + 1;
                    return;
                }
            }
        }
        if (!year && digits && (t.size() == 2 || t.size() == 4)) {
            int y = std::stoi(t);
            // A two-digit year is 2000 plus it below 70 and 1900 plus it otherwise: "26" gives
            // 2026 and "94" gives 1994.
            y += t.size() == 2 ? (y < 70 ? 2000 : 1900) : 0;
            year = y;
        }
    };
    for (const char c : text) {
        const bool delimiter = c == ' ' || c == ',' || c == '-' || c == '/' || c == '\t';
        if (delimiter) {
            take(token);
            token.clear();
        } else {
            token += c;
        }
    }
    take(token);
    // The month always lies in 1..12 when set, so it needs no range test here.
    if (!day || !month || !year || !hour || *day < 1 || *day > 31 || *year < 1601 || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    // Days since 1970 of a civil date (proleptic Gregorian).
    const int y = *year - (*month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (*month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + *day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and days = 584388 +
    // 135080 − 719468 = 0.
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    return days * 86400 + *hour * 3600 + *minute * 60 + *second;
}

}  // namespace

std::optional<CookieUrl> ParseCookieUrl(std::string_view url) {
    // Control characters have no place in an address; a tab or a line end would also break
    // the jar's lines.
    for (const char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
    }
    const std::size_t scheme = url.find("://");
    // A "://" at position 0 means the address has no scheme.
    if (scheme == std::string_view::npos || scheme == 0) {
        return std::nullopt;
    }
    CookieUrl parsed;
    // Only https makes the address secure, and the scheme's case is ignored.
    parsed.secure = Lower(url.substr(0, scheme)) == "https";
    std::string_view rest = url.substr(scheme + 3);
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        authority = authority.substr(0, colon);
    }
    // Trailing dots are dropped, so "example.com." matches cookies for "example.com".
    while (!authority.empty() && authority.back() == '.') {
        authority.remove_suffix(1);
    }
    if (authority.empty()) {
        return std::nullopt;
    }
    parsed.host = Lower(authority);
    std::string_view path = end == std::string_view::npos ? "" : rest.substr(end);
    // The query and fragment are dropped; a path that starts with '?' or '#' becomes empty and
    // then "/".
    path = path.substr(0, path.find_first_of("?#"));
    parsed.path = path.empty() ? "/" : std::string(path);
    return parsed;
}

std::vector<Cookie> ParseCookieJar(std::string_view text) {
    std::vector<Cookie> cookies;
    for (std::string_view line : Split(text, '\n')) {
        // Every carriage return at the end: a value ending in one would not be written back as
        // it was read (the writer ends its lines with a line feed alone).
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        bool httpOnly = false;
        constexpr std::string_view kHttpOnly = "#HttpOnly_";
        // This prefix is tested before the comment rule because it too starts with '#'.
        if (line.substr(0, kHttpOnly.size()) == kHttpOnly) {
            httpOnly = true;
            line.remove_prefix(kHttpOnly.size());
        } else if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::vector<std::string_view> f = Split(line, '\t');
        // The seven fields are domain, subdomain flag, path, secure, expiry, name and value. The
        // domain and name must not be empty, but the value may be.
        if (f.size() != 7 || f[0].empty() || f[5].empty()) {
            continue;
        }
        const auto expiry = Number(f[4]);
        if (!expiry || f[2].empty() || f[2][0] != '/') {
            continue;
        }
        Cookie c;
        std::string_view domain = f[0];
        const bool dotted = domain[0] == '.';
        if (dotted) {
            domain.remove_prefix(1);
        }
        if (domain.empty()) {
            continue;
        }
        c.domain = Lower(domain);
        // A cookie is host-only unless the domain had a leading dot or the flag is TRUE.
        // FormatCookieJar writes both the dot and the flag, so either form reads back the same.
        c.hostOnly = !(dotted || f[1] == "TRUE");
        c.path = std::string(f[2]);
        c.secure = f[3] == "TRUE";
        // An expiry of 0 marks a session cookie, which CookieMatches and PutCookie never treat as
        // expired.
        c.expiry = *expiry;
        c.name = std::string(f[5]);
        c.value = std::string(f[6]);
        c.httpOnly = httpOnly;
        cookies.push_back(std::move(c));
    }
    return cookies;
}

std::string FormatCookieJar(const std::vector<Cookie>& cookies) {
    // The header line starts with '#', so ParseCookieJar skips it as a comment.
    std::string text = "# Netscape HTTP Cookie File\n";
    for (const Cookie& c : cookies) {
        // A domain cookie is written as ".example.com\tTRUE" and a host-only one as
        // "example.com\tFALSE". Each line ends with LF alone.
        text += (c.httpOnly ? "#HttpOnly_" : "") + (c.hostOnly ? "" : std::string(".")) + c.domain +
                '\t' + (c.hostOnly ? "FALSE" : "TRUE") + '\t' + c.path + '\t' +
                (c.secure ? "TRUE" : "FALSE") + '\t' + std::to_string(c.expiry) + '\t' + c.name +
                '\t' + c.value + '\n';
    }
    return text;
}

bool CookieMatches(const Cookie& cookie, const CookieUrl& url, std::int64_t now) {
    // An expiry equal to now already counts as expired.
    if (cookie.expiry != 0 && cookie.expiry <= now) {
        return false;
    }
    // A secure cookie is sent only to an https address.
    if (cookie.secure && !url.secure) {
        return false;
    }
    const bool hostMatches =
        cookie.hostOnly ? url.host == cookie.domain : DomainMatches(url.host, cookie.domain);
    return hostMatches && PathMatches(url.path, cookie.path);
}

std::string JoinMatchingCookies(const std::vector<Cookie>& cookies, const CookieUrl& url,
                                std::int64_t now) {
    std::vector<const Cookie*> matching;
    // Only the first cookie of each domain, path and name triple, in jar order, is sent; later
    // duplicates are dropped.
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (const Cookie& c : cookies) {
        if (CookieMatches(c, url, now) && seen.insert({c.domain, c.path, c.name}).second) {
            matching.push_back(&c);
        }
    }
    // Longer paths come first, and stable_sort keeps jar order among equal lengths; for example
    // "/a/b" is sent before "/".
    std::stable_sort(matching.begin(), matching.end(), [](const Cookie* a, const Cookie* b) {
        return a->path.size() > b->path.size();
    });
    std::string joined;
    for (const Cookie* c : matching) {
        if (!joined.empty()) {
            joined += "; ";
        }
        // The result is a Cookie header value such as "a=1; b=2"; no matching cookie gives "".
        joined += c->name + '=' + c->value;
    }
    return joined;
}

std::optional<Cookie> CookieFromSetText(const CookieUrl& url, std::string_view name,
                                        std::string_view data, std::int64_t now) {
    const std::string_view trimmedName = Trim(name);
    // A name holding a tab, CR, LF, '=' or ';' would break the jar's line or the header, so the
    // whole cookie is refused.
    if (trimmedName.empty() || trimmedName.find_first_of("\t\r\n=;") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = Split(data, ';');
    Cookie c;
    c.name = std::string(trimmedName);
    // Only the text before the first ';' is the value, trimmed of spaces and tabs.
    c.value = std::string(Trim(parts[0]));
    if (c.value.find_first_of("\t\r\n") != std::string::npos) {
        return std::nullopt;
    }
    c.domain = url.host;
    // By default the cookie is host-only for the request host, with its path from DefaultPath.
    c.path = DefaultPath(url.path);
    std::optional<std::int64_t> maxAge;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = Trim(parts[i]);
        const std::size_t eq = part.find('=');
        // An attribute without '=' gets an empty value, so "Secure" and "HttpOnly" work alone,
        // while "Path" or "Domain" with no value is ignored.
        const std::string key = Lower(Trim(part.substr(0, eq)));
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : Trim(part.substr(eq + 1));
        if (key == "secure") {
            c.secure = true;
        } else if (key == "httponly") {
            c.httpOnly = true;
        } else if (key == "path" && !value.empty() && value[0] == '/' &&
                   value.find_first_of("\t\r\n") == std::string_view::npos) {
            c.path = std::string(value);
        } else if (key == "domain" && !value.empty()) {
            std::string domain = Lower(value[0] == '.' ? value.substr(1) : value);
            if (!DomainMatches(url.host, domain)) {
                return std::nullopt;  // a cookie for another site
            }
            c.domain = std::move(domain);
            c.hostOnly = false;
        } else if (key == "max-age") {
            if (const auto seconds = Number(value)) {
                maxAge = *seconds;
            }
        } else if (key == "expires") {
            if (const auto when = ParseCookieDate(value)) {
                // The floor of 1 keeps a date at or before 1970 from becoming 0, the session mark;
                // such a cookie is already expired instead.
                c.expiry = std::max<std::int64_t>(*when, 1);
            }
        }
    }
    // Max-Age wins over Expires in whatever order they came. Zero or negative gives 1, an expiry
    // already past, which PutCookie uses to delete the cookie.
    if (maxAge) {
        c.expiry = *maxAge <= 0 ? 1 : now + *maxAge;
    }
    return c;
}

void PutCookie(std::vector<Cookie>& jar, const Cookie& cookie, std::int64_t now) {
    // Any cookie with the same domain, path and name is replaced, and every expired cookie in the
    // jar is purged in the same pass.
    std::erase_if(jar, [&](const Cookie& c) {
        return (c.domain == cookie.domain && c.path == cookie.path && c.name == cookie.name) ||
               (c.expiry != 0 && c.expiry <= now);
    });
    // An expired cookie is not stored, so setting one only removes the cookie of the same key.
    if (cookie.expiry == 0 || cookie.expiry > now) {
        jar.push_back(cookie);
    }
}

}  // namespace quillona::platform

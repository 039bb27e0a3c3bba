// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as a cookie jar, an address and a cookie to set: reading never fails badly, what is
// read writes back as a jar that reads the same, and matching and setting keep their promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cookies.h"

namespace {

bool Same(const quillona::platform::Cookie& a, const quillona::platform::Cookie& b) {
    return a.domain == b.domain && a.hostOnly == b.hostOnly && a.path == b.path &&
           a.secure == b.secure && a.expiry == b.expiry && a.name == b.name && a.value == b.value &&
           a.httpOnly == b.httpOnly;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillona::platform;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The input's first line is the address and the second the cookie to set; all of it is
    // also read as a jar.
    const std::size_t first = input.find('\n');
    const std::string_view url = input.substr(0, first);
    const std::string_view setText =
        first == std::string_view::npos ? std::string_view{} : input.substr(first + 1, 200);

    std::vector<Cookie> jar = ParseCookieJar(input);
    const std::vector<Cookie> again = ParseCookieJar(FormatCookieJar(jar));
    if (again.size() != jar.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < jar.size(); ++i) {
        if (!Same(jar[i], again[i])) {
            std::abort();
        }
    }
    const auto parsed = ParseCookieUrl(url);
    if (!parsed) {
        return 0;
    }
    constexpr std::int64_t kNow = 1'800'000'000;
    const std::string joined = JoinMatchingCookies(jar, *parsed, kNow);
    for (const Cookie& c : jar) {
        if (CookieMatches(c, *parsed, kNow) && joined.find(c.name) == std::string::npos) {
            std::abort();
        }
    }
    if (const auto cookie = CookieFromSetText(*parsed, "fuzz", setText, kNow)) {
        PutCookie(jar, *cookie, kNow);
        const std::vector<Cookie> stored = ParseCookieJar(FormatCookieJar(jar));
        if (stored.size() != jar.size()) {
            std::abort();
        }
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The cookie store on Linux: the program's own jar, then the user's Firefox cookies.
#include <sqlite3.h>

#include <cstdlib>

#include "platform/cookies.h"
#include "platform/files.h"
#include "platform/utf.h"

namespace quillona::platform {
namespace {

namespace fs = std::filesystem;

std::vector<Cookie> ReadJar(const fs::path& jar) {
    const FileRead read = ReadFileBytes(jar);
    return read.status == ReadStatus::kOk ? ParseCookieJar(read.bytes) : std::vector<Cookie>{};
}

// The cookies.sqlite of the profile used last (the newest file) under the roots.
std::optional<fs::path> NewestFirefoxStore(const std::vector<fs::path>& roots) {
    std::optional<fs::path> newest;
    fs::file_time_type newestTime;
    for (const fs::path& root : roots) {
        std::error_code ec;
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path store = it->path() / "cookies.sqlite";
            std::error_code fileEc;
            if (!fs::is_regular_file(store, fileEc)) {
                continue;
            }
            const auto time = fs::last_write_time(store, fileEc);
            if (!fileEc && (!newest || time > newestTime)) {
                newest = store;
                newestTime = time;
            }
        }
    }
    return newest;
}

// A private folder for the copy of a store, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "quillona-cookies-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The cookies of a Firefox store. Firefox keeps its database open and locked while it runs,
// so the file (and its write-ahead log) is copied aside and the copy is read.
std::vector<Cookie> ReadFirefox(const fs::path& store) {
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        return {};
    }
    const fs::path copy = scratch.path() / "cookies.sqlite";
    std::error_code ec;
    if (!fs::copy_file(store, copy, ec)) {
        return {};
    }
    fs::path wal = store;
    wal += "-wal";
    if (fs::is_regular_file(wal, ec)) {
        fs::path walCopy = copy;
        walCopy += "-wal";
        fs::copy_file(wal, walCopy, ec);
    }
    sqlite3* db = nullptr;
    std::vector<Cookie> cookies;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT host, path, isSecure, expiry, name, value, isHttpOnly "
                           "FROM moz_cookies ORDER BY creationTime",
                           -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            const auto text = [query](int column) {
                const unsigned char* t = sqlite3_column_text(query, column);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            Cookie c;
            std::string host = text(0);
            c.hostOnly = host.empty() || host[0] != '.';
            c.domain = c.hostOnly ? host : host.substr(1);
            for (char& ch : c.domain) {
                ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
            }
            c.path = text(1);
            c.secure = sqlite3_column_int(query, 2) != 0;
            c.expiry = sqlite3_column_int64(query, 3);
            // Newer Firefox keeps the expiry in milliseconds.
            if (c.expiry > 100'000'000'000) {
                c.expiry /= 1000;
            }
            c.name = text(4);
            c.value = text(5);
            c.httpOnly = sqlite3_column_int(query, 6) != 0;
            if (!c.domain.empty() && !c.name.empty()) {
                cookies.push_back(std::move(c));
            }
        }
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return cookies;
}

}  // namespace

CookiePlaces DefaultCookiePlaces(const fs::path& profileFolder) {
    CookiePlaces places;
    places.jar = profileFolder / "cookies.txt";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        const fs::path h = home;
        places.firefoxRoots = {h / ".mozilla/firefox", h / "snap/firefox/common/.mozilla/firefox",
                               h / ".var/app/org.mozilla.firefox/.mozilla/firefox"};
    }
    places.now = static_cast<std::int64_t>(std::time(nullptr));
    return places;
}

std::optional<std::u16string> GetCookie(const CookiePlaces& places, const std::u16string& url) {
    const auto parsed = ParseCookieUrl(Utf16ToUtf8(url));
    if (!parsed) {
        return std::nullopt;
    }
    std::vector<Cookie> cookies = ReadJar(places.jar);
    if (const auto store = NewestFirefoxStore(places.firefoxRoots)) {
        std::vector<Cookie> firefox = ReadFirefox(*store);
        cookies.insert(cookies.end(), firefox.begin(), firefox.end());
    }
    const std::string joined = JoinMatchingCookies(cookies, *parsed, places.now);
    if (joined.empty()) {
        return std::nullopt;
    }
    return Utf8ToUtf16(joined);
}

bool SetCookie(const CookiePlaces& places, const std::u16string& url, const std::u16string& name,
               const std::u16string& data) {
    const auto parsed = ParseCookieUrl(Utf16ToUtf8(url));
    if (!parsed) {
        return false;
    }
    const auto cookie =
        CookieFromSetText(*parsed, Utf16ToUtf8(name), Utf16ToUtf8(data), places.now);
    if (!cookie) {
        return false;
    }
    const FileRead read = ReadFileBytes(places.jar);
    if (read.status == ReadStatus::kFailed) {
        return false;  // a jar that is there but unreadable is not replaced by a new one
    }
    std::vector<Cookie> jar =
        read.status == ReadStatus::kOk ? ParseCookieJar(read.bytes) : std::vector<Cookie>{};
    PutCookie(jar, *cookie, places.now);
    FileReplacement out(places.jar);
    return out.Open() && out.Write(FormatCookieJar(jar)) && out.Commit();
}

}  // namespace quillona::platform

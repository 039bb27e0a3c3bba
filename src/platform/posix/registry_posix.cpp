// SPDX-License-Identifier: GPL-3.0-or-later
// The registry on Linux: the Wine prefix's system.reg, parsed as Wine writes it.
//
// The file is a text of sections, one per key, each headed by the key's path in brackets
// ("[Software\\Tencent\\QQ] 1700000000") and followed by its values ("\"Install\"=\"C:\\...\"").
// Names and strings use Wine's escapes: \\ \" \n \r \t and the like, \xHHHH and octal codes.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/ansi.h"
#include "platform/files.h"
#include "platform/posix/wine_registry.h"
#include "platform/registry.h"
#include "platform/utf.h"

namespace quillona::platform {
namespace {

char16_t FoldCase(char16_t c) {
    return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Reads an escaped text from `pos` up to the unescaped `end` character; `pos` is left after it.
// Nothing when the line ends first.
std::optional<std::u16string> Unescape(std::u16string_view line, std::size_t& pos, char16_t end) {
    std::u16string text;
    while (pos < line.size()) {
        char16_t c = line[pos++];
        if (c == end) {
            return text;
        }
        if (c != u'\\' || pos >= line.size()) {
            text += c;
            continue;
        }
        c = line[pos++];
        switch (c) {
            case u'a':
                text += u'\a';
                break;
            case u'b':
                text += u'\b';
                break;
            case u'e':
                text += char16_t{27};
                break;
            case u'f':
                text += u'\f';
                break;
            case u'n':
                text += u'\n';
                break;
            case u'r':
                text += u'\r';
                break;
            case u't':
                text += u'\t';
                break;
            case u'v':
                text += u'\v';
                break;
            case u'x': {
                unsigned code = 0;
                int digits = 0;
                while (digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0) {
                    code = code * 16 + static_cast<unsigned>(HexDigit(line[pos++]));
                    ++digits;
                }
                text += digits == 0 ? u'x' : static_cast<char16_t>(code);
                break;
            }
            default:
                if (c >= u'0' && c <= u'7') {
                    unsigned code = static_cast<unsigned>(c - u'0');
                    for (int digits = 1;
                         digits < 3 && pos < line.size() && line[pos] >= u'0' && line[pos] <= u'7';
                         ++digits) {
                        code = code * 8 + static_cast<unsigned>(line[pos++] - u'0');
                    }
                    text += static_cast<char16_t>(code);
                } else {
                    text += c;
                }
        }
    }
    return std::nullopt;
}

// The string of a value line's data part: "..." (REG_SZ) or str(2):"..." (REG_EXPAND_SZ).
// Values of other types are no text.
std::optional<std::u16string> StringData(std::u16string_view data) {
    std::size_t pos = 0;
    if (data.substr(0, 7) == u"str(2):") {
        pos = 7;
    }
    if (pos >= data.size() || data[pos] != u'"') {
        return std::nullopt;
    }
    ++pos;
    return Unescape(data, pos, u'"');
}

// The key as Wine writes it in a section header ("Software\\Tencent"), for a key of plain ASCII
// characters; "" for any other key, which is then compared the slow way. A key with a bracket is
// among them: a header may have it escaped ("\\[", as Wine writes it) or not.
std::string EscapedAsciiKey(std::u16string_view key) {
    std::string escaped;
    for (char16_t c : key) {
        if (c < 0x20 || c >= 0x7F || c == u'"' || c == u'[' || c == u']') {
            return {};
        }
        if (c == u'\\') {
            escaped += '\\';
        }
        escaped += static_cast<char>(c);
    }
    return escaped;
}

// Whether a header line "[KEY] stamp" names the key, compared without case.
bool SameAsciiHeader(std::string_view raw, const std::string& escapedKey) {
    if (raw.size() < escapedKey.size() + 2 || raw[escapedKey.size() + 1] != ']') {
        return false;
    }
    for (std::size_t i = 0; i < escapedKey.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(raw[i + 1])) !=
            FoldCase(static_cast<unsigned char>(escapedKey[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<std::u16string> FindValue(std::string_view content, std::u16string_view key,
                                        std::u16string_view name) {
    const std::string escapedKey = EscapedAsciiKey(key);
    bool inKey = false;
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        std::string_view raw(content.data() + start, end - start);
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        // Only key headers matter until the key is found: a prefix's file holds thousands of
        // values, and decoding each of them would make every lookup slow.
        if (raw.empty() || (!inKey && raw[0] != '[')) {
            continue;
        }
        if (raw[0] == '[' && !escapedKey.empty()) {
            inKey = SameAsciiHeader(raw, escapedKey);
            continue;
        }
        const std::u16string line = Utf8ToUtf16(raw);
        if (line[0] == u'[') {
            std::size_t pos = 1;
            const auto path = Unescape(line, pos, u']');
            inKey = path && SameName(*path, key);
            continue;
        }
        if (!inKey) {
            continue;
        }
        std::optional<std::u16string> valueName;
        std::size_t pos = 0;
        if (line[0] == u'"') {
            pos = 1;
            valueName = Unescape(line, pos, u'"');
        } else if (line[0] == u'@') {
            pos = 1;
            valueName = u"";
        }
        if (!valueName || pos >= line.size() || line[pos] != u'=' || !SameName(*valueName, name)) {
            continue;
        }
        return StringData(std::u16string_view(line).substr(pos + 1));
    }
    return std::nullopt;
}

// A value that does not end within the read buffer reads as nothing; else the text up to its
// first NUL.
std::u16string FitBuffer(const std::u16string& value) {
    const std::string bytes = ToAnsi(value);
    if (bytes.size() + 1 > kRegistryTextBuffer) {
        return {};
    }
    return value.substr(0, value.find(u'\0'));
}

bool EntryExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The name of the one entry of the folder that differs from `name` only in ASCII letter case;
// nothing when there is none, or more than one.
std::optional<std::u16string> EntryIgnoringCase(const std::filesystem::path& folder,
                                                std::u16string_view name) {
    std::optional<std::u16string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::u16string entry = FromNativePath(it->path().filename());
        if (SameName(entry, name)) {
            if (found) {
                return std::nullopt;
            }
            found = std::move(entry);
        }
    }
    return found;
}

}  // namespace

std::filesystem::path DefaultWinePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix != nullptr && *prefix != '\0') {
        return prefix;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".wine";
    }
    return {};
}

std::u16string ReadWineMachineText(const std::filesystem::path& prefix, std::u16string_view key,
                                   std::u16string_view name) {
    if (prefix.empty()) {
        return {};
    }
    const std::optional<std::string> content = ReadWholeFile(prefix / "system.reg");
    return content ? ParseWineMachineText(*content, key, name) : std::u16string();
}

std::u16string ParseWineMachineText(std::string_view systemReg, std::u16string_view key,
                                    std::u16string_view name) {
    auto value = FindValue(systemReg, key, name);
    // A 64-bit prefix keeps the keys of 32-bit programs, the messengers among them, apart.
    constexpr std::u16string_view software = u"Software\\";
    if (!value && SameName(key.substr(0, software.size()), software)) {
        const std::u16string redirected = std::u16string(u"Software\\Wow6432Node\\") +
                                          std::u16string(key.substr(software.size()));
        value = FindValue(systemReg, redirected, name);
    }
    return value ? FitBuffer(*value) : std::u16string();
}

std::u16string WinePathToNative(const std::filesystem::path& prefix, std::u16string_view path) {
    const bool drive =
        path.size() >= 2 && path[1] == u':' &&
        ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
    if (prefix.empty() || !drive) {
        return std::u16string(path);
    }
    const char letter = static_cast<char>(FoldCase(path[0]) - u'A' + 'a');
    std::filesystem::path base = prefix / "dosdevices" / (std::string(1, letter) + ":");
    std::error_code ec;
    if (!std::filesystem::exists(base, ec)) {
        if (letter != 'c') {
            return std::u16string(path);
        }
        base = prefix / "drive_c";
    }
    // Windows finds a file whatever the letter case of its name, and the paths that the registry
    // and the user give are written so; the prefix's folders keep the case of whoever made them.
    // Each part is taken as written when the folder has it, else as the one entry whose name
    // differs from it only in case; a part found neither way stays as written.
    std::u16string native = FromNativePath(base);
    std::filesystem::path folder = base;
    std::size_t start = 2;
    if (start < path.size() && path[start] != u'\\' && path[start] != u'/') {
        --start;  // "C:x" reads as "C:\x"
    }
    while (start < path.size()) {
        std::size_t end = path.find_first_of(u"\\/", start + 1);
        if (end == std::u16string_view::npos) {
            end = path.size();
        }
        std::u16string part(path.substr(start + 1, end - start - 1));
        start = end;
        if (!part.empty() && !EntryExists(folder / ToNativePath(part))) {
            if (const std::optional<std::u16string> found = EntryIgnoringCase(folder, part)) {
                part = *found;
            }
        }
        folder /= ToNativePath(part);
        native += u'/';
        native += part;
    }
    return native;
}

std::u16string ReadLocalMachineText(std::u16string_view key, std::u16string_view name) {
    return ReadWineMachineText(DefaultWinePrefix(), key, name);
}

std::u16string LocalMachinePath(std::u16string_view registryPath) {
    return WinePathToNative(DefaultWinePrefix(), registryPath);
}

}  // namespace quillona::platform

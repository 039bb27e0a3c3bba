// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/AccountImport.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/ansi.h"
#include "platform/utf.h"
#include "store/ValueText.h"

namespace quillona {
namespace {

enum class NoMark { kAnsi, kUtf8, kUtf8OrAnsi };

// The text of a file: after a byte-order mark in its encoding, else as `noMark` says.
std::u16string DecodeText(std::string_view bytes, NoMark noMark) {
    if (bytes.starts_with("\xFF\xFE")) {
        return platform::Utf16BytesToText(bytes.substr(2), false);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return platform::Utf16BytesToText(bytes.substr(2), true);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return platform::Utf8ToUtf16(bytes.substr(3));
    }
    if (noMark == NoMark::kUtf8 || (noMark == NoMark::kUtf8OrAnsi && platform::IsUtf8(bytes))) {
        return platform::Utf8ToUtf16(bytes);
    }
    return platform::FromAnsi(bytes);
}

// The lines of a text, without their CR LF or LF.
std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(u'\n');
        std::u16string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == u'\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::u16string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A whole number in a small range, as the text spells it.
std::optional<int> Code(std::u16string_view text, int lowest, int highest) {
    const auto n = TextToInt16(text);
    if (!n || *n < lowest || *n > highest) {
        return std::nullopt;
    }
    return *n;
}

// Why an entry is refused when a field it takes holds a control character (U+0000 to U+001F,
// U+007F): such a character would cut or garble the accounts file and the connection file.
// Carriage return and line feed are left to the editor, which refuses them with its own
// message. `field` is the field's name as the file spells it.
std::optional<std::u16string> ControlCharacterIn(std::u16string_view value,
                                                 std::u16string_view field) {
    for (const char16_t c : value) {
        if ((c < 0x20 && c != u'\r' && c != u'\n') || c == 0x7F) {
            constexpr char16_t kDigits[] = u"0123456789ABCDEF";
            std::u16string reason = kControlCharacter;
            for (int shift = 12; shift >= 0; shift -= 4) {
                reason += kDigits[(c >> shift) & 0xF];
            }
            return reason + u"：" + std::u16string(field);
        }
    }
    return std::nullopt;
}

// The settings of a file by their names, each value with the name as the file spells it (for
// a refusal), and the first refusal of a control character among the values read.
class Fields {
  public:
    void Set(std::u16string key, std::u16string_view spelt, std::u16string_view value) {
        values_[std::move(key)] = {std::u16string(spelt), std::u16string(value)};
    }
    // The value under the key, when the file gives one.
    std::optional<std::u16string> Get(std::u16string_view key) {
        const auto it = values_.find(key);
        if (it == values_.end()) {
            return std::nullopt;
        }
        if (!refusal_) {
            refusal_ = ControlCharacterIn(it->second.value, it->second.spelt);
        }
        return it->second.value;
    }
    const std::optional<std::u16string>& Refusal() const { return refusal_; }

  private:
    struct Value {
        std::u16string spelt;
        std::u16string value;
    };
    std::map<std::u16string, Value, std::less<>> values_;
    std::optional<std::u16string> refusal_;
};

// DOMAIN\user: the domain the name carries is the one the client logs on to, whatever else
// names a domain.
void SplitDomain(ImportedAccount& a) {
    if (!a.username) {
        return;
    }
    const std::size_t slash = a.username->find(u'\\');
    if (slash != std::u16string::npos) {
        a.domain = a.username->substr(0, slash);
        a.username->erase(0, slash + 1);
    }
}

// A `server port` (1 to 65535 in digits) goes after an address that names no port of its own;
// the default port 3389 adds nothing. A bare IPv6 address gets the brackets a port needs.
std::u16string WithPort(std::u16string address, std::u16string_view portText) {
    const std::u16string_view digits = TrimBlanks(portText);
    if (address.empty() || digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of(u"0123456789") != std::u16string_view::npos) {
        return address;
    }
    long port = 0;
    for (const char16_t c : digits) {
        port = port * 10 + (c - u'0');
    }
    if (port < 1 || port > 65535 || port == 3389) {
        return address;
    }
    const std::u16string suffix = u":" + platform::Utf8ToUtf16(std::to_string(port));
    if (address.front() == u'[') {
        // [v6] takes the port; [v6]:port has one.
        return address.back() == u']' ? address + suffix : address;
    }
    const auto colons = std::count(address.begin(), address.end(), u':');
    return colons == 0 ? address + suffix : colons == 1 ? address : u"[" + address + u"]" + suffix;
}

}  // namespace

ImportedFile ReadRdpFile(std::string_view bytes, std::u16string_view fileTitle) {
    // Each line is "name:type:value"; the value may hold colons of its own (host:port). Blanks
    // around the name and after the value are not part of them: files written by hand or by
    // web portals indent lines and leave spaces at their ends.
    Fields fields;
    const std::u16string decoded = DecodeText(bytes, NoMark::kAnsi);
    for (const std::u16string_view line : Lines(decoded)) {
        const std::size_t first = line.find(u':');
        if (first == std::u16string_view::npos) {
            continue;
        }
        const std::size_t second = line.find(u':', first + 1);
        if (second == std::u16string_view::npos) {
            continue;
        }
        const std::u16string_view name = TrimBlanks(line.substr(0, first));
        const std::u16string type = LowerAscii(line.substr(first + 1, second - first - 1));
        std::u16string_view value = line.substr(second + 1);
        while (!value.empty() && IsBlank(value.back())) {
            value.remove_suffix(1);
        }
        fields.Set(LowerAscii(name) + u":" + type, name, value);
    }

    ImportedAccount a;
    a.title = fileTitle;
    a.address = fields.Get(u"full address:s").value_or(u"");
    if (const auto port = fields.Get(u"server port:i")) {
        a.address = WithPort(std::move(a.address), *port);
    }
    a.username = fields.Get(u"username:s");
    a.domain = fields.Get(u"domain:s");
    SplitDomain(a);
    a.width = fields.Get(u"desktopwidth:i");
    a.height = fields.Get(u"desktopheight:i");
    if (const auto mode = fields.Get(u"screen mode id:i")) {
        if (const auto code = Code(*mode, 1, 2)) {
            a.fullScreen = *code == 2;
        }
    }
    // Level 3 (no server authentication asked for) and anything else the editor cannot show
    // keeps the editor's default.
    if (const auto level = fields.Get(u"authentication level:i")) {
        a.authentication = Code(*level, 0, 2);
    }
    ImportedFile file;
    if (fields.Refusal()) {
        file.refused.push_back({0, *fields.Refusal()});
    } else {
        file.accounts.push_back(std::move(a));
    }
    return file;
}

namespace {

// A key file's value with its escapes undone: \s \n \t \r \\ (others are kept as they stand).
std::u16string KeyFileValue(std::u16string_view raw) {
    std::u16string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        switch (raw[++i]) {
            case u's':
                value += u' ';
                break;
            case u'n':
                value += u'\n';
                break;
            case u't':
                value += u'\t';
                break;
            case u'r':
                value += u'\r';
                break;
            case u'\\':
                value += u'\\';
                break;
            default:
                value += u'\\';
                value += raw[i];
                break;
        }
    }
    return value;
}

}  // namespace

ImportedFile ReadRemminaProfile(std::string_view bytes, std::u16string_view fileTitle) {
    Fields fields;
    bool inGroup = false;
    const std::u16string decoded = DecodeText(bytes, NoMark::kUtf8);
    for (const std::u16string_view line : Lines(decoded)) {
        const std::u16string_view trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed.front() == u'#') {
            continue;
        }
        if (trimmed.front() == u'[') {
            inGroup = trimmed == u"[remmina]";
            continue;
        }
        const std::size_t equals = line.find(u'=');
        if (!inGroup || equals == std::u16string_view::npos) {
            continue;
        }
        std::u16string_view raw = line.substr(equals + 1);
        while (!raw.empty() && IsBlank(raw.front())) {
            raw.remove_prefix(1);
        }
        const std::u16string_view key = TrimBlanks(line.substr(0, equals));
        fields.Set(std::u16string(key), key, KeyFileValue(raw));
    }

    ImportedFile file;
    const std::u16string protocol = fields.Get(u"protocol").value_or(u"");
    if (fields.Refusal()) {
        file.refused.push_back({0, *fields.Refusal()});
        return file;
    }
    if (LowerAscii(protocol) != u"rdp") {
        file.refused.push_back({0, kNotRemoteDesktopProfile + protocol});
        return file;
    }
    ImportedAccount a;
    a.title = fields.Get(u"name").value_or(u"");
    if (a.title.empty()) {
        a.title = fileTitle;
    }
    a.address = fields.Get(u"server").value_or(u"");
    a.username = fields.Get(u"username");
    a.domain = fields.Get(u"domain");
    SplitDomain(a);
    const auto mode = fields.Get(u"resolution_mode");
    if (mode && Code(*mode, 1, 1)) {
        a.fullScreen = true;  // the client's own resolution: the whole screen
    } else {
        const auto given = [](const std::optional<std::u16string>& size) {
            return size && !TrimBlanks(*size).empty() && TrimBlanks(*size) != u"0";
        };
        std::optional<std::u16string> width = fields.Get(u"resolution_width");
        std::optional<std::u16string> height = fields.Get(u"resolution_height");
        if (!given(width) || !given(height)) {
            // Older profiles keep the size as one value: resolution=1280x1024.
            const std::optional<std::u16string> resolution = fields.Get(u"resolution");
            const std::u16string_view both = resolution ? *resolution : std::u16string_view();
            const std::size_t x = both.find_first_of(u"xX");
            width = std::u16string(TrimBlanks(both.substr(0, x)));
            height = std::u16string(
                TrimBlanks(x == std::u16string_view::npos ? u"" : both.substr(x + 1)));
        }
        if (given(width) && given(height)) {
            a.width = std::move(width);
            a.height = std::move(height);
            a.fullScreen = false;
        }
    }
    if (fields.Refusal()) {
        file.refused.push_back({0, *fields.Refusal()});
    } else {
        file.accounts.push_back(std::move(a));
    }
    return file;
}

std::vector<CsvRecord> ParseCsv(std::u16string_view text) {
    std::vector<CsvRecord> records;
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        std::u16string field;
        bool quoted = false;  // inside a quoted part of the field
        bool recordEnd = false;
        while (i < text.size() && !recordEnd) {
            const char16_t c = text[i++];
            if (quoted) {
                if (c == u'"') {
                    if (i < text.size() && text[i] == u'"') {
                        field += u'"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == u'\n' || (c == u'\r' && (i == text.size() || text[i] != u'\n'))) {
                        ++line;
                    }
                    field += c;
                }
            } else if (c == u'"' && field.empty()) {
                quoted = true;
            } else if (c == u',') {
                record.fields.push_back(std::move(field));
                field.clear();
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i < text.size() && text[i] == u'\n') {
                    ++i;
                }
                ++line;
                recordEnd = true;
            } else {
                field += c;
            }
        }
        record.fields.push_back(std::move(field));
        record.unclosedQuote = quoted;
        records.push_back(std::move(record));
    }
    return records;
}

namespace {

enum class Column { kTitle, kAddress, kUser, kDomain, kType, kWidth, kHeight };

constexpr std::pair<std::u16string_view, Column> kColumns[] = {
    {u"title", Column::kTitle},   {u"address", Column::kAddress}, {u"user", Column::kUser},
    {u"domain", Column::kDomain}, {u"type", Column::kType},       {u"width", Column::kWidth},
    {u"height", Column::kHeight},
};

bool Blank(const CsvRecord& record) {
    return record.fields.size() == 1 && record.fields[0].empty() && !record.unclosedQuote;
}

}  // namespace

ImportedFile ReadCsvAccounts(std::string_view bytes) {
    ImportedFile file;
    const std::vector<CsvRecord> records = ParseCsv(DecodeText(bytes, NoMark::kUtf8OrAnsi));
    if (records.empty()) {
        return file;
    }
    // Each column the header names, at its first place; those places in order, with the
    // names as the header spells them.
    std::map<Column, std::size_t> where;
    std::vector<std::pair<std::size_t, std::u16string_view>> read;
    const CsvRecord& header = records.front();
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        const std::u16string_view spelt = TrimBlanks(header.fields[k]);
        const std::u16string name = LowerAscii(spelt);
        for (const auto& [known, column] : kColumns) {
            if (name == known && where.emplace(column, k).second) {
                read.emplace_back(k, spelt);
            }
        }
    }
    if (where.empty()) {
        file.refused.push_back({header.line, kNoCsvColumns});
        return file;
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (Blank(record)) {
            continue;
        }
        if (record.unclosedQuote) {
            file.refused.push_back({record.line, kUnclosedCsvQuote});
            continue;
        }
        std::optional<std::u16string> control;
        for (const auto& [k, spelt] : read) {
            if (!control && k < record.fields.size()) {
                control = ControlCharacterIn(record.fields[k], spelt);
            }
        }
        if (control) {
            file.refused.push_back({record.line, *control});
            continue;
        }
        // The cell of a column; nothing when the column or the cell is missing or empty.
        const auto cell = [&](Column column) -> std::optional<std::u16string> {
            const auto it = where.find(column);
            if (it == where.end() || it->second >= record.fields.size() ||
                record.fields[it->second].empty()) {
                return std::nullopt;
            }
            return record.fields[it->second];
        };
        ImportedAccount a;
        a.line = record.line;
        a.title = cell(Column::kTitle).value_or(u"");
        a.address = cell(Column::kAddress).value_or(u"");
        a.username = cell(Column::kUser);
        a.domain = cell(Column::kDomain);
        a.width = cell(Column::kWidth);
        a.height = cell(Column::kHeight);
        if (const auto type = cell(Column::kType)) {
            const std::u16string_view code = TrimBlanks(*type);
            if (code.size() != 1 || code[0] < u'0' || code[0] > u'4') {
                file.refused.push_back({record.line, kBadCsvType + *type});
                continue;
            }
            a.type = code[0] - u'0';
        }
        file.accounts.push_back(std::move(a));
    }
    return file;
}

}  // namespace quillona

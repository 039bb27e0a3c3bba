#include "store/AccountImport.h"

#include <array>
#include <map>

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

}  // namespace

ImportedFile ReadRdpFile(std::string_view bytes, std::u16string_view fileTitle) {
    // Each line is "name:type:value"; the value may hold colons of its own (host:port).
    std::map<std::u16string, std::u16string> values;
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
        const std::u16string name = LowerAscii(line.substr(0, first));
        const std::u16string type = LowerAscii(line.substr(first + 1, second - first - 1));
        values[name + u":" + type] = std::u16string(line.substr(second + 1));
    }
    const auto text = [&values](const char16_t* key) -> std::optional<std::u16string> {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::u16string>(it->second);
    };

    ImportedAccount a;
    a.title = fileTitle;
    a.address = text(u"full address:s").value_or(u"");
    a.domain = text(u"domain:s");
    if (auto user = text(u"username:s")) {
        // DOMAIN\user: the domain the name carries is the one the client logs on to.
        const std::size_t slash = user->find(u'\\');
        if (slash != std::u16string::npos) {
            a.domain = user->substr(0, slash);
            user->erase(0, slash + 1);
        }
        a.username = std::move(*user);
    }
    a.width = text(u"desktopwidth:i");
    a.height = text(u"desktopheight:i");
    if (const auto mode = text(u"screen mode id:i")) {
        if (const auto code = Code(*mode, 1, 2)) {
            a.fullScreen = *code == 2;
        }
    }
    // Level 3 (no server authentication asked for) and anything else the editor cannot show
    // keeps the editor's default.
    if (const auto level = text(u"authentication level:i")) {
        a.authentication = Code(*level, 0, 2);
    }
    ImportedFile file;
    file.accounts.push_back(std::move(a));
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
    std::map<std::u16string, std::u16string> values;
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
        values[std::u16string(TrimBlanks(line.substr(0, equals)))] = KeyFileValue(raw);
    }
    const auto text = [&values](const char16_t* key) -> std::optional<std::u16string> {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::u16string>(it->second);
    };

    ImportedFile file;
    const std::u16string protocol = text(u"protocol").value_or(u"");
    if (LowerAscii(protocol) != u"rdp") {
        file.refused.push_back({0, kNotRemoteDesktopProfile + protocol});
        return file;
    }
    ImportedAccount a;
    a.title = text(u"name").value_or(u"");
    if (a.title.empty()) {
        a.title = fileTitle;
    }
    a.address = text(u"server").value_or(u"");
    a.username = text(u"username");
    a.domain = text(u"domain");
    const auto mode = text(u"resolution_mode");
    if (mode && Code(*mode, 1, 1)) {
        a.fullScreen = true;  // the client's own resolution: the whole screen
    } else {
        const auto width = text(u"resolution_width");
        const auto height = text(u"resolution_height");
        const auto given = [](const std::optional<std::u16string>& size) {
            return size && !TrimBlanks(*size).empty() && TrimBlanks(*size) != u"0";
        };
        if (given(width) && given(height)) {
            a.width = width;
            a.height = height;
            a.fullScreen = false;
        }
    }
    file.accounts.push_back(std::move(a));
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
    // Each column the header names, at its first place.
    std::map<Column, std::size_t> where;
    const CsvRecord& header = records.front();
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        const std::u16string name = LowerAscii(TrimBlanks(header.fields[k]));
        for (const auto& [known, column] : kColumns) {
            if (name == known) {
                where.emplace(column, k);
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Accounts kept by other programs, read from their files: Remote Desktop connection files
// (.rdp), Remmina profiles (.remmina) and CSV tables with a header row.
//
// The readers only parse. Each gives the texts a person would type into the account editor for
// one account; the editor's model then decides what is stored and refuses what it refuses.
// Passwords are never read: an .rdp file's password blob is bound to the user and machine that
// wrote it, a Remmina password to that user's own key, and a CSV column of passwords is left
// alone like any other column the reader does not know.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillona {

// One account as a file gives it: the texts for the editor's boxes and the choices of its
// lists and check box. What the file does not give is left out: the editor's own default
// stays, but for the user name, which is then empty (the importer does not take the editor's
// sample user for one the file never named).
struct ImportedAccount {
    std::u16string title;
    std::u16string address;
    std::optional<std::u16string> username;
    std::optional<std::u16string> domain;
    // The size boxes' texts as the file spells them: the editor's OK refuses what is not a
    // 16-bit number. With full screen the editor stores 1024 x 768; the importer then keeps
    // these instead when both are sizes the editor takes.
    std::optional<std::u16string> width;
    std::optional<std::u16string> height;
    std::optional<bool> fullScreen;
    std::optional<int> authentication;  // 0, 1 or 2
    std::optional<int> type;            // the account type code, 0 to 4
    int line = 0;                       // a CSV row: the line of the file where it begins
};

// An entry of a file that gives no account, with why: the whole file (line 0) or one CSV row.
// Every reader refuses an entry where a field it reads holds a control character (U+0000 to
// U+001F but carriage return and line feed, which the editor refuses itself, and U+007F):
// "含有控制字符 U+XXXX：" and the field's name as the file spells it (the setting, the key or
// the column), XXXX the first such character in four upper-case hexadecimal digits.
struct ImportRefusal {
    int line = 0;
    std::u16string reason;
};

struct ImportedFile {
    std::vector<ImportedAccount> accounts;
    std::vector<ImportRefusal> refused;
};

inline constexpr char16_t kNotRemoteDesktopProfile[] = u"不是远程桌面连接，协议为：";
inline constexpr char16_t kNoCsvColumns[] =
    u"第一行没有可用的列名（title、address、user、domain、type、width、height）";
inline constexpr char16_t kBadCsvType[] = u"类型只能是 0 到 4：";
inline constexpr char16_t kUnclosedCsvQuote[] = u"引号没有结束";
inline constexpr char16_t kControlCharacter[] = u"含有控制字符 U+";

// A connection file as Windows writes it: UTF-16 with a byte-order mark (or UTF-8 with one),
// else the ANSI code page. Reads `full address`, `server port` (1 to 65535 but 3389, put after
// an address that has no port: host:N, [v6]:N), `username` (DOMAIN\user is split into the
// domain and the user), `domain` (when the user name carries none), `desktopwidth`,
// `desktopheight`, `screen mode id` (2 full screen, 1 windowed) and `authentication level`
// (0 to 2, stored as the account's code, which the connection file gets back as it was). Names
// of settings are matched in any letter case, blanks around them and at the end of a value
// left out; the last line of a name counts. The title is `fileTitle`, the file's name without
// its extension.
ImportedFile ReadRdpFile(std::string_view bytes, std::u16string_view fileTitle);

// A Remmina profile (a UTF-8 key file): from its [remmina] group `name` (else `fileTitle`),
// `server`, `username` (DOMAIN\user split as in a connection file), `domain`, and the size:
// resolution_mode 1 (the client's resolution) is full screen; otherwise `resolution_width` and
// `resolution_height` when both are given and not 0, else the older `resolution` (WxH). A
// profile whose `protocol` is not RDP gives no account.
ImportedFile ReadRemminaProfile(std::string_view bytes, std::u16string_view fileTitle);

// A CSV table (RFC 4180: fields in double quotes may hold commas, line breaks and doubled
// quotes) in UTF-8 with or without a byte-order mark; bytes that are not UTF-8 are read in the
// ANSI code page, as spreadsheet programs save on Windows. The first row names the columns:
// any of title, address, user, domain, type, width, height, in any letter case and order;
// other columns are left alone. One account per further row; an empty cell gives nothing (the
// editor's default for the type and the sizes; an empty user name), blank lines are skipped,
// and a row whose type is not 0 to 4 or whose quote never ends gives no account.
ImportedFile ReadCsvAccounts(std::string_view bytes);

// One record of a CSV text: its fields and the line it begins on (from 1).
struct CsvRecord {
    int line = 0;
    std::vector<std::u16string> fields;
    bool unclosedQuote = false;  // the text ended inside a quoted field
};
// Splits CSV text into records. Records end at CR LF, LF or a lone CR outside quotes; a quote
// inside an unquoted field, or after a closing quote, is taken as it stands. A line break at
// the very end ends the last record and starts none.
std::vector<CsvRecord> ParseCsv(std::u16string_view text);

}  // namespace quillona

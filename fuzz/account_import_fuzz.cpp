// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a connection file, a Remmina profile and a CSV table, the three files that
// quillona-cli import and the main window's drop read. Reading never fails badly, and:
//
// - a connection file gives one account, its codes in the editor's ranges, and the same one
//   when its text comes as UTF-16 with a byte-order mark instead of in the ANSI code page;
// - a profile gives one account or one refusal, and groups added after it change nothing;
// - CSV records written back with every field quoted read as the same fields, and the rows a
//   table gives or refuses stand after its header, in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansi.h"
#include "platform/utf.h"
#include "store/AccountImport.h"

namespace {

using namespace quillona;

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool Same(const ImportedAccount& a, const ImportedAccount& b) {
    return a.title == b.title && a.address == b.address && a.username == b.username &&
           a.domain == b.domain && a.width == b.width && a.height == b.height &&
           a.fullScreen == b.fullScreen && a.authentication == b.authentication &&
           a.type == b.type && a.line == b.line;
}

bool HasMark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
           bytes.starts_with("\xEF\xBB\xBF");
}

std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

void ConnectionFile(std::string_view bytes) {
    const ImportedFile file = ReadRdpFile(bytes, u"title");
    // One account, or the whole file refused (a control character in a setting it reads).
    Check(file.accounts.size() + file.refused.size() == 1);
    if (!file.refused.empty()) {
        Check(file.refused[0].line == 0);
        if (!HasMark(bytes)) {
            const ImportedFile unicode = ReadRdpFile(Utf16Le(platform::FromAnsi(bytes)), u"title");
            Check(unicode.refused.size() == 1 &&
                  unicode.refused[0].reason == file.refused[0].reason);
        }
        return;
    }
    const ImportedAccount& a = file.accounts[0];
    Check(a.title == u"title" && !a.type && a.line == 0);
    Check(!a.authentication || (*a.authentication >= 0 && *a.authentication <= 2));
    if (!HasMark(bytes)) {
        const ImportedFile unicode = ReadRdpFile(Utf16Le(platform::FromAnsi(bytes)), u"title");
        Check(unicode.accounts.size() == 1 && Same(unicode.accounts[0], a));
    }
}

void Profile(std::string_view bytes) {
    const ImportedFile file = ReadRemminaProfile(bytes, u"title");
    Check(file.accounts.size() + file.refused.size() == 1);
    for (const ImportedAccount& a : file.accounts) {
        Check(!a.title.empty() && !a.type && !a.authentication);
        Check(a.width.has_value() == a.height.has_value());
    }
    if (!HasMark(bytes) && platform::IsUtf8(bytes)) {
        const std::string more = std::string(bytes) +
                                 "\n[remmina_pref]\nname=other\nserver=other\nprotocol=VNC\n"
                                 "[remmina_group]\nresolution_mode=1\n";
        const ImportedFile again = ReadRemminaProfile(more, u"title");
        Check(again.accounts.size() == file.accounts.size());
        for (std::size_t i = 0; i < again.accounts.size(); ++i) {
            Check(Same(again.accounts[i], file.accounts[i]));
        }
    }
}

void Table(std::string_view bytes) {
    const std::u16string text = platform::Utf8ToUtf16(bytes);
    const std::vector<CsvRecord> records = ParseCsv(text);
    std::u16string written;
    int line = 0;
    for (const CsvRecord& record : records) {
        Check(record.line > line && !record.fields.empty());
        line = record.line;
        if (&record != &records.front()) {
            written += u"\r\n";
        }
        for (std::size_t k = 0; k < record.fields.size(); ++k) {
            written += k == 0 ? u"\"" : u",\"";
            for (const char16_t c : record.fields[k]) {
                written += c == u'"' ? u"\"\"" : std::u16string(1, c);
            }
            written += u'"';
        }
    }
    const std::vector<CsvRecord> again = ParseCsv(written);
    Check(again.size() == records.size());
    for (std::size_t r = 0; r < again.size(); ++r) {
        Check(again[r].fields == records[r].fields && !again[r].unclosedQuote);
    }

    // Rows after the header, each given or refused once, in the order they stand; a header
    // that names no column refuses the whole table at its line.
    const ImportedFile file = ReadCsvAccounts(bytes);
    if (!file.refused.empty() && file.refused[0].line == 1) {
        Check(file.accounts.empty() && file.refused.size() == 1);
        return;
    }
    std::size_t next = 0;
    int last = 1;
    for (const ImportedAccount& a : file.accounts) {
        while (next < file.refused.size() && file.refused[next].line < a.line) {
            Check(file.refused[next].line > last);
            last = file.refused[next++].line;
        }
        Check(a.line > last && (!a.type || (*a.type >= 0 && *a.type <= 4)));
        last = a.line;
    }
    for (; next < file.refused.size(); ++next) {
        Check(file.refused[next].line > last);
        last = file.refused[next].line;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ConnectionFile(bytes);
    Profile(bytes);
    Table(bytes);
    return 0;
}

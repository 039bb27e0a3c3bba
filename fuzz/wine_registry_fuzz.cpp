// SPDX-License-Identifier: GPL-3.0-or-later
// The Wine prefix's system.reg, which whoever owns the prefix writes. Each input is read twice:
//
// - as the file itself: the reader never fails and never hangs, a value it gives fits the
//   registry's read buffer and holds no NUL, and sections of other keys or values of other
//   names added to the file never change what it gives;
// - as the choices that build a file the way Wine writes one (keys, values and their data from
//   a small set, letter case changed, texts escaped, other lines between them), whose every
//   lookup is then known: the first value of that name, in letter case or not, of a section of
//   that key, when it is a string that fits the buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansi.h"
#include "platform/posix/wine_registry.h"
#include "platform/registry.h"
#include "platform/utf.h"

namespace {

using quillona::platform::ParseWineMachineText;

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// What a read buffer of kRegistryTextBuffer bytes takes.
bool Fits(const std::u16string& value) {
    return value.find(u'\0') == std::u16string::npos &&
           quillona::platform::ToAnsi(value).size() + 1 <= quillona::platform::kRegistryTextBuffer;
}

constexpr std::u16string_view kKeys[] = {
    u"Software\\TENCENT\\QQ",
    u"Software\\Wow6432Node\\Tencent\\QQ",
    u"Software\\TENCENT\\QQ\\Sub",
    u"Software\\TENCENT",
    u"Software\\TENCENT\\QQGame\\SYS",
    u"Software\\Wow6432Node\\TENCENT\\QQGame\\SYS",
    u"Software\\\u6e38\u620f\\QQ",
    u"Software\\[QQ]\\x",
    u"Software\\\"QQ\"",
    u"Software\\QQ[x",
    u"System\\QQ",
};
constexpr std::u16string_view kNames[] = {
    u"Install", u"HallDirectory", u"", u"Instal", u"Install2", u"\u5b89\u88c5", u"a\"b", u"x]y",
};

// ---- The file as it is.

void ReadAsIs(std::string_view file) {
    struct Query {
        std::u16string_view key;
        std::u16string_view name;
    };
    constexpr Query kQueries[] = {
        {u"Software\\TENCENT\\QQ", u"Install"},
        {u"Software\\TENCENT\\QQGame\\SYS", u"HallDirectory"},
        {u"Software\\\u6e38\u620f\\QQ", u"\u5b89\u88c5"},
        {u"Software\\[QQ]\\x", u""},
    };
    // A section of a key that no query names, with every name the queries use; and sections of
    // the queried keys whose value names only begin like the queried ones, or go on further.
    constexpr char kOtherKey[] =
        "\n"
        "[Software\\\\Elsewhere\\\\QQ] 1700000000\n"
        "\"Install\"=\"C:\\\\other\\\\\"\n"
        "\"HallDirectory\"=\"C:\\\\other\\\\\"\n"
        "\"\\x5b89\\x88c5\"=\"other\"\n"
        "@=\"other\"\n";
    constexpr char kOtherNames[] =
        "\n"
        "[Software\\\\Tencent\\\\QQ] 1700000000\n"
        "\"Instal\"=\"x\"\n"
        "\"Installx\"=\"x\"\n"
        "[Software\\\\Tencent\\\\QQGame\\\\SYS] 1700000000\n"
        "\"HallDirector\"=\"x\"\n"
        "\"HallDirectoryx\"=\"x\"\n"
        "[Software\\\\\\x6e38\\x620f\\\\QQ] 1700000000\n"
        "\"\\x5b89\"=\"x\"\n"
        "\"\\x5b89\\x88c5x\"=\"x\"\n"
        "[Software\\\\\\[QQ\\]\\\\x] 1700000000\n"
        "\"x\"=\"x\"\n"
        "\"@\"=\"x\"\n";
    const std::string withOtherKey = std::string(file) + kOtherKey;
    const std::string withOtherNames = std::string(file) + kOtherNames;
    for (const Query& q : kQueries) {
        const std::u16string value = ParseWineMachineText(file, q.key, q.name);
        Check(Fits(value));
        Check(ParseWineMachineText(withOtherKey, q.key, q.name) == value);
        Check(ParseWineMachineText(withOtherNames, q.key, q.name) == value);
    }
}

// ---- A file written as Wine writes one, from the input's choices.

enum class Data { kString, kExpandString, kDword, kBinary, kUnterminated };

struct Value {
    std::size_t name;
    Data data;
    std::u16string text;
    bool quotedDefault;  // the default value as "" rather than @
};

struct Section {
    std::size_t key;
    std::vector<Value> values;
};

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The text with some of its ASCII letters in the other case.
std::u16string ChangeCase(std::u16string_view text, FuzzedDataProvider& in) {
    std::u16string changed(text);
    for (char16_t& c : changed) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (letter && in.ConsumeBool()) {
            c ^= 0x20;
        }
    }
    return changed;
}

// Escaped as Wine escapes names and data: the delimiters and "\" behind "\", control characters
// as letters or three octal digits, other characters beyond ASCII as four hex digits (or, as
// some writers leave them, in UTF-8).
std::string Escape(std::u16string_view text, std::u16string_view delimiters,
                   FuzzedDataProvider& in) {
    static constexpr char kLetters[] = "\0\0\0\0\0\0\0abtnvfr\0\0\0\0\0\0\0\0\0\0\0\0\0e\0\0\0\0";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        char buffer[8];
        if (c < 0x20) {
            if (kLetters[c] != '\0') {
                out += '\\';
                out += kLetters[c];
            } else {
                std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(c));
                out += buffer;
            }
        } else if (c >= 0x80) {
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            if (!surrogate && in.ConsumeBool()) {
                out += quillona::platform::Utf16ToUtf8(text.substr(i, 1));
            } else {
                std::snprintf(buffer, sizeof buffer, "\\x%04x", static_cast<unsigned>(c));
                out += buffer;
            }
        } else if (c == u'\\' || delimiters.find(c) != std::u16string_view::npos) {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::u16string Text(FuzzedDataProvider& in) {
    static constexpr char16_t kWide[] = {u'\u6e38',        u'\u620f', u'\u00e9', u'\uFFFD',
                                         char16_t{0xD800}, u'\u20AC', u'\u3000', char16_t{0xDC00}};
    std::u16string text;
    if (in.ConsumeIntegralInRange(0, 15) == 0) {
        // Around the buffer's size, in single-byte and double-byte characters.
        const char16_t c = in.ConsumeBool() ? u'y' : u'\u6e38';
        const std::size_t units = c == u'y' ? 250 : 125;
        return std::u16string(units + in.ConsumeIntegralInRange<std::size_t>(0, 8), c);
    }
    for (const char byte : in.ConsumeRandomLengthString(40)) {
        const auto b = static_cast<unsigned char>(byte);
        text += b < 0x80 ? static_cast<char16_t>(b) : kWide[b % std::size(kWide)];
    }
    return text;
}

// A line that is neither a key nor a value: a comment, Wine's metadata, a continued hex line.
std::string OtherLine(FuzzedDataProvider& in) {
    static constexpr const char* kStarts[] = {"#", ";", "  ", "#time=", "\t"};
    std::string line = kStarts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kStarts) - 1)];
    for (char c : in.ConsumeRandomLengthString(30)) {
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

std::string ValueLine(const Value& v, FuzzedDataProvider& in) {
    std::string line;
    if (kNames[v.name].empty() && !v.quotedDefault) {
        line = "@";
    } else {
        line = "\"" + Escape(ChangeCase(kNames[v.name], in), u"\"", in) + "\"";
    }
    line += '=';
    switch (v.data) {
        case Data::kString:
            return line + "\"" + Escape(v.text, u"\"", in) + "\"";
        case Data::kExpandString:
            return line + "str(2):\"" + Escape(v.text, u"\"", in) + "\"";
        case Data::kDword:
            return line + "dword:00000001";
        case Data::kBinary:
            return line + "hex:41,00,42,00";
        case Data::kUnterminated:
            return line + "\"" + Escape(v.text, u"\"", in);
    }
    return line;
}

std::optional<std::u16string> LookUp(const std::vector<Section>& file, std::u16string_view key,
                                     std::u16string_view name) {
    for (const Section& s : file) {
        if (!SameIgnoringCase(kKeys[s.key], key)) {
            continue;
        }
        for (const Value& v : s.values) {
            if (SameIgnoringCase(kNames[v.name], name)) {
                const bool text = v.data == Data::kString || v.data == Data::kExpandString;
                return text ? std::optional<std::u16string>(v.text) : std::nullopt;
            }
        }
    }
    return std::nullopt;
}

// What the registry gives for the key and name: the value when it is a string, else the one a
// 64-bit prefix keeps for 32-bit programs; then "" when it does not fit the buffer, else the
// text up to its first NUL.
std::u16string Expected(const std::vector<Section>& file, std::u16string_view key,
                        std::u16string_view name) {
    std::optional<std::u16string> value = LookUp(file, key, name);
    constexpr std::u16string_view kSoftware = u"Software\\";
    if (!value && SameIgnoringCase(key.substr(0, kSoftware.size()), kSoftware)) {
        value = LookUp(file,
                       std::u16string(u"Software\\Wow6432Node\\") +
                           std::u16string(key.substr(kSoftware.size())),
                       name);
    }
    if (!value ||
        quillona::platform::ToAnsi(*value).size() + 1 > quillona::platform::kRegistryTextBuffer) {
        return {};
    }
    return value->substr(0, value->find(u'\0'));
}

void ReadAsWritten(FuzzedDataProvider& in) {
    const char* eol = in.ConsumeBool() ? "\r\n" : "\n";
    std::vector<Section> sections;
    std::string file = std::string("WINE REGISTRY Version 2") + eol +
                       ";; All keys relative to \\\\Machine" + eol + eol + "#arch=win64" + eol;
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 8);
    for (std::size_t s = 0; s < count; ++s) {
        Section section{in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1), {}};
        // Wine escapes both brackets of a key; "[" needs no escape for a reader, so some
        // writers leave it.
        const std::u16string_view delimiters = in.ConsumeBool() ? u"[]" : u"]";
        file += eol;
        file += "[" + Escape(ChangeCase(kKeys[section.key], in), delimiters, in) + "] 1700000000";
        file += eol;
        const std::size_t values = in.ConsumeIntegralInRange<std::size_t>(0, 6);
        for (std::size_t v = 0; v < values; ++v) {
            if (in.ConsumeIntegralInRange(0, 3) == 0) {
                file += OtherLine(in) + eol;
            }
            Value value{in.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1),
                        static_cast<Data>(in.ConsumeIntegralInRange(0, 4)), Text(in),
                        in.ConsumeBool()};
            file += ValueLine(value, in) + eol;
            section.values.push_back(std::move(value));
        }
        sections.push_back(std::move(section));
    }
    // Every key, each with a name of the input's choice (a lookup reads the whole file).
    for (const std::u16string_view key : kKeys) {
        const std::u16string_view name =
            kNames[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1)];
        Check(ParseWineMachineText(file, key, name) == Expected(sections, key, name));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAsIs(std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzedDataProvider in(data, size);
    ReadAsWritten(in);
    return 0;
}

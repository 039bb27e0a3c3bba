// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of other programs' account files: Remote Desktop connection files in both of
// Windows' encodings, Remmina profiles, and CSV tables as RFC 4180 spells them.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/utf.h"
#include "store/AccountImport.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona {

// Printed in failures as the fields it holds.
std::ostream& operator<<(std::ostream& out, const ImportedAccount& a) {
    // An optional text prints in quotes, or as a dash when absent, so an unset field is told apart
    // from an empty string.
    const auto text = [](const std::optional<std::u16string>& v) {
        return v ? "\"" + testing::Utf8(*v) + "\"" : std::string("-");
    };
    // Generic so it serves the optional bool and the optional int fields alike; std::to_string
    // prints a bool as 0 or 1.
    const auto number = [](const auto& v) { return v ? std::to_string(*v) : std::string("-"); };
    return out << "{title \"" << testing::Utf8(a.title) << "\", address \""
               << testing::Utf8(a.address) << "\", user " << text(a.username) << ", domain "
               << text(a.domain) << ", width " << text(a.width) << ", height " << text(a.height)
               << ", full screen " << number(a.fullScreen) << ", auth " << number(a.authentication)
               << ", type " << number(a.type) << ", line " << a.line << "}";
}

// Compares every field, the line included, so EXPECT_EQ checks whole accounts and prints both with
// the operator above.
bool operator==(const ImportedAccount& a, const ImportedAccount& b) {
    return a.title == b.title && a.address == b.address && a.username == b.username &&
           a.domain == b.domain && a.width == b.width && a.height == b.height &&
           a.fullScreen == b.fullScreen && a.authentication == b.authentication &&
           a.type == b.type && a.line == b.line;
}

namespace {

using namespace std::string_literals;
using testing::U;

// The text as Windows writes a Unicode file: UTF-16LE after a byte-order mark.
std::string Utf16Le(std::u16string_view text) {
    // Each UTF-16 code unit goes low byte first, so u'A' (0x0041) gives 0x41 then 0x00; surrogate
    // pairs pass through as two units.
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// The big-endian twin of Utf16Le: the other byte-order mark, then the high byte first, so 0x0041
// gives 0x00 then 0x41.
std::string Utf16Be(std::u16string_view text) {
    std::string bytes = "\xFE\xFF";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

// A connection file in the shape mstsc saves, with the settings the import reads among others.
constexpr char16_t kRdpText[] =
    u"screen mode id:i:1\r\n"
    u"use multimon:i:0\r\n"
    u"desktopwidth:i:1280\r\n"
    u"desktopheight:i:800\r\n"
    u"session bpp:i:32\r\n"
    u"full address:s:srv.example.com:3390\r\n"
    u"authentication level:i:2\r\n"
    u"prompt for credentials:i:0\r\n"
    u"username:s:CORP\\alice\r\n"
    u"domain:s:OTHER\r\n"
    u"password 51:b:01000000D08C9DDF0115D1118C7A00C04FC297EB\r\n"
    u"gatewayhostname:s:\r\n";

// What kRdpText titled "office" must give: screen mode 1 reads as windowed, and the password and
// the empty gateway lines add nothing.
ImportedAccount RdpExpected() {
    ImportedAccount a;
    a.title = u"office";
    a.address = u"srv.example.com:3390";
    a.username = u"alice";
    a.domain = u"CORP";  // carried by the user name: the domain line gives way
    a.width = u"1280";
    a.height = u"800";
    a.fullScreen = false;
    a.authentication = 2;
    return a;
}

TEST(AccountImportTest, AConnectionFileReadsAlikeInEveryEncodingWindowsWrites) {
    // kRdpText is plain ASCII, so its UTF-8 bytes also stand for an ANSI file without a mark.
    const std::string ansi = testing::Utf8(kRdpText);  // ASCII: the same bytes in any code page
    for (const auto& [name, bytes] :
         {std::pair{"ANSI", ansi}, std::pair{"UTF-16LE", Utf16Le(kRdpText)},
          std::pair{"UTF-16BE", Utf16Be(kRdpText)}, std::pair{"UTF-8", "\xEF\xBB\xBF" + ansi}}) {
        // Connection files carry no title of their own; the account takes the second argument.
        const ImportedFile file = ReadRdpFile(bytes, u"office");
        ASSERT_EQ(file.accounts.size(), 1u) << name;
        EXPECT_EQ(file.accounts[0], RdpExpected()) << name;
        EXPECT_TRUE(file.refused.empty()) << name;
    }
}

// A Chinese title and user name survive a UTF-16LE file, and the same name as ANSI bytes decodes
// alike where the code page allows it.
TEST(AccountImportTest, ChineseTextsOfAConnectionFileInUtf16AndInCodePage936) {
    const std::u16string text = U("full address:s:10.0.0.1\r\nusername:s:张三\r\n");
    ImportedFile file = ReadRdpFile(Utf16Le(text), U("办公室"));
    ASSERT_EQ(file.accounts.size(), 1u);
    EXPECT_EQ(file.accounts[0].title, U("办公室"));
    EXPECT_EQ(file.accounts[0].username, U("张三"));

    QUILLONA_REQUIRE_GBK();
    // No byte-order mark, so these bytes go through the ANSI code page, which must be 936 for the
    // name to match.
    file = ReadRdpFile("full address:s:10.0.0.1\r\nusername:s:\xD5\xC5\xC8\xFD\r\n", u"x");
    ASSERT_EQ(file.accounts.size(), 1u);
    EXPECT_EQ(file.accounts[0].username, U("张三"));
}

// Each case names one rule; every field it leaves unset in expected must also stay absent in what
// is read.
TEST(AccountImportTest, ConnectionFileSettingsOneByOne) {
    struct Case {
        const char* name;
        std::u16string text;
        ImportedAccount expected;
    };
    const auto with = [](auto change) {
        ImportedAccount a;
        a.title = u"t";
        change(a);
        return a;
    };
    // Screen mode id 2 means full screen, while 3 leaves it unset; authentication levels up to 2
    // are kept but 3 is not; the type letter must match the setting, i for numbers and s for text;
    // names match in any letter case and the last line wins.
    const Case cases[] = {
        {"nothing the import reads", u"session bpp:i:16\n", with([](ImportedAccount&) {})},
        {"full screen, LF line ends", u"screen mode id:i:2\nfull address:s:h\n",
         with([](ImportedAccount& a) {
             a.address = u"h";
             a.fullScreen = true;
         })},
        {"a screen mode the editor has not", u"screen mode id:i:3\n",
         with([](ImportedAccount&) {})},
        {"levels 0 and 1", u"authentication level:i:1\n",
         with([](ImportedAccount& a) { a.authentication = 1; })},
        {"level 3 keeps the editor's default", u"authentication level:i:3\n",
         with([](ImportedAccount&) {})},
        {"the domain line when the user carries none", u"username:s:bob\ndomain:s:CORP\n",
         with([](ImportedAccount& a) {
             a.username = u"bob";
             a.domain = u"CORP";
         })},
        {"an empty user name is a given one", u"username:s:\n",
         with([](ImportedAccount& a) { a.username = u""; })},
        {"names in any letter case, the last line counts",
         u"FULL ADDRESS:S:first\nFull Address:s:second\n",
         with([](ImportedAccount& a) { a.address = u"second"; })},
        {"a line of another type is not the setting", u"full address:i:5\ndesktopwidth:s:9\n",
         with([](ImportedAccount&) {})},
        {"sizes as they are spelt", u"desktopwidth:i:abc\ndesktopheight:i:\n",
         with([](ImportedAccount& a) {
             // Sizes are kept as the text they are, even non-numeric or empty, not parsed into
             // numbers.
             a.width = u"abc";
             a.height = u"";
         })},
        {"lines without two colons", u"full address\nusername:bob\n",
         with([](ImportedAccount&) {})},
    };
    for (const Case& c : cases) {
        const ImportedFile file = ReadRdpFile(testing::Utf8(c.text), u"t");
        // Even a file whose settings are all ignored gives exactly one account with only the title
        // set.
        ASSERT_EQ(file.accounts.size(), 1u) << c.name;
        EXPECT_EQ(file.accounts[0], c.expected) << c.name;
    }
}

// Shapes found in connection files from other tools and web portals, each read alike from an
// ANSI file and from a Unicode one (UTF-16LE after a byte-order mark), both with CR LF.
TEST(AccountImportTest, ConnectionFilesFromOtherToolsInBothEncodings) {
    struct Case {
        const char* name;
        std::u16string text;  // lines end in LF here; the files get CR LF
        // nullopt means the file must be refused, with refusal as the reason.
        std::optional<ImportedAccount> expected;
        std::u16string refusal = {};  // when no account is expected
    };
    const auto with = [](auto change) {
        ImportedAccount a;
        a.title = u"t";
        change(a);
        return std::optional<ImportedAccount>(a);
    };
    const auto at = [&with](std::u16string address) {
        return with([address](ImportedAccount& a) { a.address = address; });
    };
    // server port is joined to a full address that has no port of its own: "host" with 3390 gives
    // "host:3390", and a bare IPv6 address is bracketed first, so "fe80::1" gives
    // "[fe80::1]:3390". Port 3389, 0, anything above 65535, a non-number or a port of type s adds
    // nothing, and a port without an address leaves the address empty rather than ":3390".
    const Case cases[] = {
        {"a port after a host name", u"full address:s:host\nserver port:i:3390\n",
         at(u"host:3390")},
        {"a port after an IPv4 address", u"server port:i:65535\nfull address:s:1.2.3.4\n",
         at(u"1.2.3.4:65535")},
        {"a port after a bracketed IPv6 address", u"full address:s:[::1]\nserver port:i:3390\n",
         at(u"[::1]:3390")},
        {"a bare IPv6 address gets brackets", u"full address:s:fe80::1\nserver port:i:3390\n",
         at(u"[fe80::1]:3390")},
        {"an address with a port keeps it", u"full address:s:host:3391\nserver port:i:3390\n",
         at(u"host:3391")},
        {"a bracketed address with a port keeps it",
         u"full address:s:[::1]:3391\nserver port:i:3390\n", at(u"[::1]:3391")},
        {"the default port adds nothing", u"full address:s:host\nserver port:i:3389\n",
         at(u"host")},
        {"no port 0", u"full address:s:host\nserver port:i:0\n", at(u"host")},
        {"no port beyond 65535", u"full address:s:host\nserver port:i:65536\n", at(u"host")},
        {"no port that is not a number", u"full address:s:host\nserver port:i:33a\n", at(u"host")},
        {"a port of another type", u"full address:s:host\nserver port:s:3390\n", at(u"host")},
        {"a port without an address", u"server port:i:3390\n", at(u"")},
        {"trailing blanks go", u"full address:s:host:3389 \t\nusername:s:bob  \n",
         with([](ImportedAccount& a) {
             // Trailing blanks and tabs are cut from values, so "host:3389 \t" keeps its own port
             // and drops the tab.
             a.address = u"host:3389";
             a.username = u"bob";
         })},
        {"a trailing blank after the port", u"full address:s:host \nserver port:i:3390 \n",
         at(u"host:3390")},
        {"indented lines and blanks around names",
         u"  full address:s:host\n\tusername:s:bob\n screen mode id :i:2\n"
         u"\t desktopwidth:i:1920\n  desktopheight:i:1080\n",
         with([](ImportedAccount& a) {
             // Indentation and blanks between a name and its type are ignored, so " screen mode id
             // :i:2" still turns on full screen.
             a.address = u"host";
             a.username = u"bob";
             a.width = u"1920";
             a.height = u"1080";
             a.fullScreen = true;
         })},
        {"full screen keeps the file's size",
         u"screen mode id:i:2\ndesktopwidth:i:2560\n"
         u"desktopheight:i:1440\nfull address:s:h\n",
         with([](ImportedAccount& a) {
             // Unlike mode 1 in a profile, full screen here keeps desktopwidth and desktopheight.
             a.address = u"h";
             a.width = u"2560";
             a.height = u"1440";
             a.fullScreen = true;
         })},
        {"no user name line: none given", u"full address:s:h\ndomain:s:CORP\n",
         with([](ImportedAccount& a) {
             // Without a username line the user name stays absent, not empty, even though a domain
             // is given.
             a.address = u"h";
             a.domain = u"CORP";
         })},
        {"a NUL in the address", u"full address:s:h\0st\n"s, std::nullopt,
         u"含有控制字符 U+0000：full address"},
        {"the name as the file spells it", u"Full Address:s:h\x01\n", std::nullopt,
         u"含有控制字符 U+0001：Full Address"},
        {"a tab inside a user name", u"full address:s:h\nusername:s:a\tb\n", std::nullopt,
         u"含有控制字符 U+0009：username"},
        {"the first one in a value", u"full address:s:h\ndomain:s:x\x1F\x1B\n", std::nullopt,
         u"含有控制字符 U+001F：domain"},
        {"DEL", u"full address:s:h\ndesktopwidth:i:1\x7F\n", std::nullopt,
         u"含有控制字符 U+007F：desktopwidth"},
        {"in a port", u"full address:s:h\nserver port:i:3390\x02\n", std::nullopt,
         u"含有控制字符 U+0002：server port"},
        {"only the line that counts", u"full address:s:\x03\nfull address:s:h\n", at(u"h")},
        {"a setting the import does not read", u"full address:s:h\nalternate shell:s:\x04\n",
         at(u"h")},
        {"a carriage return is the editor's to refuse", u"full address:s:a\rb\n", at(u"a\rb")},
    };
    // A control character (U+0000 to U+001F or U+007F) in a setting the import reads refuses the
    // whole file; the reason names the first such character and the setting as the file spells it.
    // A line that a later one overrides, an unread setting and a carriage return inside a value do
    // not refuse.
    for (const Case& c : cases) {
        // A lone CR already in the text, as in the last case, is not doubled, so it reaches the
        // value unchanged.
        std::u16string crlf;
        for (const char16_t ch : c.text) {
            crlf += ch == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, ch);
        }
        for (const auto& [encoding, bytes] :
             {std::pair{"ANSI", testing::Utf8(crlf)}, std::pair{"UTF-16LE", Utf16Le(crlf)}}) {
            const ImportedFile file = ReadRdpFile(bytes, u"t");
            if (c.expected) {
                ASSERT_EQ(file.accounts.size(), 1u) << c.name << ", " << encoding;
                EXPECT_EQ(file.accounts[0], *c.expected) << c.name << ", " << encoding;
                EXPECT_TRUE(file.refused.empty()) << c.name << ", " << encoding;
            } else {
                EXPECT_TRUE(file.accounts.empty()) << c.name << ", " << encoding;
                ASSERT_EQ(file.refused.size(), 1u) << c.name << ", " << encoding;
                EXPECT_EQ(file.refused[0].line, 0) << c.name;
                EXPECT_EQ(testing::Utf8(file.refused[0].reason), testing::Utf8(c.refusal))
                    << c.name << ", " << encoding;
            }
        }
    }
}

// A profile as Remmina saves it: the [remmina] group among others, escapes in values.
constexpr char kRemmina[] =
    "[remmina]\n"
    "password=.\n"
    "name=Build server\n"
    "server=10.0.0.7:3390\n"
    "protocol=RDP\n"
    "username=alice\n"
    "domain=CORP\n"
    "resolution_mode=0\n"
    "resolution_width=1440\n"
    "resolution_height=900\n"
    "group=\n"
    "colordepth=32\n"
    "\n"
    "[remmina_pref]\n"
    "name=not this one\n";

// Only keys in the [remmina] group count, so the later group's name is ignored; resolution_mode 0
// with both sizes means windowed at that size.
TEST(AccountImportTest, ARemminaProfileOfRemoteDesktop) {
    const ImportedFile file = ReadRemminaProfile(kRemmina, u"group_rdp_build");
    ASSERT_EQ(file.accounts.size(), 1u);
    ImportedAccount expected;
    expected.title = u"Build server";
    expected.address = u"10.0.0.7:3390";
    expected.username = u"alice";
    expected.domain = u"CORP";
    expected.width = u"1440";
    expected.height = u"900";
    expected.fullScreen = false;
    EXPECT_EQ(file.accounts[0], expected);
    EXPECT_TRUE(file.refused.empty());
}

TEST(AccountImportTest, RemminaSizesNamesEscapesAndOtherProtocols) {
    const auto read = [](const std::string& lines) {
        // The protocol is given here as "rdp" and still yields an account, so the match ignores
        // letter case.
        return ReadRemminaProfile("[remmina]\nprotocol=rdp\nserver=h\n" + lines, u"file title");
    };
    struct Case {
        const char* lines;
        std::optional<bool> fullScreen;
        std::optional<std::u16string> width, height;
    };
    // Mode 1 is full screen with no size; mode 2 with zero sizes, or mode 0 with the height
    // missing, sets nothing; no mode but both sizes means windowed.
    const Case sizes[] = {
        {"resolution_mode=1\nresolution_width=800\nresolution_height=600\n", true, {}, {}},
        {"resolution_mode=2\nresolution_width=0\nresolution_height=0\n", {}, {}, {}},
        {"resolution_width=800\nresolution_height=600\n", false, u"800", u"600"},
        {"resolution_mode=0\nresolution_width=800\n", {}, {}, {}},
    };
    for (const Case& c : sizes) {
        const ImportedFile file = read(c.lines);
        ASSERT_EQ(file.accounts.size(), 1u) << c.lines;
        EXPECT_EQ(file.accounts[0].fullScreen, c.fullScreen) << c.lines;
        EXPECT_EQ(file.accounts[0].width, c.width) << c.lines;
        EXPECT_EQ(file.accounts[0].height, c.height) << c.lines;
    }

    ImportedFile file = read("name=\nusername =  \\sBob\\\\x\\n\n# name=comment\n");
    ASSERT_EQ(file.accounts.size(), 1u);
    EXPECT_EQ(file.accounts[0].title, u"file title") << "an empty name: the file's";
    // The escaped backslash is a DOMAIN\user one; the line feed is left to the editor.
    EXPECT_EQ(file.accounts[0].domain, u" Bob");
    EXPECT_EQ(file.accounts[0].username, u"x\n");

    // Another protocol gives one refusal naming it instead of an account.
    file = ReadRemminaProfile("[remmina]\nname=vnc\nserver=h\nprotocol=VNC\n", u"f");
    EXPECT_TRUE(file.accounts.empty());
    ASSERT_EQ(file.refused.size(), 1u);
    EXPECT_EQ(file.refused[0].reason, U("不是远程桌面连接，协议为：VNC"));
    // With no [remmina] group the protocol line in another group is not read, and the profile is
    // refused.
    EXPECT_EQ(ReadRemminaProfile("[other]\nprotocol=RDP\n", u"f").refused.size(), 1u)
        << "only the [remmina] group counts";
}

TEST(AccountImportTest, RemminaOlderSizeDomainsInUserNamesAndControlCharacters) {
    const auto read = [](const std::string& lines) {
        return ReadRemminaProfile("[remmina]\nprotocol=RDP\nserver=h\n" + lines, u"f");
    };
    struct Size {
        const char* lines;
        std::optional<bool> fullScreen;
        std::optional<std::u16string> width, height;
    };
    // The older resolution=WxH, with x or X, applies when either newer size is missing or zero;
    // nonzero resolution_width and resolution_height win over it; mode 1 still means full screen
    // with no size; and "0x0", a lone number or a word set nothing.
    const Size sizes[] = {
        {"resolution=1280x1024\n", false, u"1280", u"1024"},
        {"resolution_mode=2\nresolution=800X600\n", false, u"800", u"600"},
        {"resolution_width=1440\nresolution_height=900\nresolution=1280x1024\n", false, u"1440",
         u"900"},
        {"resolution_width=1440\nresolution_height=0\nresolution=1280x1024\n", false, u"1280",
         u"1024"},
        {"resolution_mode=1\nresolution=1280x1024\n", true, {}, {}},
        {"resolution=0x0\n", {}, {}, {}},
        {"resolution=1280\n", {}, {}, {}},
        {"resolution=wide\n", {}, {}, {}},
    };
    for (const Size& c : sizes) {
        const ImportedFile file = read(c.lines);
        ASSERT_EQ(file.accounts.size(), 1u) << c.lines;
        EXPECT_EQ(file.accounts[0].fullScreen, c.fullScreen) << c.lines;
        EXPECT_EQ(file.accounts[0].width, c.width) << c.lines;
        EXPECT_EQ(file.accounts[0].height, c.height) << c.lines;
    }

    struct User {
        const char* lines;
        std::optional<std::u16string> username, domain;
    };
    const User users[] = {
        {"username=CORP\\\\bob\n", u"bob", u"CORP"},
        {"domain=OTHER\nusername=CORP\\\\bob\n", u"bob", u"CORP"},
        {"username=bob\ndomain=OTHER\n", u"bob", u"OTHER"},
        {"username=\\\\bob\n", u"bob", u""},
    };
    for (const User& c : users) {
        const ImportedFile file = read(c.lines);
        ASSERT_EQ(file.accounts.size(), 1u) << c.lines;
        EXPECT_EQ(file.accounts[0].username, c.username) << c.lines;
        EXPECT_EQ(file.accounts[0].domain, c.domain) << c.lines;
    }

    struct Control {
        std::string lines;
        std::u16string refusal;  // empty: an account
    };
    // Checks run after unescaping, so \t refuses like a raw tab, while a line feed from \n and a
    // control character in an unread key such as colordepth do not refuse.
    const Control controls[] = {
        {"username=a\0b\n"s, u"含有控制字符 U+0000：username"},
        {"username=a\\tb\n", u"含有控制字符 U+0009：username"},
        {"name=x\x1Fy\n", u"含有控制字符 U+001F：name"},
        {"domain=\x7F\n", u"含有控制字符 U+007F：domain"},
        {"resolution=1280x\x05\n", u"含有控制字符 U+0005：resolution"},
        {"username=a\\nb\n", u""},  // the editor refuses line breaks with its own message
        {"colordepth=\x01\n", u""},
    };
    for (const Control& c : controls) {
        const ImportedFile file = read(c.lines);
        if (c.refusal.empty()) {
            EXPECT_EQ(file.accounts.size(), 1u) << c.lines;
            EXPECT_TRUE(file.refused.empty()) << c.lines;
            continue;
        }
        EXPECT_TRUE(file.accounts.empty()) << c.lines;
        ASSERT_EQ(file.refused.size(), 1u) << c.lines;
        EXPECT_EQ(file.refused[0].line, 0);
        EXPECT_EQ(testing::Utf8(file.refused[0].reason), testing::Utf8(c.refusal)) << c.lines;
    }
    // Built without read(), whose prefix already supplies a clean server line.
    const ImportedFile server = ReadRemminaProfile("[remmina]\nprotocol=RDP\nserver=h\x02\n", u"f");
    ASSERT_EQ(server.refused.size(), 1u);
    EXPECT_EQ(testing::Utf8(server.refused[0].reason), "含有控制字符 U+0002：server");
}

// CR LF, a lone LF and a lone CR each end a record; quoted fields may hold commas, doubled quotes
// and line breaks; line is where each record starts.
TEST(AccountImportTest, CsvRecordsAsRfc4180SpellsThem) {
    struct Case {
        std::u16string text;
        std::vector<std::vector<std::u16string>> fields;
        std::vector<int> lines;
        bool unclosed = false;
    };
    const Case cases[] = {
        {u"a,b\r\nc,d\r\n", {{u"a", u"b"}, {u"c", u"d"}}, {1, 2}},
        {u"a,b\nc,d", {{u"a", u"b"}, {u"c", u"d"}}, {1, 2}},
        {u"a\rb\r\n", {{u"a"}, {u"b"}}, {1, 2}},
        {u"\"x, y\",\"say \"\"hi\"\"\",\"\"\n", {{u"x, y", u"say \"hi\"", u""}}, {1}},
        {u"\"two\r\nlines\",z\nnext\n", {{u"two\r\nlines", u"z"}, {u"next"}}, {1, 3}},
        {u"a\"b,\"c\"d\n", {{u"a\"b", u"cd"}}, {1}},
        {u",\n\n", {{u"", u""}, {u""}}, {1, 2}},
        {u"a\n\"open,\nrest", {{u"a"}, {u"open,\nrest"}}, {1, 2}, true},
    };
    for (const Case& c : cases) {
        const std::vector<CsvRecord> records = ParseCsv(c.text);
        ASSERT_EQ(records.size(), c.fields.size()) << testing::Utf8(c.text);
        for (std::size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(records[r].fields, c.fields[r]) << testing::Utf8(c.text) << " record " << r;
            EXPECT_EQ(records[r].line, c.lines[r]) << testing::Utf8(c.text) << " record " << r;
            // Only the last record of an unclosed case carries unclosedQuote.
            EXPECT_EQ(records[r].unclosedQuote, c.unclosed && r + 1 == records.size())
                << testing::Utf8(c.text);
        }
    }
}

TEST(AccountImportTest, CsvColumnsByTheirHeaderNames) {
    // A byte-order mark, names in another order and case, a column the reader leaves alone
    // (passwords among them), quoted cells, an empty cell, a blank line and a short row.
    const std::string csv =
        "\xEF\xBB\xBF"
        "Address, TITLE ,password,type,user,width,height,domain\r\n"
        "10.0.0.1,\"Office, 2nd floor\",secret,0,\"bob\",1280,800,CORP\r\n"
        "\r\n"
        "http://intranet,Intranet,,1,,,,\r\n"
        "10.0.0.9,short\r\n";
    // Columns are found by header name, trimmed and in any letter case, after the UTF-8 mark; the
    // password column is never read, and type is parsed into a number.
    const ImportedFile file = ReadCsvAccounts(csv);
    ASSERT_EQ(file.accounts.size(), 3u);
    EXPECT_TRUE(file.refused.empty());
    ImportedAccount office;
    office.title = u"Office, 2nd floor";
    office.address = u"10.0.0.1";
    office.username = u"bob";
    office.domain = u"CORP";
    office.width = u"1280";
    office.height = u"800";
    office.type = 0;
    office.line = 2;
    EXPECT_EQ(file.accounts[0], office);
    ImportedAccount intranet;
    intranet.title = u"Intranet";
    intranet.address = u"http://intranet";
    // Empty cells leave fields absent, so this account has no user name rather than an empty one.
    intranet.type = 1;
    intranet.line = 4;
    EXPECT_EQ(file.accounts[1], intranet);
    ImportedAccount shortRow;
    shortRow.title = u"short";
    shortRow.address = u"10.0.0.9";
    shortRow.line = 5;
    // Cells missing from a short row leave their fields absent instead of refusing the row.
    EXPECT_EQ(file.accounts[2], shortRow);
}

TEST(AccountImportTest, CsvRowsAndFilesThatGiveNoAccount) {
    ImportedFile file = ReadCsvAccounts("title,address,type\na,h,5\nb,h,web\nc,h,\" 2\"\nd,\"h\n");
    ASSERT_EQ(file.accounts.size(), 1u);
    EXPECT_EQ(file.accounts[0].title, u"c");
    EXPECT_EQ(file.accounts[0].type, 2);
    ASSERT_EQ(file.refused.size(), 3u);
    EXPECT_EQ(file.refused[0].line, 2);
    EXPECT_EQ(file.refused[0].reason, U("类型只能是 0 到 4：5"));
    EXPECT_EQ(file.refused[1].line, 3);
    EXPECT_EQ(file.refused[1].reason, U("类型只能是 0 到 4：web"));
    EXPECT_EQ(file.refused[2].line, 5);
    EXPECT_EQ(file.refused[2].reason, U("引号没有结束"));

    file = ReadCsvAccounts("name,host\nx,y\n");
    EXPECT_TRUE(file.accounts.empty());
    ASSERT_EQ(file.refused.size(), 1u);
    EXPECT_EQ(file.refused[0].line, 1);
    // rfind with position 0 equals 0 only when the reason starts with this text; whatever follows
    // it is left unchecked.
    EXPECT_EQ(file.refused[0].reason.rfind(U("第一行没有可用的列名"), 0), 0u);

    // Empty input gives no accounts and no refusal.
    file = ReadCsvAccounts("");
    EXPECT_TRUE(file.accounts.empty());
    EXPECT_TRUE(file.refused.empty());
}

TEST(AccountImportTest, CsvRowsWithControlCharactersAreRefusedByColumn) {
    const std::string csv =
        "Address, Title ,password,user,title\n"
        "h,\"a\x01\x02\",p,u,x\n"
        "h\tx,t\x03,p,u,x\n"
        "h,t,\x04,u,\x05\n"
        "h,t,p,\"a\r\nb\"\n"
        "h,t,p,a\0b\n"
        "h,t,p,u\x7F\n"s;
    const ImportedFile file = ReadCsvAccounts(csv);
    // A control character in a column the reader leaves alone, or in the second title column,
    // does not matter; a line break in a cell is the editor's to refuse.
    ASSERT_EQ(file.accounts.size(), 2u);
    EXPECT_EQ(file.accounts[0].line, 4);
    EXPECT_EQ(file.accounts[1].line, 5);
    EXPECT_EQ(file.accounts[1].username, u"a\r\nb");
    const std::pair<int, const char*> refused[] = {
        {2, "含有控制字符 U+0001：Title"},
        {3, "含有控制字符 U+0009：Address"},  // the first column with one, in the header's order
        {7, "含有控制字符 U+0000：user"},
        {8, "含有控制字符 U+007F：user"},
    };
    ASSERT_EQ(file.refused.size(), std::size(refused));
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(file.refused[i].line, refused[i].first) << i;
        EXPECT_EQ(testing::Utf8(file.refused[i].reason), refused[i].second) << i;
    }
}

// The same title arrives as UTF-8 without a mark and as ANSI bytes, and both must decode to it.
TEST(AccountImportTest, CsvInUtf8WithoutAMarkOrInTheAnsiCodePage) {
    ImportedFile file = ReadCsvAccounts(testing::Utf8(U("title,address\n财务服务器,h\n")));
    ASSERT_EQ(file.accounts.size(), 1u);
    EXPECT_EQ(file.accounts[0].title, U("财务服务器"));

    QUILLONA_REQUIRE_GBK();
    file = ReadCsvAccounts("title,address\n\xB2\xC6\xCE\xF1\xB7\xFE\xCE\xF1\xC6\xF7,h\n");
    ASSERT_EQ(file.accounts.size(), 1u);
    EXPECT_EQ(file.accounts[0].title, U("财务服务器"));
}

TEST(AccountImportTest, WellFormedUtf8) {
    // Only the first two are accepted; the code-page-936 pair fails because its first byte has the
    // form 10xxxxxx, which cannot start a sequence.
    const std::pair<const char*, bool> cases[] = {
        {"plain", true},
        {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true},  // é 中 😀
        {"\xC3", false},                                 // cut short
        {"\xC0\xAF", false},                             // overlong
        {"\xE0\x80\xAF", false},                         // overlong
        {"\xED\xA0\x80", false},                         // a surrogate
        {"\xF4\x90\x80\x80", false},                     // beyond U+10FFFF
        {"\xB2\xC6", false},                             // code page 936
        {"\x80", false},
    };
    for (const auto& [bytes, valid] : cases) {
        EXPECT_EQ(platform::IsUtf8(bytes), valid) << testing::Utf8(U(bytes));
    }
}

}  // namespace
}  // namespace quillona

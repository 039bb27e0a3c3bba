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
    const auto text = [](const std::optional<std::u16string>& v) {
        return v ? "\"" + testing::Utf8(*v) + "\"" : std::string("-");
    };
    const auto number = [](const auto& v) { return v ? std::to_string(*v) : std::string("-"); };
    return out << "{title \"" << testing::Utf8(a.title) << "\", address \""
               << testing::Utf8(a.address) << "\", user " << text(a.username) << ", domain "
               << text(a.domain) << ", width " << text(a.width) << ", height " << text(a.height)
               << ", full screen " << number(a.fullScreen) << ", auth " << number(a.authentication)
               << ", type " << number(a.type) << ", line " << a.line << "}";
}

bool operator==(const ImportedAccount& a, const ImportedAccount& b) {
    return a.title == b.title && a.address == b.address && a.username == b.username &&
           a.domain == b.domain && a.width == b.width && a.height == b.height &&
           a.fullScreen == b.fullScreen && a.authentication == b.authentication &&
           a.type == b.type && a.line == b.line;
}

namespace {

using testing::U;

// The text as Windows writes a Unicode file: UTF-16LE after a byte-order mark.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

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
    const std::string ansi = testing::Utf8(kRdpText);  // ASCII: the same bytes in any code page
    for (const auto& [name, bytes] :
         {std::pair{"ANSI", ansi}, std::pair{"UTF-16LE", Utf16Le(kRdpText)},
          std::pair{"UTF-16BE", Utf16Be(kRdpText)}, std::pair{"UTF-8", "\xEF\xBB\xBF" + ansi}}) {
        const ImportedFile file = ReadRdpFile(bytes, u"office");
        ASSERT_EQ(file.accounts.size(), 1u) << name;
        EXPECT_EQ(file.accounts[0], RdpExpected()) << name;
        EXPECT_TRUE(file.refused.empty()) << name;
    }
}

TEST(AccountImportTest, ChineseTextsOfAConnectionFileInUtf16AndInCodePage936) {
    const std::u16string text = U("full address:s:10.0.0.1\r\nusername:s:张三\r\n");
    ImportedFile file = ReadRdpFile(Utf16Le(text), U("办公室"));
    ASSERT_EQ(file.accounts.size(), 1u);
    EXPECT_EQ(file.accounts[0].title, U("办公室"));
    EXPECT_EQ(file.accounts[0].username, U("张三"));

    QUILLONA_REQUIRE_GBK();
    file = ReadRdpFile("full address:s:10.0.0.1\r\nusername:s:\xD5\xC5\xC8\xFD\r\n", u"x");
    ASSERT_EQ(file.accounts.size(), 1u);
    EXPECT_EQ(file.accounts[0].username, U("张三"));
}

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
             a.width = u"abc";
             a.height = u"";
         })},
        {"lines without two colons", u"full address\nusername:bob\n",
         with([](ImportedAccount&) {})},
    };
    for (const Case& c : cases) {
        const ImportedFile file = ReadRdpFile(testing::Utf8(c.text), u"t");
        ASSERT_EQ(file.accounts.size(), 1u) << c.name;
        EXPECT_EQ(file.accounts[0], c.expected) << c.name;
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
        return ReadRemminaProfile("[remmina]\nprotocol=rdp\nserver=h\n" + lines, u"file title");
    };
    struct Case {
        const char* lines;
        std::optional<bool> fullScreen;
        std::optional<std::u16string> width, height;
    };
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

    ImportedFile file = read("name=\nusername =  \\sBob\\\\x\\t\n# name=comment\n");
    ASSERT_EQ(file.accounts.size(), 1u);
    EXPECT_EQ(file.accounts[0].title, u"file title") << "an empty name: the file's";
    EXPECT_EQ(file.accounts[0].username, u" Bob\\x\t");
    EXPECT_EQ(file.accounts[0].domain, std::nullopt);

    file = ReadRemminaProfile("[remmina]\nname=vnc\nserver=h\nprotocol=VNC\n", u"f");
    EXPECT_TRUE(file.accounts.empty());
    ASSERT_EQ(file.refused.size(), 1u);
    EXPECT_EQ(file.refused[0].reason, U("不是远程桌面连接，协议为：VNC"));
    EXPECT_EQ(ReadRemminaProfile("[other]\nprotocol=RDP\n", u"f").refused.size(), 1u)
        << "only the [remmina] group counts";
}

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
    intranet.type = 1;
    intranet.line = 4;
    EXPECT_EQ(file.accounts[1], intranet);
    ImportedAccount shortRow;
    shortRow.title = u"short";
    shortRow.address = u"10.0.0.9";
    shortRow.line = 5;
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
    EXPECT_EQ(file.refused[0].reason.rfind(U("第一行没有可用的列名"), 0), 0u);

    file = ReadCsvAccounts("");
    EXPECT_TRUE(file.accounts.empty());
    EXPECT_TRUE(file.refused.empty());
}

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

// SPDX-License-Identifier: GPL-3.0-or-later
// Importing files through the account editor: fixtures of every kind written here, what each
// stores, what is skipped and why, folders, and the drop on the main window, which saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/basMainService.h"
#include "crypto/clsAES.h"
#include "forms/AccountImporter.h"
#include "launch/SafeTitle.h"
#include "launch/launch_support.h"
#include "store/AccountFields.h"
#include "store/LiveAccounts.h"
#include "support/host.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using basMainService::NumberText;
using testing::U;
using testing::WriteBytes;

// MD5 of "", worked out with md5sum: the password an account of another type gets.
constexpr char16_t kEmptyDigest[] = u"d41d8cd98f00b204e9800998ecf8427e";

// Builds the bytes of a UTF-16 little-endian file: the FF FE byte-order mark, then each code unit
// low byte first. For u"A" (0x0041) the result is FF FE 41 00. Code units are copied one by one,
// so a character outside the BMP comes out as its surrogate pair, and an embedded u'\0' becomes
// two zero bytes, which the control-character test relies on.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        // The cast keeps only the bottom eight bits, so the low byte is written first and the high
        // byte, from c >> 8, second.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Every field of the account at the position, joined with "|": title, address, user, domain,
// width, height, screen mode, authentication, type, icons, checked, date, password.
std::u16string Row(const clsAccounts& s, std::int16_t p) {
    // The fields are in the order the expected strings in the tests are written, so a change to
    // either must change both. Numbers go through NumberText and the checked flag becomes True or
    // False, so one string comparison shows every field of a failing account at once.
    return s.GetTitleByPosition(p) + u"|" + s.GetAddressByPosition(p) + u"|" +
           s.GetUsernameByPosition(p) + u"|" + s.GetDomainByPosition(p) + u"|" +
           NumberText(s.GetWidthByPosition(p)) + u"|" + NumberText(s.GetHeightByPosition(p)) +
           u"|" + NumberText(s.GetScreenByPosition(p)) + u"|" +
           NumberText(s.GetAuthenticationByPosition(p)) + u"|" +
           NumberText(s.GetTypesByPosition(p)) + u"|" + NumberText(s.GetIconsByPosition(p)) + u"|" +
           (s.GetCheckedByPosition(p) ? u"True" : u"False") + u"|" +
           s.GetLastLoginDateByPosition(p) + u"|" + WithoutZeroPadding(s.GetPasswordByPosition(p));
}

// Each test gets a fresh profile whose accounts store receives the imports, a temporary folder for
// the fixtures, and a fixed clock. The clock's stamp, testing::kFixedStamp, is the last-use date
// that every imported account has in the expectations.
class ImportModelTest : public ::testing::Test {
  protected:
    // Writes a file into the folder of fixtures; its path as the core's text.
    std::u16string Fixture(const std::string& name, const std::string& bytes) {
        // Writing the same name twice replaces the earlier bytes. The returned path is the one
        // that ImportAccounts and the reports use, so the expectations compare against it rather
        // than against a native path.
        WriteBytes(files_.path() / name, bytes);
        return platform::FromNativePath(files_.path() / name);
    }

    testing::Profile p_;
    testing::TempDir files_;
    testing::FixedClock clock_;
};

// One account already sits at position 1, so the imports are appended from position 2 on; that is
// why the row loop below starts at 2.
TEST_F(ImportModelTest, EveryKindOfFileComesInThroughTheEditorAndRefusalsAreSkipped) {
    testing::AccountSpec existing;
    existing.title = u"existing";
    existing.address = u"h";
    testing::AddAccount(p_.accounts, existing);

    // The indexes matter, because the skips below name files[3] to files[6]. missing.rdp is never
    // written, and notes.txt is of a kind that is not imported, so both are refused as whole
    // files.
    const std::vector<std::u16string> files = {
        Fixture("a.rdp", Utf16Le(u"screen mode id:i:1\r\ndesktopwidth:i:1280\r\n"
                                 u"desktopheight:i:800\r\nfull address:s:srv.example.com:3390\r\n"
                                 u"authentication level:i:2\r\nusername:s:CORP\\alice\r\n"
                                 u"password 51:b:01000000D08C9DDF0115D1118C7A00C04FC297EB\r\n")),
        Fixture("b.rdp",
                "full address:s:10.0.0.2\r\nscreen mode id:i:2\r\ndesktopwidth:i:1920\r\n"),
        Fixture("c.remmina",
                "[remmina]\nname=Build\nserver=10.0.0.7\nprotocol=RDP\nusername=bob\n"
                "password=c2VjcmV0\nresolution_mode=0\nresolution_width=1440\n"
                "resolution_height=900\n"),
        Fixture("d.remmina", "[remmina]\nname=Screen\nserver=10.0.0.8\nprotocol=VNC\n"),
        Fixture("e.csv",
                "\xEF\xBB\xBFtitle,address,user,type,width,height,password\r\n"
                "\"Office, 2nd floor\",10.0.0.8,x,0,,,p\r\n"
                "Intranet,\"http://intranet/?q=\"\"a b\"\"\",,1,,,p\r\n"
                "\"Wide\",10.0.0.9,,0,abc,600,p\r\n"
                "db,\"10.0.0.10\",sa,0,800,600,p\r\n"),
        platform::FromNativePath(files_.path() / "missing.rdp"),
        Fixture("notes.txt", "full address:s:10.0.0.1\r\n"),
    };
    const ImportReport report = ImportAccounts(p_.accounts, files, clock_);

    // Five accounts are added: a.rdp, b.rdp, c.remmina, and the Intranet and db rows of e.csv. The
    // five skips are the VNC file, two rows of e.csv, the missing file and the text file.
    EXPECT_EQ(report.added, 5);
    ASSERT_EQ(p_.accounts.TotalAccounts(), 6);
    const std::u16string date = testing::kFixedStamp;
    // In a.rdp the user CORP\alice is split into domain CORP and user alice, and the password 51
    // value is not kept, so the last field is empty. No row carries its file's password column:
    // only the type 1 Intranet row gets kEmptyDigest. The Intranet address shows the CSV's doubled
    // quotes unescaped.
    const std::u16string expected[] = {
        u"a|srv.example.com:3390|alice|CORP|1280|800|1|2|0|0|False|" + date + u"|",
        // Full screen with a width but no height: the editor's 1024 x 768. No user named: none.
        u"b|10.0.0.2|||1024|768|2|0|0|0|False|" + date + u"|",
        u"Build|10.0.0.7|bob||1440|900|1|0|0|0|False|" + date + u"|",
        u"Intranet|http://intranet/?q=\"a b\"|||1024|768|1|0|1|0|False|" + date + u"|" +
            kEmptyDigest,
        u"db|10.0.0.10|sa||800|600|1|0|0|0|False|" + date + u"|",
    };
    // Position p holds expected[p - 2], because position 1 holds the account added before the
    // import.
    for (std::int16_t p = 2; p <= 6; ++p) {
        EXPECT_EQ(testing::Utf8(Row(p_.accounts, p)), testing::Utf8(expected[p - 2]))
            << "position " << p;
    }

    struct Skip {
        std::u16string file;
        int line;
        std::u16string reason;
    };
    // Skips come in the order the files were given and, within a file, in row order.
    const Skip skips[] = {
        {files[3], 0, u"不是远程桌面连接，协议为：VNC"},
        {files[4], 2, kAccountFieldsMessage},
        {files[4], 4, u"请认真填写相关设置！"},
        {files[5], 0, u"无法读取："},
        {files[6], 0, u"不是可以导入的文件（.rdp、.remmina、.csv）"},
    };
    ASSERT_EQ(report.skipped.size(), std::size(skips));
    for (std::size_t i = 0; i < std::size(skips); ++i) {
        const ImportSkip& got = report.skipped[i];
        EXPECT_EQ(got.file, skips[i].file) << i;
        EXPECT_EQ(got.line, skips[i].line) << i;
        // Index 3 is missing.rdp. Its reason must start with the fixed prefix (rfind at 0 is a
        // starts-with test), be longer than that prefix, and not name the file, because SkipText
        // already puts the path in front.
        if (i == 3) {
            // The machine's own words follow, without the path again.
            EXPECT_EQ(got.reason.rfind(skips[i].reason, 0), 0u) << testing::Utf8(got.reason);
            EXPECT_GT(got.reason.size(), skips[i].reason.size());
            EXPECT_EQ(got.reason.find(u"missing.rdp"), std::u16string::npos);
        } else {
            EXPECT_EQ(testing::Utf8(got.reason), testing::Utf8(skips[i].reason)) << i;
        }
    }
    // For a row, SkipText puts the line number between the path and the reason. For a whole-file
    // skip, as on the next line, the path and reason are joined by the full-width colon alone.
    EXPECT_EQ(SkipText(report.skipped[2]), files[4] + u" 第 4 行：请认真填写相关设置！");
    EXPECT_EQ(SkipText(report.skipped[0]), files[3] + u"：不是远程桌面连接，协议为：VNC");
}

// In full.rdp the spaces around full address are trimmed and server port is appended to the
// address as :3390. In big.rdp and point.rdp a width of 40000 or 1920.0 is refused, and both sizes
// fall back to 1024 x 768 although the height 1080 was valid. whole.remmina's resolution_mode=1
// gives screen mode 2 with the defaults despite its resolution, while r.remmina, with no mode,
// takes 1280x1024 in screen mode 1.
TEST_F(ImportModelTest, UserNamesPortsAndFullScreenSizesAsTheFilesGiveThem) {
    // In whole.remmina the literal's four backslashes write two into the file, and the import
    // still splits the name into domain CORP and user ann. The trailing space after bob in
    // user.rdp is dropped. Both CSV files, one without a user column and one with the user empty,
    // give an empty user and the default sizes.
    const std::vector<std::u16string> files = {
        Fixture("full.rdp",
                Utf16Le(u"screen mode id:i:2\r\ndesktopwidth:i:1920\r\ndesktopheight:i:1080\r\n"
                        u"  full address:s:10.0.0.1 \r\nserver port:i:3390\r\n")),
        // Sizes the editor's boxes would not take: its 1024 x 768.
        Fixture("big.rdp",
                "full address:s:h\r\nscreen mode id:i:2\r\ndesktopwidth:i:40000\r\n"
                "desktopheight:i:1080\r\n"),
        Fixture("point.rdp",
                "full address:s:h\r\nscreen mode id:i:2\r\ndesktopwidth:i:1920.0\r\n"
                "desktopheight:i:1080\r\n"),
        Fixture("user.rdp", "full address:s:h\r\nusername:s:CORP\\bob \r\n"),
        Fixture("r.remmina", "[remmina]\nprotocol=RDP\nserver=h\nresolution=1280x1024\n"),
        Fixture("whole.remmina",
                "[remmina]\nprotocol=RDP\nserver=h\nusername=CORP\\\\ann\n"
                "resolution_mode=1\nresolution=1280x1024\n"),
        Fixture("no-user.csv", "title,address\ncsv,h\n"),
        Fixture("empty-user.csv", "title,address,user\nempty,h,\n"),
    };
    const ImportReport report = ImportAccounts(p_.accounts, files, clock_);
    // The report text is streamed only when the expectation fails, so a failure shows every
    // reason.
    EXPECT_TRUE(report.skipped.empty()) << testing::Utf8(ReportText(report));
    const std::u16string date = testing::kFixedStamp;
    const std::u16string expected[] = {
        u"full|10.0.0.1:3390|||1920|1080|2|0|0|0|False|" + date + u"|",
        u"big|h|||1024|768|2|0|0|0|False|" + date + u"|",
        u"point|h|||1024|768|2|0|0|0|False|" + date + u"|",
        u"user|h|bob|CORP|1024|768|1|0|0|0|False|" + date + u"|",
        u"r|h|||1280|1024|1|0|0|0|False|" + date + u"|",
        u"whole|h|ann|CORP|1024|768|2|0|0|0|False|" + date + u"|",
        u"csv|h|||1024|768|1|0|0|0|False|" + date + u"|",
        u"empty|h|||1024|768|1|0|0|0|False|" + date + u"|",
    };
    // The store was empty before the import, so position p holds expected[p - 1].
    ASSERT_EQ(p_.accounts.TotalAccounts(), static_cast<std::int16_t>(std::size(expected)));
    for (std::int16_t p = 1; p <= p_.accounts.TotalAccounts(); ++p) {
        EXPECT_EQ(testing::Utf8(Row(p_.accounts, p)), testing::Utf8(expected[p - 1]))
            << "position " << p;
    }
}

TEST_F(ImportModelTest, ControlCharactersRefuseTheFileOrTheRow) {
    // Not "nul.rdp": Windows reserves that name for a device.
    const std::u16string rdp = Fixture("zero.rdp", Utf16Le(u"full address:s:10.0.0.1\0x\r\n"s));
    const std::u16string csv = Fixture("rows.csv", "title,Address\nok,h\nbad,h\x1B[0m\n");
    const ImportReport report = ImportAccounts(p_.accounts, {rdp, csv}, clock_);
    EXPECT_EQ(report.added, 1);
    ASSERT_EQ(report.skipped.size(), 2u);
    EXPECT_EQ(SkipText(report.skipped[0]), rdp + u"：含有控制字符 U+0000：full address");
    EXPECT_EQ(SkipText(report.skipped[1]), csv + u" 第 3 行：含有控制字符 U+001B：Address");
    // ok is at position 1 because the refused .rdp file added nothing.
    EXPECT_EQ(p_.accounts.GetTitleByPosition(1), u"ok");
}

// SkipLines merges adjacent skips that share a file and a reason into one line. It counts the rows
// rather than spanning them: rows 2, 3 and 7 give one line with 共 3 行. Adjacent whole-file skips
// with one reason merge across different files into one line naming the first file with 等 n 个文件.
// Rows of different files, a whole file next to rows, or a change of reason each start a new line.
TEST(ImportReportTest, RunsOfSkipsWithOneReasonAreOneLineWithTheirCount) {
    struct Case {
        const char* name;
        std::vector<ImportSkip> skips;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"nothing skipped", {}, {}},
        {"one row", {{u"f.csv", 3, u"r"}}, {u"f.csv 第 3 行：r"}},
        {"one file", {{u"a.rdp", 0, u"r"}}, {u"a.rdp：r"}},
        {"rows of one file, with added ones between",
         {{u"f.csv", 2, u"r"}, {u"f.csv", 3, u"r"}, {u"f.csv", 7, u"r"}},
         {u"f.csv 第 2 行至第 7 行（共 3 行）：r"}},
        {"another reason ends a run",
         {{u"f.csv", 2, u"r"}, {u"f.csv", 3, u"r"}, {u"f.csv", 4, u"s"}, {u"f.csv", 5, u"r"}},
         {u"f.csv 第 2 行至第 3 行（共 2 行）：r", u"f.csv 第 4 行：s", u"f.csv 第 5 行：r"}},
        {"rows of two files",
         {{u"f.csv", 2, u"r"}, {u"g.csv", 2, u"r"}},
         {u"f.csv 第 2 行：r", u"g.csv 第 2 行：r"}},
        {"whole files",
         {{u"a.rdp", 0, u"r"}, {u"b.rdp", 0, u"r"}, {u"c.remmina", 0, u"r"}},
         {u"a.rdp 等 3 个文件：r"}},
        {"files with other reasons",
         {{u"a.rdp", 0, u"r"}, {u"b.rdp", 0, u"s"}},
         {u"a.rdp：r", u"b.rdp：s"}},
        {"a file and rows",
         {{u"a.rdp", 0, u"r"}, {u"f.csv", 2, u"r"}, {u"f.csv", 3, u"r"}},
         {u"a.rdp：r", u"f.csv 第 2 行至第 3 行（共 2 行）：r"}},
    };
    for (const Case& c : cases) {
        ImportReport report;
        report.skipped = c.skips;
        const std::vector<std::u16string> lines = SkipLines(report);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(testing::Utf8(lines[i]), testing::Utf8(c.lines[i])) << c.name << " " << i;
        }
    }
}

TEST_F(ImportModelTest, AListThatFillsUpReportsItsRefusalsOnce) {
    // Two places left in the list.
    for (int p = 1; p <= 32765; ++p) {
        // Add takes the position explicitly; p runs from 1 upward, so each account goes to the
        // end.
        p_.accounts.Add(static_cast<std::int16_t>(p), u"t", u"h", u"", u"", 1024, 768, 1, u"", 0,
                        u"d", false, 0, 0);
    }
    const std::u16string csv = Fixture("many.csv", "title,address\na,h\nb,h\nc,h\nd,h\ne,h\n");
    const std::u16string one = Fixture("one.rdp", "full address:s:h\r\n");
    const std::u16string two = Fixture("two.rdp", "full address:s:h\r\n");
    const ImportReport report = ImportAccounts(p_.accounts, {csv, one, two}, clock_);
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(p_.accounts.TotalAccounts(), 32767);
    EXPECT_EQ(p_.accounts.GetTitleByPosition(32767), u"b");
    EXPECT_EQ(report.skipped.size(), 5u);
    EXPECT_EQ(testing::Utf8(ReportText(report)),
              testing::Utf8(u"已导入 2 个账号。\n未导入：\n" + csv +
                            u" 第 4 行至第 6 行（共 3 行）：账号数量已达上限。\n" + one +
                            u" 等 2 个文件：账号数量已达上限。"));
}

TEST_F(ImportModelTest, TheEditorsOtherRefusalsApplyToImportedTitles) {
    const ImportReport report = ImportAccounts(
        p_.accounts,
        {Fixture("list.csv", "title,address\n..\\up,h\nno address,\n,no title\nfine,h\n")}, clock_);
    EXPECT_EQ(report.added, 1);
    ASSERT_EQ(report.skipped.size(), 3u);
    EXPECT_EQ(report.skipped[0].reason, kUnsafeTitleMessage);
    EXPECT_EQ(report.skipped[1].reason, u"好像忘了填远程计算机名！");
    EXPECT_EQ(report.skipped[2].reason, u"好像忘了填连接名称！");
    EXPECT_EQ(p_.accounts.GetTitleByPosition(1), u"fine");
}

// The folder itself is the only path given. A folder inside it (x.rdp) and a file of another kind
// (readme.txt) are passed over without a skip, unlike notes.txt, which the first test gives by
// name. The uppercase A.RDP counts as .rdp. In name order, A, m.csv and z fill positions 1 to 3,
// and an .rdp account's title is the file name without its extension.
TEST_F(ImportModelTest, AFolderStandsForItsFilesOfTheKindsImportedInNameOrder) {
    fs::create_directories(files_.path() / "x.rdp");  // a folder with a file's name
    Fixture("z.rdp", "full address:s:10.0.0.26\r\n");
    Fixture("A.RDP", "full address:s:10.0.0.1\r\n");
    Fixture("m.csv", "address,title\n10.0.0.13,from csv\n");
    Fixture("readme.txt", "not an account");
    const ImportReport report =
        ImportAccounts(p_.accounts, {platform::FromNativePath(files_.path())}, clock_);
    EXPECT_EQ(report.added, 3);
    // The message expression runs only when the expectation fails, which is exactly when
    // skipped[0] exists.
    EXPECT_TRUE(report.skipped.empty()) << testing::Utf8(SkipText(report.skipped[0]));
    ASSERT_EQ(p_.accounts.TotalAccounts(), 3);
    EXPECT_EQ(p_.accounts.GetTitleByPosition(1), u"A");
    EXPECT_EQ(p_.accounts.GetTitleByPosition(2), u"from csv");
    EXPECT_EQ(p_.accounts.GetTitleByPosition(3), u"z");
}

// The same user or title arrives as GBK bytes, as UTF-16 with a byte-order mark, as UTF-8 and as
// GBK again. Each of the four files is read in its own encoding into the same text.
TEST_F(ImportModelTest, ChineseAccountsInEveryEncoding) {
    QUILLONA_REQUIRE_GBK();
    // "办公室" and "张三" in code page 936.
    const ImportReport report = ImportAccounts(
        p_.accounts,
        {Fixture("gbk.rdp", "full address:s:10.0.0.1\r\nusername:s:\xD5\xC5\xC8\xFD\r\n"),
         Fixture("unicode.rdp", Utf16Le(U("full address:s:10.0.0.2\r\nusername:s:张三\r\n"))),
         Fixture("list.csv", testing::Utf8(U("title,address\n办公室,10.0.0.3\n"))),
         Fixture("gbk.csv", "title,address\n\xB0\xEC\xB9\xAB\xCA\xD2,10.0.0.4\n")},
        clock_);
    EXPECT_EQ(report.added, 4);
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_EQ(p_.accounts.GetUsernameByPosition(1), U("张三"));
    EXPECT_EQ(p_.accounts.GetUsernameByPosition(2), U("张三"));
    EXPECT_EQ(p_.accounts.GetTitleByPosition(3), U("办公室"));
    EXPECT_EQ(p_.accounts.GetTitleByPosition(4), U("办公室"));
}

// ImportDroppedFiles imports and then commits at once. The LiveAccounts on the store is what makes
// commits reach Accounts.dat, and a separate clsAccounts reading the folder shows that the save
// happened.
TEST_F(ImportModelTest, ADropSavesWhatItAddedAndTellsWhatItSkipped) {
    const std::u16string good = Fixture("good.rdp", "full address:s:10.0.0.1\r\n");
    const std::u16string missing = platform::FromNativePath(files_.path() / "gone.rdp");
    LiveAccounts live(p_.accounts);  // as the program keeps its store

    ImportMessage message = ImportDroppedFiles(p_.accounts, {good}, clock_);
    EXPECT_EQ(message.text, u"已导入 1 个账号。");
    EXPECT_EQ(message.icon, PromptIcon::kInformation);
    clsAccounts saved(platform::FromNativePath(p_.profiles));
    ASSERT_TRUE(saved.ReadAccounts(u"", u"").ok);
    EXPECT_EQ(saved.TotalAccounts(), 1) << "saved at once";

    // good.rdp is imported a second time and added again: importing the same file twice is not
    // refused. The missing file comes first in the report and turns the icon to a warning.
    message = ImportDroppedFiles(p_.accounts, {missing, good}, clock_);
    EXPECT_EQ(message.icon, PromptIcon::kWarning);
    EXPECT_EQ(message.text.rfind(u"已导入 1 个账号。\n未导入：\n" + missing + u"：无法读取：", 0),
              0u)
        << testing::Utf8(message.text);

    // Nothing added: nothing saved.
    fs::remove(p_.profiles / "Accounts.dat");
    // With nothing added, no commit happens, so the deleted Accounts.dat is not written again.
    message = ImportDroppedFiles(p_.accounts, {missing}, clock_);
    EXPECT_EQ(message.text.rfind(u"已导入 0 个账号。\n未导入：\n", 0), 0u);
    EXPECT_FALSE(fs::exists(p_.profiles / "Accounts.dat"));

    // A commit that fails adds nothing and says why.
    const std::int16_t before = p_.accounts.TotalAccounts();
    // With the whole profile folder gone, the commit fails. The result is the error icon, a
    // message that starts with the save-failure text, and the account count unchanged, so the
    // store does not keep the unsaved import.
    fs::remove_all(p_.profiles);
    message = ImportDroppedFiles(p_.accounts, {good}, clock_);
    EXPECT_EQ(message.icon, PromptIcon::kError);
    EXPECT_EQ(message.text.rfind(u"保存账号文件失败：", 0), 0u) << testing::Utf8(message.text);
    EXPECT_EQ(p_.accounts.TotalAccounts(), before);
}

}  // namespace
}  // namespace quillona::forms

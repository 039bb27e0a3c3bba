// SPDX-License-Identifier: GPL-3.0-or-later
// What the store does with files it cannot use: Accounts.dat that is there but unreadable,
// lines the reader skips, the one-writer lock and the leftovers of killed saves, and characters
// the code page cannot hold.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "crypto/clsRC4.h"
#include "platform/ansi.h"
#include "platform/files.h"
#include "store/AccountFields.h"
#include "store/AccountsLock.h"
#include "store/LiveAccounts.h"
#include "store/clsAccounts.h"
#include "support/host.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::U;
using testing::WriteBytes;

std::string Encipher(const std::string& plain) {
    std::string bytes = plain;
    clsRC4 rc4;
    rc4.EncryptByte(bytes, kAccountsFileKey);
    return bytes;
}

// A folder with one good account saved in it.
struct SavedProfile {
    TempDir dir;
    std::u16string folder = platform::FromNativePath(dir.path());
    fs::path file = dir.path() / "Accounts.dat";

    SavedProfile() {
        clsAccounts store(folder);
        store.Add(1, u"srv", u"10.0.0.1", u"u", u"", 1024, 768, 1, u"", 0, u"2001/1/1/1:1", false,
                  0, 0);
        EXPECT_TRUE(store.SaveAccounts().ok);
    }
};

TEST(UnreadableAccountsTest, OnlyAMissingFileReadsAsEmpty) {
    TempDir dir;
    clsAccounts fresh(platform::FromNativePath(dir.path() / "Profiles"));
    const ReadResult missing = fresh.ReadAccounts(u"", u"");
    EXPECT_TRUE(missing.ok);
    EXPECT_EQ(fresh.TotalAccounts(), 0);

    // A folder in the file's place: refused with the reason, nothing loaded, nothing written.
    fs::create_directories(dir.path() / "Accounts.dat");
    clsAccounts store(platform::FromNativePath(dir.path()));
    const ReadResult read = store.ReadAccounts(u"", u"");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.Message().rfind(kUnreadableFileMessage, 0), 0u) << testing::Utf8(read.Message());
    EXPECT_NE(read.Message().find(u"Accounts.dat"), std::u16string::npos);
    EXPECT_EQ(store.TotalAccounts(), 0);
    EXPECT_TRUE(fs::is_directory(dir.path() / "Accounts.dat"));
}

TEST(SkippedLinesTest, TheHandMadeFileKeepsItsSkippedLinesAside) {
    QUILLONA_REQUIRE_GBK();
    // The fixture has, counted by hand: a line before any section and four account lines of a
    // wrong shape. Its settings key in the wrong letter case is left alone, uncounted.
    TempDir dir;
    const std::string original = ReadBytes(fs::path(QUILLONA_TEST_DATA) / "Accounts.dat");
    WriteBytes(dir.path() / "Accounts.dat", original);
    clsAccounts store(platform::FromNativePath(dir.path()));
    const ReadResult read = store.ReadAccounts(u"", u"");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.skippedLines, 5);
    EXPECT_EQ(store.TotalAccounts(), 7);

    testing::FixedClock clock;
    ASSERT_TRUE(store.KeepSkippedOriginal(clock.Now()).ok);
    const fs::path kept = dir.path() / "Accounts.dat.unreadable-20260304-0506";
    EXPECT_EQ(ReadBytes(kept), original);
    EXPECT_EQ(store.SkippedLinesMessage(),
              u"有 5 行账号无法读取，原文件已另存为：" + platform::FromNativePath(kept));

    // A second reader that keeps the file in the same minute takes the next free name; the
    // copy made first (here told apart by its content) stays as it was.
    WriteBytes(kept, "the first copy");
    clsAccounts again(platform::FromNativePath(dir.path()));
    ASSERT_EQ(again.ReadAccounts(u"", u"").skippedLines, 5);
    ASSERT_TRUE(again.KeepSkippedOriginal(clock.Now()).ok);
    const fs::path second = dir.path() / "Accounts.dat.unreadable-20260304-0506-2";
    EXPECT_EQ(ReadBytes(second), original);
    EXPECT_EQ(ReadBytes(kept), "the first copy");
    EXPECT_EQ(again.SkippedLinesMessage(),
              u"有 5 行账号无法读取，原文件已另存为：" + platform::FromNativePath(second));
    fs::remove(second);
    WriteBytes(kept, original);

    // Kept once: the save that follows does not keep it again.
    ASSERT_TRUE(store.SaveAccounts().ok);
    std::size_t sideFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        sideFiles += entry.path().filename().string().find("unreadable") != std::string::npos;
    }
    EXPECT_EQ(sideFiles, 1u);
    EXPECT_EQ(ReadBytes(kept), original);
}

TEST(SkippedLinesTest, ASaveKeepsTheOriginalEvenWhenNobodyAskedFirst) {
    struct Case {
        const char* what;
        std::string bytes;
        int skipped;
    };
    const Case cases[] = {
        {"a line of eleven fields",
         Encipher("[Setting]\r\n[User]\r\n1,a,h,u,,1024,768,1,,0,d,False,0,0\r\n"
                  "2,b,h,u,,1024,768,1,,0,d\r\n3,c,h,u,,1024,768,1,,0,d,False,0,0"),
         1},
        {"a number that is none",
         Encipher("[Setting]\r\n[User]\r\n1,a,h,u,,wide,768,1,,0,d,False,0,0"), 1},
        {"an account line that the list refuses: no address",
         Encipher("[Setting]\r\n[User]\r\n1,a,,u,,1024,768,1,,0,d,False,0,0\r\n"
                  "2,b,h,u,,1024,768,1,,0,d,False,0,0"),
         1},
        {"a file that was never enciphered",
         "[Setting]\r\nIsWindowTop=True\r\n[User]\r\n1,a,h,u,,1024,768,1,,0,d,False,0,0", 1},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteBytes(dir.path() / "Accounts.dat", c.bytes);
        clsAccounts store(platform::FromNativePath(dir.path()));
        const ReadResult read = store.ReadAccounts(u"", u"");
        ASSERT_TRUE(read.ok) << c.what;
        EXPECT_EQ(read.skippedLines, c.skipped) << c.what;
        ASSERT_TRUE(store.SaveAccounts().ok) << c.what;
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename().string().rfind("Accounts.dat.unreadable-", 0) == 0) {
                kept = ReadBytes(entry.path()) == c.bytes;
            }
        }
        EXPECT_TRUE(kept) << c.what;
    }

    // A file whose every line was read keeps nothing aside.
    SavedProfile p;
    clsAccounts store(p.folder);
    EXPECT_EQ(store.ReadAccounts(u"", u"").skippedLines, 0);
    ASSERT_TRUE(store.SaveAccounts().ok);
    for (const auto& entry : fs::directory_iterator(p.dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
    }
}

TEST(AccountsLockTest, OneWriterAtATimeAndLeftoversSwept) {
    SavedProfile p;
    // Temporary files of killed saves, and files that are none of them.
    WriteBytes(p.dir.path() / "Accounts.dat.tmp-a1B2c3", "half");
    WriteBytes(p.dir.path() / "Accounts.dat.tmp-77-3", "half");
    WriteBytes(p.dir.path() / "srv.rdp.tmp-x", "other");
    WriteBytes(p.dir.path() / "Accounts.dat.tmpfile", "mine");

    AccountsLock first(p.folder);
    ASSERT_TRUE(first.Take(std::chrono::milliseconds(0)).ok);
    EXPECT_TRUE(first.Held());
    EXPECT_FALSE(fs::exists(p.dir.path() / "Accounts.dat.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(p.dir.path() / "Accounts.dat.tmp-77-3"));
    EXPECT_TRUE(fs::exists(p.dir.path() / "srv.rdp.tmp-x"));
    EXPECT_TRUE(fs::exists(p.dir.path() / "Accounts.dat.tmpfile"));
    EXPECT_TRUE(fs::exists(p.file));

    AccountsLock second(p.folder);
    const SaveResult busy = second.Take(std::chrono::milliseconds(200));
    EXPECT_FALSE(busy.ok);
    EXPECT_EQ(busy.Message(), kAccountsBusyMessage);
    EXPECT_FALSE(second.Held());

    first.Release();
    EXPECT_TRUE(second.Take(std::chrono::milliseconds(0)).ok);
}

// A writer that finds the lock taken waits for it, and takes it as soon as its holder lets it
// go during the wait. Only the order is checked, not how long anything took.
TEST(AccountsLockTest, AWriterWaitsAndTakesTheLockFreedDuringItsWait) {
    SavedProfile p;
    AccountsLock holder(p.folder);
    ASSERT_TRUE(holder.Take(std::chrono::milliseconds(0)).ok);

    std::atomic<bool> waiting{false};
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        while (!waiting) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
        holder.Release();
    });
    AccountsLock writer(p.folder);
    waiting = true;
    const SaveResult taken = writer.Take(std::chrono::seconds(30));
    const bool releasedBefore = released;
    releaser.join();
    EXPECT_TRUE(taken.ok) << testing::Utf8(taken.Message());
    EXPECT_TRUE(releasedBefore) << "taken while the holder still had it";
    EXPECT_TRUE(writer.Held());
    EXPECT_FALSE(writer.WasBusy());
}

TEST(AccountsLockTest, MakesTheProfilesFolderOrSaysWhyNot) {
    TempDir dir;
    const fs::path profiles = dir.path() / "Profiles";
    AccountsLock lock(platform::FromNativePath(profiles));
    ASSERT_TRUE(lock.Take(std::chrono::milliseconds(0)).ok);
    EXPECT_TRUE(fs::is_directory(profiles));

    WriteBytes(dir.path() / "a-file", "");
    const std::u16string below = platform::FromNativePath(dir.path() / "a-file" / "Profiles");
    AccountsLock nowhere(below);
    const SaveResult refused = nowhere.Take(std::chrono::milliseconds(0));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.Message(), kProfileFolderMessage + below);
}

TEST(SavableCharactersTest, TheFirstFieldWithACharacterTheCodePageCannotHoldIsNamed) {
    QUILLONA_REQUIRE_GBK();
    struct Case {
        const char* first;
        const char* second;
        std::u16string refused;  // empty: accepted
    };
    const Case cases[] = {
        {"办公室", "服务器.example", u""},
        {"usér", "ü é", u""},  // in code page 936 as they are
        {"서버", "h", u"甲中不能包含无法保存的字符：서"},
        {"a¦b", "h", u"甲中不能包含无法保存的字符：¦"},  // best fit would make it "|"
        {"t", "usér한", u"乙中不能包含无法保存的字符：한"},
        {"t", "pw\xEF\xBF\xAE", u"乙中不能包含无法保存的字符：\uFFEE"},  // best fit: a TAB
        {"h\xF0\x9F\x98\x80", "\xE2\x82\xAC", u"甲中不能包含无法保存的字符：\U0001F600"},
        {"t", "\xE2\x82\xAC", u""},  // the euro sign is 0x80 there
        {"서", "한", u"甲中不能包含无法保存的字符：서"},
    };
    for (const Case& c : cases) {
        const auto refused = CheckSavableCharacters({{u"甲", U(c.first)}, {u"乙", U(c.second)}});
        EXPECT_EQ(refused.value_or(u""), c.refused) << c.first << " " << c.second;
    }
}

TEST(SavableCharactersTest, AFieldIsNamedAsItsLabelWithoutAccessKeyOrColon) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"连接名称(&N)：", u"连接名称"},
        {u"QQ 号码(&Q)：", u"QQ 号码"},
        {u"连接URL(&U)", u"连接URL"},
        {u"新的密码(&N)：", u"新的密码"},
        {u"&Name:", u"Name"},
        {u"域", u"域"},
    };
    for (const auto& [caption, name] : cases) {
        EXPECT_EQ(FieldName(caption), name);
    }
}

// The file read ahead at start-up is taken only while it is still the file on disk.
TEST(AccountsReadAheadTest, AFileChangedSinceTheReadAheadIsReadAgain) {
    TempDir dir;
    const std::u16string folder = platform::FromNativePath(dir.path());
    const auto add = [&folder](const std::u16string& title) {
        clsAccounts writer(folder);
        LiveAccounts live(writer);
        ASSERT_TRUE(live.Open(u"", u"").ok);
        ASSERT_TRUE(live.Commit([&](clsAccounts& s) {
                            s.Add(static_cast<std::int16_t>(s.TotalAccounts() + 1), title, u"h",
                                  u"", u"", 1024, 768, 1, u"", 0, u"d", false, 0, 0);
                            return ChangeStatus::kApplied;
                        })
                        .Saved());
    };
    add(u"a");
    {
        AccountsReadAhead ahead(folder);
        clsAccounts store(folder);
        LiveAccounts live(store);
        live.UseReadAhead(ahead);
        ASSERT_TRUE(live.Open().ok);
        EXPECT_EQ(store.TotalAccounts(), 1);
        EXPECT_EQ(store.GetTitleByPosition(1), u"a");
        EXPECT_FALSE(live.ChangedOnDisk());
    }
    AccountsReadAhead ahead(folder);
    add(u"b");  // after, or while, the read ahead
    clsAccounts store(folder);
    LiveAccounts live(store);
    live.UseReadAhead(ahead);
    ASSERT_TRUE(live.Open().ok);
    EXPECT_EQ(store.TotalAccounts(), 2);
    EXPECT_FALSE(live.ChangedOnDisk());
}

}  // namespace
}  // namespace quillona

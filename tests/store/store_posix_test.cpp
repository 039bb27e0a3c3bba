// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux side of the store: the Wine prefix's registry, saves cut short by a file-size limit
// or a full disk, and saves killed halfway.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "crypto/clsAES.h"
#include "platform/files.h"
#include "platform/posix/wine_registry.h"
#include "platform/process.h"
#include "platform/utf.h"
#include "save_loop_stores.h"
#include "store/clsAccounts.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona {
namespace {

using testing::Utf8;

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A prefix as Wine leaves it, with a system.reg written the way Wine writes it.
class WinePrefixTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string longValue(300, 'x');
        const std::string fitting(254, 'y');
        WriteBytes(prefix_.path() / "system.reg",
                   "WINE REGISTRY Version 2\n"
                   ";; All keys relative to \\\\Machine\n"
                   "\n"
                   "#arch=win64\n"
                   "\n"
                   "[Software\\\\Tencent\\\\QQ] 1700000000\n"
                   "#time=1da0000000000000\n"
                   "\"Install\"=\"C:\\\\Program Files\\\\Tencent\\\\QQ\\\\\"\n"
                   "\"Quoted\"=\"say \\\"hi\\\"\\\\\"\n"
                   "\"Dword\"=dword:00000001\n"
                   "\"Expand\"=str(2):\"%ProgramFiles%\\\\QQ\"\n"
                   "\"Chinese\"=\"D:\\\\\\x6e38\\x620f\\\\\"\n"
                   "\"Nul\"=\"abc\\0def\"\n"
                   "\"Long\"=\"" +
                       longValue +
                       "\"\n"
                       "\"Fits\"=\"" +
                       fitting +
                       "\"\n"
                       "@=\"default\"\n"
                       "\n"
                       "[Software\\\\Tencent\\\\QQ\\\\Sub] 1700000000\n"
                       "\"Install\"=\"wrong\"\r\n"
                       "\n"
                       "[Software\\\\Wow6432Node\\\\Tencent\\\\QQGame\\\\SYS] 1700000000\n"
                       "\"HallDirectory\"=\"C:\\\\QQGame\\\\\"\n"
                       "\n"
                       // Wine escapes the brackets of a key; other writers may leave "[" as it is.
                       "[Software\\\\Open\\[\\\\Escaped] 1700000000\n"
                       "\"Install\"=\"escaped\"\n"
                       "[Software\\\\Open[\\\\Plain] 1700000000\n"
                       "\"Install\"=\"plain\"\n");
    }

    std::u16string Read(const char* key, const char* name) const {
        return platform::ReadWineMachineText(prefix_.path(), platform::Utf8ToUtf16(key),
                                             platform::Utf8ToUtf16(name));
    }

    TempDir prefix_;
};

TEST_F(WinePrefixTest, ValuesAsTheRegistryGivesThem) {
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"Software\\TENCENT\\QQ", "Install"}, "C:\\Program Files\\Tencent\\QQ\\"},
        {{"SOFTWARE\\tencent\\qq", "INSTALL"}, "C:\\Program Files\\Tencent\\QQ\\"},
        {{"Software\\TENCENT\\QQ", "Quoted"}, "say \"hi\"\\"},
        {{"Software\\TENCENT\\QQ", "Expand"}, "%ProgramFiles%\\QQ"},
        {{"Software\\TENCENT\\QQ", "Chinese"}, "D:\\游戏\\"},
        {{"Software\\TENCENT\\QQ", "Nul"}, "abc"},
        {{"Software\\TENCENT\\QQ", "Long"}, ""},
        {{"Software\\TENCENT\\QQ", "Fits"}, "yyyyyyyyyy"},  // checked by length below
        {{"Software\\TENCENT\\QQ", ""}, "default"},
        {{"Software\\TENCENT\\QQ", "Dword"}, ""},
        {{"Software\\TENCENT\\QQ", "Missing"}, ""},
        {{"Software\\TENCENT", "Install"}, ""},
        {{"Software\\TENCENT\\QQ\\Sub", "Install"}, "wrong"},
        {{"Software\\TENCENT\\QQGame\\SYS", "HallDirectory"}, "C:\\QQGame\\"},
        {{"Software\\open[\\escaped", "Install"}, "escaped"},
        {{"Software\\Open[\\Plain", "Install"}, "plain"},
    };
    for (const auto& [where, expected] : cases) {
        const std::string got = Utf8(Read(where.first, where.second));
        if (std::string(where.second) == "Fits") {
            EXPECT_EQ(got, std::string(254, 'y'));
        } else {
            EXPECT_EQ(got, expected) << where.first << " " << where.second;
        }
    }
    EXPECT_EQ(platform::ReadWineMachineText(prefix_.path() / "none", u"Software\\TENCENT\\QQ",
                                            u"Install"),
              u"");
    EXPECT_EQ(platform::ReadWineMachineText({}, u"Software\\TENCENT\\QQ", u"Install"), u"");
}

TEST_F(WinePrefixTest, DrivePathsLeadIntoThePrefix) {
    const fs::path& p = prefix_.path();
    const std::string base = p.string();
    fs::create_directories(p / "drive_c");
    EXPECT_EQ(Utf8(platform::WinePathToNative(p, u"C:\\Program Files\\QQ\\")),
              base + "/drive_c/Program Files/QQ/");
    EXPECT_EQ(Utf8(platform::WinePathToNative(p, u"c:")), base + "/drive_c");
    EXPECT_EQ(platform::WinePathToNative(p, u"D:\\x"), u"D:\\x");
    EXPECT_EQ(platform::WinePathToNative(p, u"relative\\qq"), u"relative\\qq");
    fs::create_directories(p / "dosdevices");
    fs::create_directories(p / "d-drive");
    fs::create_directory_symlink("../d-drive", p / "dosdevices" / "d:");
    EXPECT_EQ(Utf8(platform::WinePathToNative(p, u"D:\\游戏\\")), base + "/dosdevices/d:/游戏/");
}

TEST_F(WinePrefixTest, ReadAccountsTakesTheMessengerProgramsFromThePrefix) {
    const fs::path& p = prefix_.path();
    fs::create_directories(p / "drive_c" / "Program Files" / "Tencent" / "QQ");
    fs::create_directories(p / "drive_c" / "QQGame");
    WriteBytes(p / "drive_c" / "Program Files" / "Tencent" / "QQ" / "qq.exe", "MZ");
    WriteBytes(p / "drive_c" / "QQGame" / "QQGame.exe", "MZ");
    const char* saved = std::getenv("WINEPREFIX");
    const std::string old = saved != nullptr ? saved : "";
    ::setenv("WINEPREFIX", p.c_str(), 1);
    TempDir profile;
    clsAccounts store(platform::FromNativePath(profile.path()));
    store.ReadAccounts();
    saved != nullptr ? ::setenv("WINEPREFIX", old.c_str(), 1) : ::unsetenv("WINEPREFIX");
    EXPECT_EQ(Utf8(store.QQPath()), p.string() + "/drive_c/Program Files/Tencent/QQ/qq.exe");
    EXPECT_EQ(store.TMPath(), u"");
    EXPECT_EQ(Utf8(store.QQGamePath()), p.string() + "/drive_c/QQGame/QQGame.exe");
}

// WINEPREFIX set to a folder for as long as the object lives.
class ScopedWinePrefix {
  public:
    explicit ScopedWinePrefix(const fs::path& prefix) {
        const char* old = std::getenv("WINEPREFIX");
        if (old != nullptr) {
            old_ = old;
        }
        ::setenv("WINEPREFIX", prefix.c_str(), 1);
    }
    ~ScopedWinePrefix() {
        old_ ? ::setenv("WINEPREFIX", old_->c_str(), 1) : ::unsetenv("WINEPREFIX");
    }

  private:
    std::optional<std::string> old_;
};

// Records what it is asked to start, and starts nothing.
class RecordedStarts final : public platform::ProcessService {
  public:
    std::optional<std::int64_t> Start(const platform::StartRequest& request) override {
        starts.push_back(request);
        return 1;
    }
    bool OpenWithShell(std::u16string_view) override { return false; }
    std::vector<platform::StartRequest> starts;
};

TEST_F(WinePrefixTest, DrivePathPartsAreFoundWhateverTheirLetterCase) {
    const fs::path& p = prefix_.path();
    const fs::path qq = p / "drive_c" / "Program Files" / "Tencent" / "QQ";
    fs::create_directories(qq);
    fs::create_directories(p / "drive_c" / "Games" / "Twice");
    fs::create_directories(p / "drive_c" / "games");
    fs::create_directories(p / "d-drive" / "QQGame");
    fs::create_directories(p / "dosdevices");
    fs::create_directory_symlink("../d-drive", p / "dosdevices" / "d:");
    WriteBytes(qq / "QQ.exe", "MZ");
    WriteBytes(qq / "TMShell.exe", "MZ");
    WriteBytes(qq / "tmshell.exe", "MZ");
    WriteBytes(p / "d-drive" / "QQGame" / "QQGame.exe", "MZ");
    const std::string c = p.string() + "/drive_c";
    const std::pair<const char*, std::string> cases[] = {
        // Every part in another case, the file among them.
        {"C:\\program files\\TENCENT\\qq\\qq.exe", c + "/Program Files/Tencent/QQ/QQ.exe"},
        {"c:/PROGRAM FILES/tencent/Qq/", c + "/Program Files/Tencent/QQ/"},
        // An entry of the very name wins over one that differs in case.
        {"C:\\Program Files\\Tencent\\QQ\\tmshell.exe",
         c + "/Program Files/Tencent/QQ/tmshell.exe"},
        {"C:\\Program Files\\Tencent\\QQ\\TMShell.exe",
         c + "/Program Files/Tencent/QQ/TMShell.exe"},
        {"C:\\Games\\twice", c + "/Games/Twice"},
        {"C:\\games\\twice", c + "/games/twice"},
        // Two entries that both differ in case only: neither is taken.
        {"C:\\Program Files\\Tencent\\QQ\\TmShell.exe",
         c + "/Program Files/Tencent/QQ/TmShell.exe"},
        {"C:\\GAMES\\Twice", c + "/GAMES/Twice"},
        // A part that is not there, and everything after it, stays as written.
        {"C:\\Program Files\\Nobody\\qq\\qq.exe", c + "/Program Files/Nobody/qq/qq.exe"},
        {"C:\\Program Files\\Tencent\\QQ\\QQ.exe\\qq", c + "/Program Files/Tencent/QQ/QQ.exe/qq"},
        // Through the drive's link in dosdevices.
        {"D:\\qqgame\\qqgame.EXE", p.string() + "/dosdevices/d:/QQGame/QQGame.exe"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(Utf8(platform::WinePathToNative(p, platform::Utf8ToUtf16(path))), expected)
            << path;
    }
}

TEST_F(WinePrefixTest, ReadAccountsFindsAMessengerWhateverTheLetterCaseOfItsPath) {
    const fs::path& p = prefix_.path();
    const fs::path qq = p / "drive_c" / "Program Files" / "Tencent" / "QQ";
    fs::create_directories(qq);
    WriteBytes(qq / "QQ.exe", "MZ");
    WriteBytes(qq / "tmshell.EXE", "MZ");
    WriteBytes(p / "system.reg",
               "WINE REGISTRY Version 2\n"
               "\n"
               "[Software\\\\Tencent\\\\QQ] 1700000000\n"
               "\"Install\"=\"C:\\\\Program Files\\\\tencent\\\\QQ\\\\\"\n");
    TempDir profile;
    clsAccounts store(platform::FromNativePath(profile.path()));
    {
        ScopedWinePrefix scoped(p);
        store.ReadAccounts();
    }
    EXPECT_EQ(Utf8(store.QQPath()), qq.string() + "/QQ.exe");
    EXPECT_EQ(Utf8(store.TMPath()), qq.string() + "/tmshell.EXE");
    EXPECT_EQ(store.QQGamePath(), u"");
}

TEST_F(WinePrefixTest, AWindowsProgramPathOfTheFileStartsTheProgramInThePrefix) {
    const fs::path& p = prefix_.path();
    const fs::path qq = p / "drive_c" / "Program Files" / "Tencent" / "QQ";
    fs::create_directories(qq);
    WriteBytes(qq / "QQ.exe", "MZ");
    TempDir profile;
    clsAccounts store(platform::FromNativePath(profile.path()));
    const std::u16string settings =
        u"[Setting]\r\n"
        u"QQPath=C:\\Program Files\\tencent\\QQ\\qq.exe\r\n"
        u"TMPath=C:\\Program Files\\tencent\\QQ\\TMShell.exe\r\n"
        u"[User]";
    store.ParseAccountsText(settings);
    // The stored password of a messenger account is the digest of the typed one; MD5 of "pw" is
    // 8fe4c11451281c094a6578e6ddbf5eed, whose 16 bytes in Base64 the client gets.
    clsAES aes;
    store.Add(1, u"qq", u"12345", u"",
              aes.EncryptString(u"8fe4c11451281c094a6578e6ddbf5eed", kAccountPasswordKey), 0, 0, 0,
              u"", 0, u"2001/1/1/1:1", false, kTypeQQ, 0);
    RecordedStarts processes;
    bool started = false;
    bool tmStarted = true;
    {
        ScopedWinePrefix scoped(p);
        started = store.RunByPosition(1, kTypeQQ, processes);
        tmStarted = store.RunByPosition(1, kTypeTM, processes);
    }
    EXPECT_TRUE(started);
    EXPECT_FALSE(tmStarted);  // no such file in the prefix
    ASSERT_EQ(processes.starts.size(), 1u);
    const std::vector<std::u16string> argv = {
        u"wine",        platform::FromNativePath(qq / "QQ.exe"), u"/START",
        u"QQUIN:12345", u"PWDHASH:j+TBFFEoHAlKZXjm3b9e7Q==",     u"/STAT:41"};
    EXPECT_EQ(processes.starts[0].argv, argv);
    // The file keeps the path as the user gave it.
    EXPECT_EQ(store.QQPath(), u"C:\\Program Files\\tencent\\QQ\\qq.exe");
    EXPECT_NE(store.AccountsText().find(u"\r\nQQPath=C:\\Program Files\\tencent\\QQ\\qq.exe\r\n"),
              std::u16string::npos);
}

// A file system of 64 KiB, mounted for the test when the machine lets it.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(fs::path where) : where_(std::move(where)) {
        fs::create_directory(where_);
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) {
            ::umount2(where_.c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }

  private:
    fs::path where_;
    bool mounted_ = false;
};

// Writes of more than 64 KiB refused by the kernel with EFBIG, for this process, while the
// object lives: no root needed. SIGXFSZ, which would end the process, is ignored meanwhile.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) {
            return;
        }
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = before_;
        limited.rlim_cur = std::min(bytes, before_.rlim_max);
        ok_ = previous_ != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (ok_) {
            ::setrlimit(RLIMIT_FSIZE, &before_);
        }
        if (previous_ != SIG_ERR) {
            std::signal(SIGXFSZ, previous_);
        }
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

  private:
    struct rlimit before_ {};
    void (*previous_)(int) = SIG_ERR;
    bool ok_ = false;
};

// Saves a small store in `folder`, then a large one (more than 64 KiB) over it with `save`,
// where writes stop at 64 KiB: the save fails with the machine's `reason` in its message, and
// leaves the old file whole and no temporary file beside it.
void ExpectASaveCutShortLeavesTheOldFile(const fs::path& folder, const std::string& reason,
                                         const std::function<SaveResult(clsAccounts&)>& save) {
    const std::u16string profile = platform::FromNativePath(folder);
    clsAccounts small(profile);
    testing::FillSaveLoopStore(small, testing::kSmallStoreAccounts);
    ASSERT_TRUE(small.SaveAccounts().ok);
    const std::string before = ReadBytes(folder / "Accounts.dat");

    clsAccounts large(profile);
    testing::FillSaveLoopStore(large, testing::kLargeStoreAccounts);
    ASSERT_GT(large.AccountsBytes().size(), 64u * 1024u);
    const SaveResult result = save(large);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Message().rfind(u"无法保存账号文件：", 0), 0u);
    EXPECT_NE(Utf8(result.Message()).find(reason), std::string::npos) << Utf8(result.Message());
    EXPECT_EQ(ReadBytes(folder / "Accounts.dat"), before);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

// The limit holds for the save alone, so that nothing else this process writes meets it.
TEST(SaveFailureTest, AFileSizeLimitLeavesTheOldFile) {
    TempDir dir;
    bool limited = false;
    ExpectASaveCutShortLeavesTheOldFile(dir.path(), "File too large", [&](clsAccounts& large) {
        const FileSizeLimit limit(64 * 1024);
        limited = limit.ok();
        return large.SaveAccounts();
    });
    EXPECT_TRUE(limited) << "the file-size limit could not be set";
}

TEST(SaveFailureTest, AFullDiskLeavesTheOldFile) {
    TempDir dir;
    SmallFileSystem disk(dir.path() / "small");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (the file-size limit test runs for anyone)";
    }
    ExpectASaveCutShortLeavesTheOldFile(dir.path() / "small", "No space left",
                                        [](clsAccounts& large) { return large.SaveAccounts(); });
}

// The changes of names in a folder, as the kernel reports them, in their order.
class FolderWatch {
  public:
    explicit FolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ok_ = fd_ >= 0 &&
              ::inotify_add_watch(fd_, folder.c_str(),
                                  IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) >= 0;
    }
    ~FolderWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    bool ok() const { return ok_; }

    // The events so far: what happened, and to which name.
    std::vector<std::pair<std::string, std::string>> Events() {
        std::vector<std::pair<std::string, std::string>> events;
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t n = 0;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                const char* what = (e->mask & IN_CREATE)       ? "create"
                                   : (e->mask & IN_DELETE)     ? "delete"
                                   : (e->mask & IN_MOVED_FROM) ? "moved from"
                                   : (e->mask & IN_MOVED_TO)   ? "moved to"
                                                               : "other";
                events.emplace_back(what, e->len > 0 ? e->name : "");
                p += sizeof(inotify_event) + e->len;
            }
        }
        return events;
    }

  private:
    int fd_;
    bool ok_ = false;
};

// A save never takes the name Accounts.dat away, not even for a moment: the backup is made
// beside the file, and the new file is renamed over it. The folder's events show each step in
// order, so a save that moved the file aside first is seen every time, however short the gap.
TEST(SaveReplacementTest, TheAccountsFileNeverLeavesItsName) {
    TempDir dir;
    const std::u16string profile = platform::FromNativePath(dir.path());
    clsAccounts small(profile);
    clsAccounts large(profile);
    testing::FillSaveLoopStore(small, testing::kSmallStoreAccounts);
    testing::FillSaveLoopStore(large, testing::kLargeStoreAccounts);
    const fs::path file = dir.path() / "Accounts.dat";
    ASSERT_TRUE(small.SaveAccounts().ok);
    const std::string smallFile = ReadBytes(file);

    FolderWatch watch(dir.path());
    ASSERT_TRUE(watch.ok()) << std::strerror(errno);
    ASSERT_TRUE(large.SaveAccounts().ok);  // a backup made for the first time
    const std::string largeFile = ReadBytes(file);
    ASSERT_NE(largeFile, smallFile);
    ASSERT_TRUE(small.SaveAccounts().ok);  // and replaced
    int replaced = 0;
    for (const auto& [what, name] : watch.Events()) {
        if (name == "Accounts.dat") {
            EXPECT_EQ(what, "moved to") << "the accounts file was " << what;
            ++replaced;
        }
    }
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(ReadBytes(file), smallFile);
    EXPECT_EQ(ReadBytes(dir.path() / "Accounts.dat.bak"), largeFile);
}

TEST(SaveCrashTest, AKilledSaveNeverLosesTheAccounts) {
    TempDir dir;
    const std::u16string profile = platform::FromNativePath(dir.path());
    clsAccounts small(profile);
    clsAccounts large(profile);
    testing::FillSaveLoopStore(small, testing::kSmallStoreAccounts);
    testing::FillSaveLoopStore(large, testing::kLargeStoreAccounts);
    const std::string smallBytes = small.AccountsBytes();
    const std::string largeBytes = large.AccountsBytes();
    // One round of the helper's loop (a large save, then a small one) takes about this long;
    // the kills are spread over a few rounds, whatever the speed of this build.
    const auto roundStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(large.SaveAccounts().ok);
    ASSERT_TRUE(small.SaveAccounts().ok);
    const auto roundMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - roundStart)
                                 .count();
    const auto window = static_cast<unsigned>(std::max<long long>(3 * roundMicros, 1000));

    std::mt19937 random(1357);
    int sawSmall = 0;
    int sawLarge = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 300; ++round) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(25)) {
            break;
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::close(ready[0]);
            ::close(ready[1]);
            ::execl(QUILLONA_SAVE_LOOP_HELPER, "save_loop_helper", dir.path().c_str(), nullptr);
            ::_exit(127);
        }
        // The kill falls at a random moment after the helper has started saving, however
        // slowly it starts (a sanitizer build takes long to load).
        ::close(ready[1]);
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(random() % window));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper stopped by itself: " << status;

        const std::string bytes = ReadBytes(dir.path() / "Accounts.dat");
        ASSERT_TRUE(bytes == smallBytes || bytes == largeBytes) << "round " << round;
        // The backup, where there is one at this moment, is a whole earlier file.
        if (fs::exists(dir.path() / "Accounts.dat.bak")) {
            const std::string backup = ReadBytes(dir.path() / "Accounts.dat.bak");
            ASSERT_TRUE(backup == smallBytes || backup == largeBytes) << "round " << round;
        }
        ++(bytes == smallBytes ? sawSmall : sawLarge);
        clsAccounts back(profile);
        back.ReadAccounts(u"", u"");
        ASSERT_EQ(back.TotalAccounts(), bytes == smallBytes ? testing::kSmallStoreAccounts
                                                            : testing::kLargeStoreAccounts);
    }
    // Both files came to stand, so the kills fell while saves were running.
    EXPECT_GT(sawSmall, 0);
    EXPECT_GT(sawLarge, 0);
}

}  // namespace
}  // namespace quillona

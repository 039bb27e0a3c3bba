// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux side of the store's safety: a FIFO or a file without read permission in the place
// of Accounts.dat, and the permissions of the files a save writes.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "store/LiveAccounts.h"
#include "store/clsAccounts.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteBytes;

unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// What ReadAccounts makes of the profile, as a user who is not root (root reads any file):
// 0 when refused with the read message and nothing loaded, 1 when it read the file, 2 else.
int ReadAsOrdinaryUser(const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        clsAccounts store(platform::FromNativePath(folder));
        const ReadResult read = store.ReadAccounts(u"", u"");
        if (read.ok) {
            ::_exit(1);
        }
        const bool refused =
            read.Message().rfind(kUnreadableFileMessage, 0) == 0 && store.TotalAccounts() == 0;
        ::_exit(refused ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UnreadableAccountsPosixTest, NoPermissionAndAFifoAreRefusedNotTakenAsEmpty) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);  // the ordinary user may look inside
    const fs::path file = dir.path() / "Accounts.dat";
    {
        clsAccounts store(platform::FromNativePath(dir.path()));
        store.Add(1, u"srv", u"10.0.0.1", u"u", u"", 1024, 768, 1, u"", 0, u"d", false, 0, 0);
        ASSERT_TRUE(store.SaveAccounts().ok);
    }
    fs::permissions(file, fs::perms::none);
    EXPECT_EQ(ReadAsOrdinaryUser(dir.path()), 0);

    // Readable again, the same user reads it: the refusal was the permission's.
    fs::permissions(file, fs::perms::owner_read | fs::perms::others_read);
    EXPECT_EQ(ReadAsOrdinaryUser(dir.path()), 1);

    // A FIFO: refused at once rather than waiting for a writer that never comes.
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    clsAccounts store(platform::FromNativePath(dir.path()));
    const ReadResult read = store.ReadAccounts(u"", u"");
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.Message().find(platform::kNotRegularFile), std::u16string::npos)
        << testing::Utf8(read.Message());
}

TEST(FileModesTest, NewFilesAreTheOwnersAndReplacedOnesKeepTheirMode) {
    TempDir dir;
    const mode_t oldMask = ::umask(022);  // an ordinary umask: without care, files are 0644
    clsAccounts store(platform::FromNativePath(dir.path()));
    store.Add(1, u"srv", u"10.0.0.1", u"u", u"", 1024, 768, 1, u"", 0, u"d", false, 0, 0);
    ASSERT_TRUE(store.SaveAccounts().ok);
    EXPECT_EQ(Mode(dir.path() / "Accounts.dat"), 0600u);

    ASSERT_TRUE(store.SaveAccounts().ok);
    EXPECT_EQ(Mode(dir.path() / "Accounts.dat"), 0600u);
    EXPECT_EQ(Mode(dir.path() / "Accounts.dat.bak"), 0600u);

    // A mode the user chose stays through a save.
    ::chmod((dir.path() / "Accounts.dat").c_str(), 0640);
    ASSERT_TRUE(store.SaveAccounts().ok);
    EXPECT_EQ(Mode(dir.path() / "Accounts.dat"), 0640u);
    ::umask(oldMask);
}

// A store attached to the folder's file, read.
struct Writer {
    explicit Writer(const fs::path& folder) : store(platform::FromNativePath(folder)), live(store) {
        EXPECT_TRUE(live.Open(u"", u"").ok);
    }
    CommitResult Add(const std::u16string& title) {
        return live.Commit([&](clsAccounts& s) {
            s.Add(static_cast<std::int16_t>(s.TotalAccounts() + 1), title, u"h", u"", u"", 1024,
                  768, 1, u"", 0, u"d", false, 0, 0);
            return ChangeStatus::kApplied;
        });
    }
    clsAccounts store;
    LiveAccounts live;
};

std::u16string TitlesOnDisk(const fs::path& folder) {
    clsAccounts disk(platform::FromNativePath(folder));
    EXPECT_TRUE(disk.ReadAccounts(u"", u"").ok);
    std::u16string titles;
    for (std::int16_t p = 1; p <= disk.TotalAccounts(); ++p) {
        titles += (p > 1 ? u" " : u"") + disk.GetTitleByPosition(p);
    }
    return titles;
}

TEST(LiveAccountsPosixTest, ALockFileDeletedUnderAWriterLosesNoChange) {
    TempDir dir;
    Writer first(dir.path());
    Writer second(dir.path());
    ASSERT_TRUE(first.Add(u"a").Saved());
    // While the first writer holds the lock, the lock file is deleted and the second writer
    // gets in and saves; the first one's save must then not write over it.
    bool interfered = false;
    const CommitResult result = first.live.Commit([&](clsAccounts& s) {
        if (!interfered) {
            interfered = true;
            fs::remove(dir.path() / "Accounts.dat.lock");
            EXPECT_TRUE(second.Add(u"b").Saved());
        }
        s.Add(static_cast<std::int16_t>(s.TotalAccounts() + 1), u"c", u"h", u"", u"", 1024, 768, 1,
              u"", 0, u"d", false, 0, 0);
        return ChangeStatus::kApplied;
    });
    EXPECT_TRUE(result.Saved());
    EXPECT_TRUE(result.reloaded);
    EXPECT_EQ(TitlesOnDisk(dir.path()), u"a b c");
    EXPECT_EQ(first.store.TotalAccounts(), 3);
}

TEST(LiveAccountsPosixTest, ALinkInTheFilesPlaceStaysALink) {
    TempDir dir;
    const fs::path profiles = dir.path() / "Profiles";
    const fs::path synced = dir.path() / "synced";
    fs::create_directories(profiles);
    fs::create_directories(synced);
    fs::create_symlink(synced / "Accounts.dat", profiles / "Accounts.dat");
    Writer writer(profiles);
    ASSERT_TRUE(writer.Add(u"a").Saved());
    ASSERT_TRUE(writer.Add(u"b").Saved());
    EXPECT_TRUE(fs::is_symlink(profiles / "Accounts.dat"));
    EXPECT_EQ(TitlesOnDisk(synced), u"a b") << "the target took the saves";
    EXPECT_FALSE(writer.live.ChangedOnDisk());
}

TEST(LiveAccountsPosixTest, AFileOfAnotherOwnerKeepsItsOwnerThroughASave) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root saves a file another user owns";
    }
    TempDir dir;
    ASSERT_TRUE(Writer(dir.path()).Add(u"a").Saved());
    const fs::path file = dir.path() / "Accounts.dat";
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(Writer(dir.path()).Add(u"b").Saved());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(TitlesOnDisk(dir.path()), u"a b");
}

TEST(LiveAccountsPosixTest, AFolderThatCannotBeWrittenOpensReadOnlyAndRefusesChanges) {
    TempDir dir;
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    ASSERT_TRUE(Writer(dir.path()).Add(u"a").Saved());
    fs::permissions(dir.path() / "Accounts.dat",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const std::string before = testing::ReadBytes(dir.path() / "Accounts.dat");
    // The user's own data folder, where the connection files go instead.
    TempDir home;
    ::chown(home.path().c_str(), 65534, 65534);
    const fs::path connections = home.path() / "quillona" / "Connections";
    // As an ordinary user: the folder and the file are readable, not writable.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        Writer reader(dir.path());
        if (reader.store.ConnectionFolder() != platform::FromNativePath(connections) ||
            ::access(connections.c_str(), W_OK) != 0) {
            ::_exit(2);
        }
        const CommitResult refused = reader.Add(u"b");
        const bool ok =
            reader.live.ReadOnly() && reader.store.TotalAccounts() == 1 &&
            refused.status == CommitStatus::kReadOnly &&
            refused.Message() == u"账号文件是只读的，无法保存更改：" +
                                     platform::FromNativePath(dir.path() / "Accounts.dat");
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testing::ReadBytes(dir.path() / "Accounts.dat"), before);

    // A file that cannot be written in a folder that can: read-only, the connection files
    // staying in the folder.
    fs::permissions(dir.path(), fs::perms::all);
    const pid_t second = ::fork();
    if (second == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        Writer reader(dir.path());
        const bool ok = reader.live.ReadOnly() &&
                        reader.store.ConnectionFolder() == reader.store.ProfileFolder() &&
                        reader.Add(u"b").status == CommitStatus::kReadOnly;
        ::_exit(ok ? 0 : 1);
    }
    ::waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testing::ReadBytes(dir.path() / "Accounts.dat"), before);
}

}  // namespace
}  // namespace quillona

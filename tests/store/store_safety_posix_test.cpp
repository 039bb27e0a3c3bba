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
            read.error.rfind(kUnreadableFileMessage, 0) == 0 && store.TotalAccounts() == 0;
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
    EXPECT_NE(read.error.find(platform::kNotRegularFile), std::u16string::npos)
        << testing::Utf8(read.error);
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

}  // namespace
}  // namespace quillona

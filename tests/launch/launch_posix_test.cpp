// SPDX-License-Identifier: GPL-3.0-or-later
// Starting accounts on Linux with the real process service and stand-in programs: small shell
// scripts named xfreerdp, wine and xdg-open, first on PATH, that record their arguments,
// standard input and environment into files.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/basMainService.h"
#include "launch/Launcher.h"
#include "launch/SafeTitle.h"
#include "launch/basConnection.h"
#include "launch/clsCryptData.h"
#include "launch/launch_support.h"
#include "platform/ansi.h"
#include "platform/utf.h"
#include "store/LiveAccounts.h"
#include "support/host.h"
#include "support/text.h"

namespace quillona {
namespace {

using testing::Utf8;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::AccountSpec;
using testing::AddAccount;
using testing::ReadBytes;
using testing::SplitCrLf;
using testing::WriteBytes;

// Each run writes name.pid.args (NUL-separated), .stdin and .env under the log folder; xfreerdp
// also copies the file named by its first argument. cat waits until the caller closes standard
// input, and .done comes last, so its presence means every record is complete.
constexpr char kStandIn[] = R"sh(#!/bin/sh
n="@LOG@/$(basename "$0").$$"
printf '%s\0' "$@" > "$n.args"
cat > "$n.stdin"
env > "$n.env"
if [ "$(basename "$0")" = xfreerdp ]; then cat "$1" > "$n.file" 2>/dev/null; fi
: > "$n.done"
)sh";

// The last-login date a fresh test account holds; refused or failed starts must leave it
// unchanged.
constexpr char16_t kOldDate[] = u"2001/1/1/1:1";

// The NUL-separated list a stand-in recorded.
std::string ArgList(const std::vector<std::u16string>& args) {
    // Matches the script's printf '%s\0': every argument, the last included, is followed by a NUL.
    std::string list;
    for (const auto& a : args) {
        list += Utf8(a);
        list += '\0';
    }
    return list;
}

// Polls every 10 ms until done() holds or the limit (5 s by default) passes; done() is checked
// before the deadline each round.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class LaunchPosixTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(bin_);
        fs::create_directories(log_);
        std::string script = kStandIn;
        // 5 is the length of "@LOG@", the one placeholder in the script.
        script.replace(script.find("@LOG@"), 5, log_.native());
        for (const char* name : {"xfreerdp", "wine", "xdg-open"}) {
            MakeScript(bin_ / name, script);
        }
        MakeScript(p_.dir.path() / "tm-client", script);
        const char* path = std::getenv("PATH");
        oldPath_ = path != nullptr ? path : "";
        ::setenv("PATH", (bin_.native() + ":" + oldPath_).c_str(), 1);

        host_.binding = p_.binding;
        host_.restoreMainWindow = [this] { events_.push_back("restore"); };
        host_.minimizeMainWindow = [this] { events_.push_back("minimize"); };
        host_.endProgram = [this] {
            events_.push_back("end");
            savedBeforeEnd_ = fs::exists(p_.profiles / "Accounts.dat");
        };
    }

    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        // A stand-in that never finished is stopped by its pid.
        for (const auto& pid : processes_.pids) {
            // Marker falls back to log_/none, which never exists, so any started pid without a
            // done marker is killed.
            if (pid && !fs::exists(Marker(*pid))) {
                ::kill(static_cast<pid_t>(*pid), SIGKILL);
            }
        }
    }

    static void MakeScript(const fs::path& path, const std::string& text) {
        WriteBytes(path, text);
        fs::permissions(path, fs::perms::owner_all);
    }

    // The done marker of the stand-in that runs as the process.
    fs::path Marker(std::int64_t pid) const {
        for (const char* name : {"xfreerdp", "wine", "tm-client", "xdg-open"}) {
            const fs::path m = log_ / (std::string(name) + "." + std::to_string(pid) + ".done");
            if (fs::exists(m)) {
                return m;
            }
        }
        return log_ / "none";
    }

    // The record of the run of `name` with the process id; waits for it to finish.
    std::string Recorded(const char* name, std::int64_t pid, const char* what) {
        // Records are keyed by name and pid; the wait on .done ensures the file read after it is
        // complete.
        const fs::path base = log_ / (std::string(name) + "." + std::to_string(pid));
        EXPECT_TRUE(WaitFor([&] { return fs::exists(base.native() + ".done"); }))
            << name << " did not run";
        return ReadBytes(base.native() + "." + what);
    }

    // The records of one run of `name` whose pid is not known (xdg-open).
    std::string RecordedOnly(const char* name, const char* what) {
        fs::path done;
        // Takes the first done marker whose name starts with name and a dot; tests clear the log
        // before each run so that only one such marker exists.
        EXPECT_TRUE(WaitFor([&] {
            for (const auto& e : fs::directory_iterator(log_)) {
                const std::string file = e.path().filename().native();
                if (file.rfind(std::string(name) + ".", 0) == 0 &&
                    e.path().extension() == ".done") {
                    done = e.path();
                    return true;
                }
            }
            return false;
        })) << name
            << " did not run";
        fs::path record = done;
        // replace_extension swaps ".done" for the record kind and adds the dot itself.
        return ReadBytes(record.replace_extension(what));
    }

    void ClearLog() {
        fs::remove_all(log_);
        fs::create_directories(log_);
    }

    std::u16string Path(const fs::path& p) const { return platform::FromNativePath(p); }

    testing::Profile p_;
    fs::path bin_ = p_.dir.path() / "bin";
    fs::path log_ = p_.dir.path() / "log";
    std::string oldPath_;
    testing::RecordingPrompt prompt_;
    testing::RecordingProcesses processes_;
    testing::TimedWork later_;
    testing::FixedClock clock_;
    // host_ is built from members declared above it, which members are initialised first because
    // of declaration order.
    LaunchHost host_{p_.accounts, prompt_, later_, processes_, clock_};
    std::vector<std::string> events_;
    bool savedBeforeEnd_ = false;
};

// The account type is left at its default, which these tests start with xfreerdp.
AccountSpec Rdp(std::u16string title, std::u16string password, std::u16string domain) {
    AccountSpec a;
    a.title = std::move(title);
    a.address = u"10.1.2.3";
    a.user = u"admin";
    a.password = std::move(password);
    a.domain = std::move(domain);
    return a;
}

AccountSpec Web(std::u16string address) {
    AccountSpec a;
    a.title = u"site";
    a.address = std::move(address);
    a.types = kTypeWeb;
    return a;
}

TEST_F(LaunchPosixTest, RemoteDesktopGetsThePasswordOnStandardInputOnly) {
    const std::u16string password = u"Pa ss中$1";
    const auto position = AddAccount(p_.accounts, Rdp(u"srv", password, u"CORP"));
    const fs::path file = p_.profiles / "srv.rdp";

    // ConnectSelected returns true once the client is started; watching the client is left to
    // scheduled work.
    ASSERT_TRUE(ConnectSelected(host_, position));
    // The file waits for the client, which is watched without holding up the caller.
    ASSERT_EQ(later_.delays, std::vector<std::chrono::milliseconds>{kWatchStep});
    EXPECT_TRUE(fs::exists(file));

    ASSERT_EQ(processes_.starts.size(), 1u);
    const platform::StartRequest& r = processes_.starts[0];
    // The password never appears in argv: the client is told to read it from standard input, and
    // /d: carries the domain.
    const std::vector<std::u16string> argv = {u"xfreerdp", Path(file), u"/from-stdin:force",
                                              u"/d:CORP"};
    EXPECT_EQ(r.argv, argv);
    EXPECT_EQ(r.window, platform::WindowState::kNormal);
    EXPECT_TRUE(r.discardOutput);
    EXPECT_TRUE(r.watch && r.keepErrorLine);
    ASSERT_TRUE(processes_.pids[0].has_value());
    const std::int64_t pid = *processes_.pids[0];

    // The script records its arguments without argv[0], hence the list from the second element.
    EXPECT_EQ(Recorded("xfreerdp", pid, "args"), ArgList({argv.begin() + 1, argv.end()}));
    // The password arrives on standard input, followed by one newline.
    EXPECT_EQ(Recorded("xfreerdp", pid, "stdin"), Utf8(password) + "\n");
    // Checks the ASCII start of the password, so a copy in the environment would show regardless
    // of encoding.
    EXPECT_EQ(Recorded("xfreerdp", pid, "env").find(Utf8(u"Pa ss")), std::string::npos);
    // The client read the whole file before it was emptied. The password is in it only as the
    // protected blob, never as text.
    const std::string read = Recorded("xfreerdp", pid, "file");
    const auto seen = SplitCrLf(read);
    ASSERT_EQ(seen.size(), 28u);
    EXPECT_EQ(seen[5], "full address:s:10.1.2.3");
    // Neither the UTF-8 nor the ANSI form of the password appears anywhere in the file the client
    // read.
    for (const std::string& form : {Utf8(password), platform::ToAnsi(password)}) {
        EXPECT_EQ(read.find(form), std::string::npos) << form;
    }
    const std::string blobLine = "password 51:b:";
    ASSERT_EQ(seen[20].rfind(blobLine, 0), 0u) << seen[20];
    const std::string blob = seen[20].substr(blobLine.size());
    EXPECT_EQ(blob.find_first_not_of("0123456789ABCDEF"), std::string::npos) << blob;
    EXPECT_EQ(clsCryptData(p_.binding).DecryptString(platform::FromAnsi(blob)), password);

    // IsSaveRdpFile off: the file stays, emptied.
    EXPECT_GT(fs::file_size(file), 0u);
    // Running the watch work empties the file and stamps the login date with the fixed clock; the
    // only window event is the restore, and no Accounts.dat is written here.
    later_.RunAll();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_NE(p_.accounts.GetLastLoginDateByPosition(position), kOldDate);
    EXPECT_EQ(p_.accounts.GetLastLoginDateByPosition(position), testing::kFixedStamp);
    EXPECT_EQ(events_, std::vector<std::string>{"restore"});
    EXPECT_TRUE(prompt_.shown.empty());
    EXPECT_FALSE(fs::exists(p_.profiles / "Accounts.dat"));
}

// A profile that can be read but takes no files still connects: the connection file goes to
// the user's own data folder. As an ordinary user, since root writes anywhere.
TEST_F(LaunchPosixTest, AReadOnlyProfileWritesItsConnectionFileIntoTheUsersDataFolder) {
    const auto position = AddAccount(p_.accounts, Rdp(u"srv", u"pw", u""));
    // The temp root is opened to everyone, so the dropped user can reach the identity file;
    // Profiles keeps write access for its owner only.
    fs::permissions(p_.dir.path(), fs::perms::all);
    fs::permissions(p_.profiles,
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(p_.binding.identityFile, fs::perms::owner_read | fs::perms::others_read);
    const fs::path home = p_.dir.path() / "home";
    fs::create_directories(home);
    // 65534 is the user and group the child switches to when it runs as root; the home folder is
    // given to it so it can write there.
    ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // As root the child drops its groups, then gid, then uid; if any of these fails it exits
        // with 3, which fails the check below.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        // With Profiles not writable, the file goes under XDG_DATA_HOME in quillona/Connections,
        // named from the title.
        const basConnection::RdpFileWrite written =
            basConnection::WriteRdpFile(p_.accounts, position, p_.binding);
        const bool there = fs::path(platform::ToNativePath(written.path)) ==
                               home / "quillona" / "Connections" / "srv.rdp" &&
                           fs::exists(home / "quillona" / "Connections" / "srv.rdp");
        ::_exit(there ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::is_empty(p_.profiles));
}

// With IsSaveRdpFile on, the watch deletes the file instead of emptying it, and an empty domain
// adds no /d: switch.
TEST_F(LaunchPosixTest, SavedConnectionFileIsDeletedAndNoDomainGivesNoSwitch) {
    p_.accounts.Settings().IsSaveRdpFile = true;
    const auto position = AddAccount(p_.accounts, Rdp(u"srv", u"pw", u""));
    ASSERT_TRUE(ConnectSelected(host_, position));
    ASSERT_EQ(processes_.starts.size(), 1u);
    const std::vector<std::u16string> argv = {u"xfreerdp", Path(p_.profiles / "srv.rdp"),
                                              u"/from-stdin:force"};
    EXPECT_EQ(processes_.starts[0].argv, argv);
    EXPECT_EQ(Recorded("xfreerdp", *processes_.pids[0], "stdin"), "pw\n");
    later_.RunAll();
    EXPECT_FALSE(fs::exists(p_.profiles / "srv.rdp"));
}

TEST_F(LaunchPosixTest, CloseAfterRunSavesTheNewDateThenEnds) {
    p_.accounts.Settings().IsCloseAfterRun = true;
    const auto position = AddAccount(p_.accounts, Web(u"example.com"));
    // LiveAccounts keeps the store in step with its file, which here is what makes Accounts.dat
    // exist on disk before end runs.
    LiveAccounts live(p_.accounts);  // the program's store, kept in step with its file
    ASSERT_TRUE(ConnectSelected(host_, position));
    EXPECT_EQ(events_, (std::vector<std::string>{"restore", "minimize", "end"}));
    EXPECT_TRUE(savedBeforeEnd_);
    EXPECT_EQ(RecordedOnly("xdg-open", "args"), ArgList({u"http://example.com"}));

    // A separate store read from disk proves the new date was saved, not only held in memory.
    clsAccounts reread(platform::FromNativePath(p_.profiles));
    reread.ReadAccounts(u"", u"");
    EXPECT_EQ(reread.GetLastLoginDateByPosition(position), testing::kFixedStamp);
}

TEST_F(LaunchPosixTest, CloseAfterRunDoesNotEndWhenTheSaveFails) {
    p_.accounts.Settings().IsCloseAfterRun = true;
    const auto position = AddAccount(p_.accounts, Web(u"example.com"));
    LiveAccounts live(p_.accounts);
    // With the folder gone the save fails: an error prompt is shown, end is never called, the
    // failure waits in PendingFailure, and the folder is not made again.
    fs::remove_all(p_.profiles);  // the folder went away while the program ran
    ASSERT_TRUE(ConnectSelected(host_, position)) << "the account was started";
    EXPECT_EQ(events_, (std::vector<std::string>{"restore", "minimize"})) << "not ended";
    ASSERT_EQ(prompt_.shown.size(), 1u);
    EXPECT_EQ(prompt_.shown[0].text.rfind(u"保存账号文件失败：", 0), 0u);
    EXPECT_EQ(prompt_.shown[0].icon, PromptIcon::kError);
    EXPECT_EQ(live.PendingFailure().empty(), false) << "the close sequence asks about it";
    EXPECT_FALSE(fs::exists(p_.profiles)) << "a folder that went is not made again";
}

TEST_F(LaunchPosixTest, AClientThatDoesNotStartIsReportedAndChangesNothing) {
    fs::remove(bin_ / "xfreerdp");
    ::setenv("PATH", bin_.c_str(), 1);  // no FreeRDP anywhere on it
    // Both settings of IsSaveRdpFile: the start fails with an error prompt, the date stays old, no
    // watch is scheduled, and the file is deleted or emptied at once.
    for (const bool save : {false, true}) {
        prompt_.shown.clear();
        p_.accounts.Settings().IsSaveRdpFile = save;
        const auto position = AddAccount(p_.accounts, Rdp(u"srv", u"pw", u""));
        EXPECT_FALSE(ConnectSelected(host_, position));
        ASSERT_EQ(prompt_.shown.size(), 1u);
        EXPECT_EQ(prompt_.shown[0].text, u"无法启动程序：xfreerdp");
        EXPECT_EQ(prompt_.shown[0].icon, PromptIcon::kError);
        EXPECT_EQ(p_.accounts.GetLastLoginDateByPosition(position), kOldDate);
        EXPECT_TRUE(later_.pending.empty());
        // The blob goes at once: deleted, or emptied when the file is kept.
        const fs::path file = p_.profiles / "srv.rdp";
        if (save) {
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(fs::file_size(file), 0u);
        }
    }
    EXPECT_TRUE(events_.empty());
}

// A client that ends is looked at once: a failure is told with its last error line, which
// never shows the password even though this client repeats everything it was given (its
// arguments, its connection file and its standard input) on its standard error. Its file goes
// as it ends.
TEST_F(LaunchPosixTest, AClientThatFailsIsToldWithItsLastErrorLine) {
    const std::u16string password = u"Pa ss中$1";
    const std::string echoAll = R"sh(#!/bin/sh
printf '%s\n' "$@" >&2
cat "$1" >&2
pw=$(cat)
printf '%s\n' "$pw" >&2
)sh";
    struct Case {
        const char* name;
        std::string tail;
        std::optional<std::u16string> told;
    };
    // told is what the prompt must say, or nullopt for no prompt. The cases show that blank
    // trailing lines are skipped, every copy of the password becomes eight asterisks, a client
    // killed by a signal is still reported, and exit 0 is silent even after an ERROR line.
    const Case cases[] = {
        {"fails", "echo 'ERROR: logon failed' >&2\nexit 131",
         u"远程桌面连接失败：ERROR: logon failed"},
        {"blank lines after the error", "echo 'ERROR: x' >&2\nprintf '  \\n\\n' >&2\nexit 5",
         u"远程桌面连接失败：ERROR: x"},
        {"repeats the password last", "echo \"bad: $pw, $pw\" >&2\nexit 2",
         u"远程桌面连接失败：bad: ********, ********"},
        {"killed", "echo 'ERROR: gone' >&2\nkill -9 $$", u"远程桌面连接失败：ERROR: gone"},
        {"succeeds", "echo 'ERROR: not an error' >&2\nexit 0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The done marker is written before the case's tail, so TearDown does not kill runs that
        // have ended.
        const std::string done = ": > \"" + log_.native() + "/xfreerdp.$$.done\"\n";
        MakeScript(bin_ / "xfreerdp", echoAll + done + c.tail + "\n");
        prompt_.shown.clear();
        const auto position = AddAccount(p_.accounts, Rdp(u"srv", password, u""));
        ASSERT_TRUE(ConnectSelected(host_, position));
        later_.RunAll();
        if (c.told) {
            ASSERT_EQ(prompt_.shown.size(), 1u);
            EXPECT_EQ(prompt_.shown[0].text, *c.told);
            EXPECT_EQ(prompt_.shown[0].icon, PromptIcon::kError);
            EXPECT_EQ(prompt_.shown[0].text.find(password), std::u16string::npos);
        } else {
            EXPECT_TRUE(prompt_.shown.empty());
        }
        EXPECT_EQ(fs::file_size(p_.profiles / "srv.rdp"), 0u);
        ASSERT_TRUE(processes_.pids.back().has_value());
        // Once the watch sees the client end, the process service is told to release that pid.
        EXPECT_EQ(processes_.released.back(), *processes_.pids.back()) << "forgotten once ended";
    }
}

// The connection file waits for a client that starts reading late, and goes as soon as the
// client ends. A program that ends meanwhile still takes the file along after a second.
TEST_F(LaunchPosixTest, TheConnectionFileWaitsForAClientThatReadsLate) {
    // The client drains standard input, sleeps 3 s, then copies the connection file to read.PID.
    MakeScript(bin_ / "xfreerdp", "#!/bin/sh\ncat >/dev/null\nsleep 3\ncat \"$1\" > \"" +
                                      log_.native() + "/read.$$\"\n: > \"" + log_.native() +
                                      "/xfreerdp.$$.done\"\n");
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "the program ends" : "the program stays");
        // later_.ending makes the scheduled work behave as if the program were ending while the
        // client still runs.
        later_.ending = ending;
        const auto position = AddAccount(p_.accounts, Rdp(u"srv", u"pw", u""));
        ASSERT_TRUE(ConnectSelected(host_, position));
        // Without ending, the file is empty once RunAll returns, yet the client later read all 28
        // pieces, so RunAll waited for the client to end. With ending, the file was emptied before
        // the 3 s sleep was over.
        later_.RunAll();
        EXPECT_EQ(fs::file_size(p_.profiles / "srv.rdp"), 0u);
        const fs::path read = log_ / ("read." + std::to_string(*processes_.pids.back()));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(read); }));
        if (ending) {
            EXPECT_EQ(fs::file_size(read), 0u) << "emptied before the late reader came";
        } else {
            EXPECT_EQ(SplitCrLf(ReadBytes(read)).size(), 28u) << "read whole";
        }
    }
    EXPECT_TRUE(prompt_.shown.empty());
}

TEST_F(LaunchPosixTest, WebAddressesOpenWithTheDesktopHandler) {
    struct Case {
        const char16_t* address;
        const char16_t* opened;
    } cases[] = {
        {u"example.com", u"http://example.com"},
        {u"https://example.com/a", u"https://example.com/a"},
        {u"ftp://files", u"ftp://files"},
        {u"abcde://x", u"abcde://x"},               // "://" within the first 8 characters
        {u"abcdef://x", u"http://abcdef://x"},      // one character too late
        {u"abcdefgh://x", u"http://abcdefgh://x"},  // "://" only after them
        {u"a.b.c", u"http://a.b.c"},                // 5 characters are enough
    };
    for (const auto& c : cases) {
        // Each case clears the log so that RecordedOnly finds only this run's xdg-open.
        ClearLog();
        AccountSpec web;
        web.title = u"w";
        web.address = c.address;
        web.types = kTypeWeb;
        const auto position = AddAccount(p_.accounts, web);
        ASSERT_TRUE(ConnectSelected(host_, position));
        ASSERT_FALSE(processes_.opened.empty());
        // Web addresses go through the opened list, not through starts, as the empty starts after
        // the loop shows.
        EXPECT_EQ(processes_.opened.back(), c.opened);
        EXPECT_EQ(RecordedOnly("xdg-open", "args"), ArgList({c.opened}));
    }
    EXPECT_TRUE(processes_.starts.empty());
    EXPECT_TRUE(prompt_.shown.empty());

    // The shared service opens through the same handler.
    ClearLog();
    // OpenWithShell also goes through xdg-open, as its recorded argument shows.
    basMainService::OpenWithShell(u"http://127.0.0.1/x");
    EXPECT_EQ(RecordedOnly("xdg-open", "args"), ArgList({u"http://127.0.0.1/x"}));
}

TEST_F(LaunchPosixTest, MessengersStartMinimizedWithTheLoginCommandLine) {
    // MD5 of "pw" is 8fe4c11451281c094a6578e6ddbf5eed; its 16 bytes in Base64:
    const std::u16string hash = u"PWDHASH:j+TBFFEoHAlKZXjm3b9e7Q==";
    const fs::path qq = p_.dir.path() / "Tencent QQ" / "qq.exe";
    const fs::path game = p_.dir.path() / "QQGame.EXE";
    fs::create_directories(qq.parent_path());
    WriteBytes(qq, "");
    WriteBytes(game, "");
    p_.accounts.QQPath(Path(qq));
    p_.accounts.TMPath(Path(p_.dir.path() / "tm-client"));
    p_.accounts.QQGamePath(Path(game));

    struct Case {
        std::int16_t type;
        std::int16_t icons;
        std::vector<std::u16string> argv;
        const char* ran;
    } cases[] = {
        {kTypeQQ, 0, {u"wine", Path(qq), u"/START", u"QQUIN:12345", hash, u"/STAT:41"}, "wine"},
        {kTypeQQ, 1, {u"wine", Path(qq), u"/START", u"QQUIN:12345", hash, u"/STAT:40"}, "wine"},
        {kTypeTM,
         1,
         {Path(p_.dir.path() / "tm-client"), u"/START", u"QQUIN:12345", hash, u"/STAT:40"},
         "tm-client"},
        {kTypeQQGame,
         0,
         {u"wine", Path(game), u"/START", u"QQUIN:12345", hash, u"/STAT:41"},
         "wine"},
    };
    for (const auto& c : cases) {
        AccountSpec m;
        m.title = u"m";
        m.address = u"12345";
        m.password = u"pw";
        m.types = c.type;
        m.icons = c.icons;
        const auto position = AddAccount(p_.accounts, m);
        ASSERT_TRUE(ConnectSelected(host_, position));
        const platform::StartRequest& r = processes_.starts.back();
        EXPECT_EQ(r.argv, c.argv);
        EXPECT_EQ(r.window, platform::WindowState::kMinimized);
        EXPECT_TRUE(r.input.empty());
        ASSERT_TRUE(processes_.pids.back().has_value());
        EXPECT_EQ(Recorded(c.ran, *processes_.pids.back(), "args"),
                  ArgList({c.argv.begin() + 1, c.argv.end()}));
        EXPECT_EQ(p_.accounts.GetLastLoginDateByPosition(position), testing::kFixedStamp);
    }
    EXPECT_TRUE(prompt_.shown.empty());
}

TEST_F(LaunchPosixTest, RefusalsShowTheirMessageAndChangeNothing) {
    // IsCloseAfterRun is on, so any start would show as window events; none may happen.
    p_.accounts.Settings().IsCloseAfterRun = true;
    const fs::path folder = p_.dir.path() / "a-folder.exe";
    fs::create_directories(folder);
    // The TM path does not exist, and the QQGame path is a folder, so both are refused; QQ has no
    // path set at all.
    p_.accounts.TMPath(Path(p_.dir.path() / "absent.exe"));
    p_.accounts.QQGamePath(Path(folder));
    WriteBytes(p_.dir.path() / "x.rdp", "keep");

    struct Case {
        std::int16_t type;
        const char16_t* title;
        const char16_t* address;
        const char16_t* text;  // nullptr: no message
        const char16_t* caption;
    } cases[] = {
        {kTypeWeb, u"w", u"abcd", u"请设置正确的连接URL", u"提示"},
        {kTypeQQ, u"q", u"12345", u"请在设定里设置QQ程序所在路径！", u"找不到QQ程序"},
        {kTypeTM, u"t", u"12345", u"请在设定里设置TM程序所在路径！", u"找不到TM程序"},
        {kTypeQQGame, u"g", u"12345", u"请在设定里设置QQ游戏程序所在路径！", u"找不到QQ游戏程序"},
        {kTypeRemoteDesktop, u"..\\x", u"10.0.0.5", kUnsafeTitleMessage, u"提示"},
        {kTypeRemoteDesktop, u"../x", u"10.0.0.5", kUnsafeTitleMessage, u"提示"},
        {7, u"unknown", u"12345", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        prompt_.shown.clear();
        AccountSpec a;
        a.title = c.title;
        a.address = c.address;
        a.password = u"pw";
        a.types = c.type;
        const auto position = AddAccount(p_.accounts, a);
        EXPECT_FALSE(ConnectSelected(host_, position)) << Utf8(c.title);
        if (c.text == nullptr) {
            EXPECT_TRUE(prompt_.shown.empty());
        } else {
            ASSERT_EQ(prompt_.shown.size(), 1u) << Utf8(c.title);
            EXPECT_EQ(prompt_.shown[0].text, c.text);
            EXPECT_EQ(prompt_.shown[0].title, c.caption);
            EXPECT_EQ(prompt_.shown[0].icon, PromptIcon::kInformation);
        }
        EXPECT_EQ(p_.accounts.GetLastLoginDateByPosition(position), kOldDate);
    }
    // Position 0, meaning no selection, is refused as well.
    EXPECT_FALSE(ConnectSelected(host_, 0));
    EXPECT_TRUE(processes_.starts.empty());
    EXPECT_TRUE(processes_.opened.empty());
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(fs::is_empty(p_.profiles)) << "nothing saved, no connection file";
    EXPECT_EQ(ReadBytes(p_.dir.path() / "x.rdp"), "keep");
}

// Uses the real process service rather than the recording one.
TEST_F(LaunchPosixTest, ProcessServiceReapsAndRefusesWhatItCannotStart) {
    platform::StartRequest r;
    r.argv = {u"xdg-open", u"reap-me"};
    const auto pid = platform::SystemProcesses().Start(r);
    ASSERT_TRUE(pid.has_value());
    EXPECT_TRUE(
        WaitFor([&] { return fs::exists(log_ / ("xdg-open." + std::to_string(*pid) + ".done")); }));
    // Gone, not a zombie: kill() still finds a zombie.
    EXPECT_TRUE(
        WaitFor([&] { return ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH; }));

    r.argv = {u"quillona-no-such-program"};
    EXPECT_FALSE(platform::SystemProcesses().Start(r).has_value());
    // A program that cannot be found and an empty argv both give no pid.
    r.argv = {};
    EXPECT_FALSE(platform::SystemProcesses().Start(r).has_value());
}

TEST_F(LaunchPosixTest, InputLargerThanAPipeArrivesWhole) {
    platform::StartRequest r;
    r.argv = {u"xdg-open"};
    r.input.assign(3 << 20, 'x');  // far more than a pipe holds without a reader
    r.input.back() = '\n';
    const auto pid = platform::SystemProcesses().Start(r);
    ASSERT_TRUE(pid.has_value());
    EXPECT_EQ(Recorded("xdg-open", *pid, "stdin"), r.input);
}

}  // namespace
}  // namespace quillona

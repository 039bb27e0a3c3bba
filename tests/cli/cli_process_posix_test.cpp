// SPDX-License-Identifier: GPL-3.0-or-later
// quillona-cli as separate processes on Linux, the way scripts and terminals use it: writers
// at the same time, Ctrl-C during connect's wait, a client that is not installed, a link where
// the connection file goes, and a profile path that is not UTF-8.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/cli_adders.h"
#include "support/temp_dir.h"

namespace quillona {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal
    std::string out;
    std::string err;
};

// A running quillona-cli with its output going to files of the test's folder.
class CliProcess {
  public:
    // The constructor forks at once and returns in the parent without waiting; Wait collects the
    // result. Each instance names its files out.N and err.N from counter_, so processes started in
    // one test never share output files. In the child, standard input is /dev/null, so a command
    // that reads it sees end of input at once instead of blocking. If execv fails, the child exits
    // 127, which Wait reports as status 127.
    CliProcess(const fs::path& scratch, std::vector<std::string> args, const std::string& path)
        : out_(scratch / ("out." + std::to_string(counter_))),
          err_(scratch / ("err." + std::to_string(counter_))) {
        // The counter is raised only after both names are built, so the first process writes out.0
        // and err.0 and the next writes out.1 and err.1.
        ++counter_;
        // The program path becomes argv[0], and execv also uses it as the file to run.
        args.insert(args.begin(), QUILLONA_CLI_PATH);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("PATH", path.c_str(), 1);
            const int devnull = ::open("/dev/null", O_RDONLY);
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            ::dup2(::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            // The pointers point into the strings of args, which live in this child until execv
            // replaces the image.
            std::vector<char*> argv;
            for (auto& a : args) {
                argv.push_back(a.data());
            }
            // execv needs the argument array to end with a null pointer.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    // Only this one process gets the signal. A Ctrl-C typed in a terminal would reach the whole
    // foreground process group.
    void Signal(int signal) const { ::kill(pid_, signal); }
    // Blocks until the child ends, then reads both files whole. Because they are read only after
    // exit, they hold all the child wrote. Call it once per process.
    Outcome Wait() const {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        Outcome o;
        // A normal exit keeps its code. A child killed by SIGINT (2) would give 128 + 2 = 130,
        // which tells a handled interrupt (exit 1) apart from an unhandled one.
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.out = ReadBytes(out_);
        o.err = ReadBytes(err_);
        return o;
    }

  private:
    // The counter is shared by every CliProcess in this test binary. Names only need to be unique
    // within one test's scratch folder.
    static inline int counter_ = 0;
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
};

// Each test gets a fresh TempDir holding bin, scratch and the path for Profiles. Profiles itself
// is not created here, so the first command must make it.
class CliProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(bin_);
        fs::create_directories(scratch_);
    }

    // Runs the CLI synchronously on profile_. The default PATH leaves bin_ out, so the scripts
    // written there are found only when a test passes a PATH that starts with bin_.
    Outcome Cli(std::vector<std::string> args, const std::string& path = "/usr/bin:/bin") {
        // profile_ is read at each call, so a test that reassigns profile_ changes every later
        // command.
        args.insert(args.begin(), {"--profile", profile_.native()});
        return CliProcess(scratch_, args, path).Wait();
    }

    // A stand-in program on bin_ that records that it ran, then lingers a little.
    void StandIn(const std::string& name, const std::string& body) {
        const fs::path file = bin_ / name;
        // Writes a shell script, replacing any earlier one of the same name. The cases in one test
        // can therefore swap the client's behaviour between runs.
        WriteBytes(file, "#!/bin/sh\n" + body + "\n");
        // owner_all replaces all earlier permission bits with read, write and execute for the
        // owner, which is enough for execv to run the script.
        fs::permissions(file, fs::perms::owner_all);
    }

    // Splits on '\n' and drops any trailing text without a newline. For example, "a\nb\n" gives
    // {"a","b"}, "a\nb" gives {"a"}, and "" gives {}. Each list line ends in a newline, so the
    // count equals the number of accounts.
    std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    // dir_ is declared before the paths built from it, because members are initialized in
    // declaration order.
    TempDir dir_;
    fs::path profile_ = dir_.path() / "Profiles";
    fs::path bin_ = dir_.path() / "bin";
    fs::path scratch_ = dir_.path() / "scratch";
};

// Two writers of 200 adds each, plus a settings change in between, must end with all 400 accounts
// and the changed setting.
TEST_F(CliProcessTest, WritersAtTheSameTimeKeepEveryAdd) {
    constexpr int kEach = 200;
    // Two scripts adding at once, each through its own quillona-cli processes.
    const std::string loop = testing::CliAddLoop(QUILLONA_CLI_PATH, profile_, kEach);
    std::vector<pid_t> writers;
    // Each name reaches the shell as $0 of the loop script.
    for (const char* name : {"a", "b"}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);  // the titles it added
            ::execl("/bin/sh", "sh", "-c", loop.c_str(), name, nullptr);
            ::_exit(127);
        }
        writers.push_back(pid);
    }
    // A change of the settings in the middle of it is not undone by the adds around it.
    std::this_thread::sleep_for(100ms);
    // The 100 ms sleep aims this set at the middle of the adds. The setting must survive every
    // save made after it.
    ASSERT_EQ(Cli({"set", "IsWindowTop", "True"}).status, 0);
    for (const pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A raw wait status of 0 means the writer exited normally with code 0.
        EXPECT_EQ(status, 0);
    }
    const Outcome listed = Cli({"list"});
    const auto lines = Lines(listed.out);
    // 2 × 200 = 400: every add from both writers, and the set adds no line.
    EXPECT_EQ(lines.size(), 2u * kEach) << "adds kept of those sent";
    for (const char* name : {"a", "b"}) {
        // Samples positions 0, 100 and 199 of each writer. The tabs around the title and the "h"
        // address make the match cover the whole title field, so "a-1" cannot match inside "a-10".
        for (int i : {0, kEach / 2, kEach - 1}) {
            const std::string title = std::string(name) + "-" + std::to_string(i);
            EXPECT_NE(listed.out.find("\t" + title + "\th\t"), std::string::npos) << title;
        }
    }
    // The setting is checked after all 400 saves that came around it.
    EXPECT_NE(Cli({"settings"}).out.find("IsWindowTop=True\n"), std::string::npos);
}

TEST_F(CliProcessTest, ALockFileDeletedAgainAndAgainLetsNoWriterLoseAnAdd) {
    constexpr int kEach = 40;
    // Four scripts adding at once; each prints the titles whose add reported success.
    const std::string loop = testing::CliAddLoop(QUILLONA_CLI_PATH, profile_, kEach);
    // One account exists before the lock deletions start. It is the +1 counted later.
    ASSERT_EQ(Cli({"add", "--title", "first", "--address", "h"}).status, 0);
    std::atomic<bool> done{false};
    // Deletes the lock file about every millisecond. The error_code overload keeps a missing file
    // from throwing.
    std::thread vandal([&] {
        while (!done) {
            std::error_code ec;
            fs::remove(profile_ / "Accounts.dat.lock", ec);
            std::this_thread::sleep_for(1ms);
        }
    });
    std::vector<std::pair<pid_t, fs::path>> writers;
    for (const char* name : {"a", "b", "c", "d"}) {
        // Each writer's standard output goes to ok.<name>, so only the titles whose add reported
        // success are collected.
        const fs::path out = scratch_ / (std::string("ok.") + name);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            ::execl("/bin/sh", "sh", "-c", loop.c_str(), name, nullptr);
            ::_exit(127);
        }
        writers.emplace_back(pid, out);
    }
    std::vector<std::string> succeeded;
    // The exit statuses are not checked, since some adds may fail. Only the adds reported as
    // successful must be in the list.
    for (const auto& [pid, out] : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (const std::string& title : Lines(ReadBytes(out))) {
            succeeded.push_back(title);
        }
    }
    // The deletions stop only after every writer has ended.
    done = true;
    vandal.join();
    const Outcome listed = Cli({"list"});
    // At least one success is required, or the loss check below would prove nothing.
    EXPECT_GT(succeeded.size(), 0u);
    // The count is exact: the reported adds plus "first". A duplicate or phantom account fails the
    // test as surely as a lost one.
    EXPECT_EQ(Lines(listed.out).size(), succeeded.size() + 1);
    for (const std::string& title : succeeded) {
        EXPECT_NE(listed.out.find("\t" + title + "\th\t"), std::string::npos)
            << title << " was lost";
    }
    // No save left a temporary file, nor swept away another's.
    for (const auto& entry : fs::directory_iterator(profile_)) {
        // No file name in the profile may contain ".tmp-" once all writers are done.
        EXPECT_EQ(entry.path().filename().native().find(".tmp-"), std::string::npos)
            << entry.path();
    }
}

TEST_F(CliProcessTest, CtrlCDuringConnectsWaitTakesTheConnectionFileAlong) {
    // The script swallows its standard input, then sleeps 5 s, so connect is still waiting when
    // SIGINT arrives.
    StandIn("xfreerdp", "cat >/dev/null; sleep 5");
    ASSERT_EQ(Cli({"add", "--title", "t1", "--address", "10.0.0.1", "--password", "pw"}).status, 0);
    // IsSaveRdpFile is on, yet the interrupted connect must still remove its file.
    ASSERT_EQ(Cli({"set", "IsSaveRdpFile", "True"}).status, 0);
    const std::string before = ReadBytes(profile_ / "Accounts.dat");

    // The process is built directly instead of through Cli so the test can signal it while it
    // runs. bin_ comes first on PATH, so the xfreerdp script is found.
    CliProcess connect(scratch_, {"--profile", profile_.native(), "connect", "1"},
                       bin_.native() + ":/usr/bin:/bin");
    const fs::path file = profile_ / "t1.rdp";
    // Polls up to 10 s, every 2 ms, until connect has written t1.rdp.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!fs::exists(file) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(fs::exists(file)) << "connect never wrote its file";
    connect.Signal(SIGINT);
    const Outcome o = connect.Wait();
    // An exit status of 1 (not 130) shows the CLI caught the signal and ended by itself.
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "已中断。\n");
    EXPECT_FALSE(fs::exists(file));
    // The stamp a successful connect would make must not reach Accounts.dat.
    EXPECT_EQ(ReadBytes(profile_ / "Accounts.dat"), before)
        << "an interrupted command saves nothing";
}

// connect --wait stays for the client and ends as it did, its failure told with its last error
// line; without --wait the command does not stay and tells nothing of the client. The client
// here repeats all it was given on its standard error, the password included.
TEST_F(CliProcessTest, ConnectWaitEndsAsTheClientEnds) {
    // The space in the password lets the check below catch it even if it is echoed as one
    // argument.
    const std::string password = "Sec-ret 9";
    ASSERT_EQ(Cli({"add", "--title", "t1", "--address", "10.0.0.1", "--password", password}).status,
              0);
    // Echoes every argument one per line, then the file named by $1, then all of standard input,
    // all to standard error. Anything the client receives would show in o.err if the CLI passed
    // the client's output through.
    const std::string echoAll = "printf '%s\\n' \"$@\" >&2; cat \"$1\" >&2; cat >&2\n";
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // In the second case, connect without --wait returns status 0 with empty stderr, although the
    // client fails 2 s later. The third case puts --wait after the position, so option order does
    // not matter.
    const Case cases[] = {
        {"fails, waited for",
         echoAll + "echo 'ERROR: logon failed' >&2; exit 131",
         {"connect", "--wait", "1"},
         131,
         "远程桌面连接失败：ERROR: logon failed\n"},
        {"fails, not waited for",
         echoAll + "sleep 2; echo 'ERROR: logon failed' >&2; exit 131",
         {"connect", "1"},
         0,
         ""},
        {"fails late, waited for",
         "cat >/dev/null; sleep 2; echo \"$1 is bad\" >&2; exit 3",
         {"connect", "1", "--wait"},
         3,
         "远程桌面连接失败：" + (profile_ / "t1.rdp").native() + " is bad\n"},
        {"succeeds, waited for", echoAll + "exit 0", {"connect", "--wait", "1"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn("xfreerdp", c.body);
        const Outcome o = Cli(c.args, bin_.native() + ":/usr/bin:/bin");
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.find(password), std::string::npos);
        // Once each case ends, t1.rdp must still exist but be empty. file_size throws if the file
        // is missing.
        EXPECT_EQ(fs::file_size(profile_ / "t1.rdp"), 0u);
    }
}

// The client that starts reading its connection file three seconds late still finds it whole,
// when the command waits for it.
TEST_F(CliProcessTest, ConnectWaitLeavesTheFileToALateReader) {
    const fs::path read = dir_.path() / "read.rdp";
    // The script copies the connection file 3 s after it starts, to read.rdp outside the profile,
    // so its content can be checked after the command has emptied it.
    StandIn("xfreerdp", "cat >/dev/null; sleep 3; cat \"$1\" > \"" + read.native() + "\"");
    ASSERT_EQ(Cli({"add", "--title", "t1", "--address", "10.0.0.1", "--password", "pw"}).status, 0);
    // connect --wait returns only after the client has exited, so the copy is complete by now.
    EXPECT_EQ(Cli({"connect", "--wait", "1"}, bin_.native() + ":/usr/bin:/bin").status, 0);
    const std::string seen = ReadBytes(read);
    EXPECT_NE(seen.find("full address:s:10.0.0.1\r\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("password 51:b:"), std::string::npos) << seen;
    EXPECT_EQ(fs::file_size(profile_ / "t1.rdp"), 0u);
}

TEST_F(CliProcessTest, AClientThatIsNotThereIsAFailure) {
    ASSERT_EQ(Cli({"add", "--title", "t1", "--address", "10.0.0.1", "--password", "pw"}).status, 0);
    // The show output includes LastDate. It is kept whole to prove the failed connect changed
    // nothing.
    const std::string date = Cli({"show", "1"}).out;
    // A PATH without FreeRDP; the web handler missing too.
    const Outcome o = Cli({"connect", "1"}, bin_.native());
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "无法启动程序：xfreerdp\n");
    EXPECT_EQ(Cli({"show", "1"}).out, date) << "no date stamped for a start that failed";
    EXPECT_EQ(fs::file_size(profile_ / "t1.rdp"), 0u) << "the blob does not stay behind";

    ASSERT_EQ(Cli({"add", "--type", "1", "--title", "w", "--address", "example.com"}).status, 0);
    const Outcome web = Cli({"connect", "2"}, bin_.native());
    EXPECT_EQ(web.status, 1);
    EXPECT_EQ(web.err, "无法打开网址：http://example.com\n");
}

TEST_F(CliProcessTest, ALinkWhereTheConnectionFileGoesIsNotWrittenThrough) {
    StandIn("xfreerdp", "cat >/dev/null");
    ASSERT_EQ(Cli({"add", "--title", "t1", "--address", "10.0.0.1", "--password", "pw"}).status, 0);
    const fs::path target = dir_.path() / "precious.txt";
    WriteBytes(target, "keep me");
    // A symbolic link takes the place where the connection file would be written.
    fs::create_symlink(target, profile_ / "t1.rdp");
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"rdp-file", "1"}, {"connect", "1"}}) {
        const Outcome o = Cli(args, bin_.native() + ":/usr/bin:/bin");
        EXPECT_EQ(o.status, 1) << args[0];
        // rfind with position 0 is a prefix test: the message starts with the fixed text, and the
        // rest is free.
        EXPECT_EQ(o.err.rfind("无法写入连接文件：", 0), 0u) << o.err;
        EXPECT_EQ(ReadBytes(target), "keep me");
        // The link itself must not be replaced by a regular file either.
        EXPECT_TRUE(fs::is_symlink(profile_ / "t1.rdp"));
    }
    // The file of another account, written where nothing is in the way, is the owner's alone.
    ASSERT_EQ(Cli({"add", "--title", "t2", "--address", "10.0.0.2"}).status, 0);
    ASSERT_EQ(Cli({"rdp-file", "2"}).status, 0);
    // Masking with perms::all drops non-permission bits, so the file's mode must be exactly 0600.
    EXPECT_EQ(fs::status(profile_ / "t2.rdp").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(CliProcessTest, AProfilePathThatIsNotUtf8IsUsedAsItIs) {
    // 0xFF never occurs in valid UTF-8, so this name can only be passed as raw bytes.
    profile_ = dir_.path() / "accounts\xff";
    ASSERT_EQ(Cli({"add", "--title", "t", "--address", "h"}).status, 0);
    EXPECT_TRUE(fs::exists(dir_.path() / "accounts\xff" / "Accounts.dat"));
    // No second folder under a re-encoded spelling of the name may appear.
    EXPECT_FALSE(fs::exists(dir_.path() / "accounts\xef\xbf\xbd"));
    // The list fields are position, title, address, type and the checked flag.
    EXPECT_EQ(Cli({"list"}).out, "1\tt\th\t0\tFalse\n");
}

}  // namespace
}  // namespace quillona

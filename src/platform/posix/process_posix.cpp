// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#include "platform/process.h"
#include "platform/utf.h"

extern char** environ;

namespace quillona::platform {
namespace {

bool EndsWithExe(std::u16string_view path) {
    if (path.size() < 4) {
        return false;
    }
    std::u16string_view tail = path.substr(path.size() - 4);
    const char16_t* exe = u".exe";
    for (std::size_t i = 0; i < 4; ++i) {
        char16_t c = tail[i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != exe[i]) {
            return false;
        }
    }
    return true;
}

class FileActions {
  public:
    FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        if (ok_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    void Open(int fd, const char* path, int flags) {
        ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, fd, path, flags, 0) == 0;
    }
    void Dup(int from, int to) {
        ok_ = ok_ && posix_spawn_file_actions_adddup2(&actions_, from, to) == 0;
    }
    void CloseFrom(int fd) {
        ok_ = ok_ && posix_spawn_file_actions_addclosefrom_np(&actions_, fd) == 0;
    }
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

class SpawnAttributes {
  public:
    SpawnAttributes() {
        ok_ = posix_spawnattr_init(&attr_) == 0;
        // The program gets a clean signal state and a session of its own, so that it outlives
        // the launcher and its terminal (the launcher may end right after a start).
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        ok_ = ok_ && posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
              posix_spawnattr_setsigdefault(&attr_, &all) == 0 &&
              posix_spawnattr_setflags(
                  &attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID) == 0;
    }
    ~SpawnAttributes() {
        if (ok_) {
            posix_spawnattr_destroy(&attr_);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    bool ok() const { return ok_; }
    const posix_spawnattr_t* get() const { return &attr_; }

  private:
    posix_spawnattr_t attr_{};
    bool ok_ = false;
};

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_ = -1;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes what is left of the input in a process of its own, so that neither the launcher nor
// its end has to wait for a program that reads slowly or never; the writer ends when the input
// is written or the program has closed its end. Only async-signal-safe calls after the fork.
std::optional<pid_t> WriteInBackground(int fd, std::string_view rest) {
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
    }
    // The writer keeps nothing else open: not the launcher's files, nor a lock it holds.
    if (fd != 3 && ::dup2(fd, 3) < 0) {
        _exit(1);
    }
    ::closefrom(4);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
    ::fcntl(3, F_SETFL, ::fcntl(3, F_GETFL) & ~O_NONBLOCK);
    _exit(WriteAll(3, rest) ? 0 : 1);
}

// Waits for the child in the background so that it never stays a zombie.
void ReapLater(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// The watched programs, with how they ended once they have. Never destroyed: the threads that
// reap them may outlive the program's own end.
struct Watched {
    std::mutex lock;
    std::map<pid_t, std::optional<ProcessEnd>> ends;
};
Watched& WatchedPrograms() {
    static Watched* watched = new Watched;
    return *watched;
}

// Keeps the last line of a stream that is not blank, a line's first 4,096 bytes at most.
class LastLine {
  public:
    void Take(std::string_view bytes) {
        for (const char c : bytes) {
            if (c == '\n') {
                End();
            } else if (c != '\r' && current_.size() < 4096) {
                current_ += c;
            }
        }
    }
    void End() {
        if (current_.find_first_not_of(" \t") != std::string::npos) {
            last_ = current_;
        }
        current_.clear();
    }
    const std::string& Last() const { return last_; }

  private:
    std::string current_;
    std::string last_;
};

// Reads the watched program's standard error (when `errors` is open) to its end, then waits for
// the program and keeps how it ended.
void WatchLater(pid_t pid, int errors) {
    std::thread([pid, errors] {
        LastLine line;
        if (errors >= 0) {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(errors, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    break;
                }
                line.Take(std::string_view(buffer, static_cast<std::size_t>(n)));
            }
            line.End();
            ::close(errors);
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ProcessEnd end;
        end.exitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                       : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                             : 1;
        end.lastErrorLine = line.Last();
        Watched& watched = WatchedPrograms();
        const std::lock_guard guard(watched.lock);
        const auto it = watched.ends.find(pid);
        if (it != watched.ends.end()) {
            it->second = std::move(end);
        }
    }).detach();
}

class PosixProcesses final : public ProcessService {
  public:
    std::optional<std::int64_t> Start(const StartRequest& request) override {
        if (request.argv.empty()) {
            return std::nullopt;
        }
        std::vector<std::string> args;
        for (const auto& a : request.argv) {
            args.push_back(Utf16ToUtf8(a));
        }
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);

        FileActions actions;
        Fd readEnd;
        Fd writeEnd;
        std::string_view rest;
        if (!request.input.empty()) {
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
                return std::nullopt;
            }
            readEnd.Reset(fds[0]);
            writeEnd.Reset(fds[1]);
            // The program reads its input blocking; the launcher fills the pipe as far as it
            // takes without waiting, and a writer of its own takes over the rest.
            ::fcntl(readEnd.get(), F_SETFL, ::fcntl(readEnd.get(), F_GETFL) & ~O_NONBLOCK);
            rest = request.input;
            while (!rest.empty()) {
                const ssize_t n = ::write(writeEnd.get(), rest.data(), rest.size());
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    break;
                }
                rest.remove_prefix(static_cast<std::size_t>(n));
            }
            if (rest.empty()) {
                writeEnd.Close();  // the program sees the end of its input after it
            }
            actions.Dup(readEnd.get(), STDIN_FILENO);
        } else {
            actions.Open(STDIN_FILENO, "/dev/null", O_RDONLY);
        }
        Fd errorRead;
        Fd errorWrite;
        const bool keepErrors = request.watch && request.keepErrorLine;
        if (keepErrors) {
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0) {
                return std::nullopt;
            }
            errorRead.Reset(fds[0]);
            errorWrite.Reset(fds[1]);
        }
        if (request.discardOutput) {
            actions.Open(STDOUT_FILENO, "/dev/null", O_WRONLY);
            if (!keepErrors) {
                actions.Open(STDERR_FILENO, "/dev/null", O_WRONLY);
            }
        }
        if (keepErrors) {
            actions.Dup(errorWrite.get(), STDERR_FILENO);
        }
        actions.CloseFrom(3);
        SpawnAttributes attributes;
        if (!actions.ok() || !attributes.ok()) {
            return std::nullopt;
        }
        pid_t pid = 0;
        if (::posix_spawnp(&pid, argv[0], actions.get(), attributes.get(), argv.data(), environ) !=
            0) {
            return std::nullopt;
        }
        if (request.watch) {
            {
                Watched& watched = WatchedPrograms();
                const std::lock_guard guard(watched.lock);
                watched.ends[pid].reset();
            }
            errorWrite.Close();  // the reader sees the end once the program's copies are gone
            const int errors =
                errorRead.get() >= 0 ? ::fcntl(errorRead.get(), F_DUPFD_CLOEXEC, 0) : -1;
            WatchLater(pid, errors);
        } else {
            ReapLater(pid);
        }
        readEnd.Close();
        if (writeEnd.get() >= 0) {
            if (const auto writer = WriteInBackground(writeEnd.get(), rest)) {
                ReapLater(*writer);
            }
        }
        return static_cast<std::int64_t>(pid);
    }

    bool OpenWithShell(std::u16string_view target) override {
        StartRequest request;
        request.name = u"xdg-open";
        request.argv = {u"xdg-open", std::u16string(target)};
        return Start(request).has_value();
    }

    std::optional<ProcessEnd> Ended(std::int64_t pid) override {
        Watched& watched = WatchedPrograms();
        const std::lock_guard guard(watched.lock);
        const auto it = watched.ends.find(static_cast<pid_t>(pid));
        return it != watched.ends.end() ? it->second : std::nullopt;
    }

    void Release(std::int64_t pid) override {
        Watched& watched = WatchedPrograms();
        const std::lock_guard guard(watched.lock);
        watched.ends.erase(static_cast<pid_t>(pid));
    }
};

}  // namespace

StartRequest RemoteDesktopRequest(std::u16string_view connectionFile, std::u16string_view domain,
                                  std::u16string_view password) {
    StartRequest request;
    request.name = u"xfreerdp";
    request.argv = {u"xfreerdp", std::u16string(connectionFile), u"/from-stdin:force"};
    if (!domain.empty()) {
        request.argv.push_back(u"/d:" + std::u16string(domain));
    }
    // FreeRDP reads its credentials as UTF-8, one line each.
    request.input = Utf16ToUtf8(password) + "\n";
    request.discardOutput = true;
    // Its end tells whether the connection failed, and its last error line why; its standard
    // error may repeat the password too, which the launcher masks.
    request.watch = true;
    request.keepErrorLine = true;
    request.window = WindowState::kNormal;
    return request;
}

StartRequest ProgramRequest(std::u16string_view program,
                            const std::vector<std::u16string>& arguments, WindowState window) {
    StartRequest request;
    request.name = std::u16string(program);
    if (EndsWithExe(program)) {
        request.argv.push_back(u"wine");
    }
    request.argv.emplace_back(program);
    request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
    request.window = window;
    return request;
}

ProcessService& SystemProcesses() {
    static PosixProcesses processes;
    return processes;
}

}  // namespace quillona::platform

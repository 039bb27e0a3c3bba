// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <map>
#include <mutex>

#include "platform/ansi.h"
#include "platform/process.h"

namespace quillona::platform {
namespace {

// Keeps the process handles of watched programs in watched_, keyed by process id and guarded by
// lock_, so Ended, ReadyForInput and Release can find them from any thread. Each handle stays open
// until Release.
class Win32Processes final : public ProcessService {
  public:
    std::optional<std::int64_t> Start(const StartRequest& request) override {
        // Programs started here read nothing from the launcher; the Remote Desktop client takes
        // its password from the connection file.
        if (request.commandLine.empty() || !request.input.empty()) {
            return std::nullopt;
        }
        // CreateProcessW may write into its command line, so it gets a writable copy, widened unit
        // by unit.
        std::wstring commandLine(request.commandLine.begin(), request.commandLine.end());
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(
            request.window == WindowState::kMinimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &info)) {
            return std::nullopt;
        }
        // The thread handle is never used and is closed at once; the process handle is kept only
        // when watch is set.
        CloseHandle(info.hThread);
        const auto pid = static_cast<std::int64_t>(info.dwProcessId);
        if (request.watch) {
            const std::lock_guard guard(lock_);
            watched_[pid] = info.hProcess;
        } else {
            CloseHandle(info.hProcess);
        }
        return pid;
    }

    // Polls without waiting. There is no value for an unwatched pid, a program still running, or a
    // failed exit-code read.
    std::optional<ProcessEnd> Ended(std::int64_t pid) override {
        const HANDLE process = Watched(pid);
        DWORD code = 0;
        if (process == nullptr || WaitForSingleObject(process, 0) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process, &code)) {
            return std::nullopt;
        }
        ProcessEnd end;
        end.exitCode = static_cast<int>(code);
        return end;
    }

    bool ReadyForInput(std::int64_t pid) override {
        const HANDLE process = Watched(pid);
        // A zero timeout only asks whether the program is now waiting for input; a result of 0
        // means it is.
        return process != nullptr && WaitForInputIdle(process, 0) == 0;
    }

    void Release(std::int64_t pid) override {
        const std::lock_guard guard(lock_);
        const auto it = watched_.find(pid);
        if (it != watched_.end()) {
            CloseHandle(it->second);
            watched_.erase(it);
        }
    }

    // ShellExecuteA reports success with a value above 32.
    bool OpenWithShell(std::u16string_view target) override {
        const std::string file = ToAnsi(target);
        const HINSTANCE result =
            ShellExecuteA(nullptr, "open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }

  private:
    // Returns the handle, or nullptr for an unwatched pid; the lock is held only for the lookup.
    HANDLE Watched(std::int64_t pid) {
        const std::lock_guard guard(lock_);
        const auto it = watched_.find(pid);
        return it != watched_.end() ? it->second : nullptr;
    }

    std::mutex lock_;
    std::map<std::int64_t, HANDLE> watched_;  // until Release
};

}  // namespace

// Only the connection file is used, wrapped in quotes so that a path with spaces stays one
// argument; the other two views are ignored.
StartRequest RemoteDesktopRequest(std::u16string_view connectionFile, std::u16string_view,
                                  std::u16string_view) {
    StartRequest request;
    request.name = u"mstsc.exe";
    request.commandLine = u"mstsc.exe \"" + std::u16string(connectionFile) + u"\"";
    request.window = WindowState::kNormal;
    request.watch = true;  // the file goes once the client is ready for input
    return request;
}

StartRequest ProgramRequest(std::u16string_view program,
                            const std::vector<std::u16string>& arguments, WindowState window) {
    StartRequest request;
    request.name = std::u16string(program);
    request.commandLine = std::u16string(program);
    // Arguments are appended as they are, each after one space, with no quoting added; watch keeps
    // its default.
    for (const auto& a : arguments) {
        request.commandLine += u' ';
        request.commandLine += a;
    }
    request.window = window;
    return request;
}

ProcessService& SystemProcesses() {
    // Built on the first call and shared by every caller for the rest of the process.
    static Win32Processes processes;
    return processes;
}

}  // namespace quillona::platform

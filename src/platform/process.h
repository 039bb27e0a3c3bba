// SPDX-License-Identifier: GPL-3.0-or-later
// Starting other programs: the Remote Desktop client, the messenger clients, and documents or
// web addresses opened by the desktop's own handler.
//
// A request says what to start and how; the platform builds it (the command differs between
// machines) and the process service carries it out. The service is an interface so that a test
// can stand in front of the real one and see what was asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillona::platform {

enum class WindowState { kNormal, kMinimized };

struct StartRequest {
    // The program as a message names it when it cannot be started.
    std::u16string name;
    // Windows: the command line as the operating system receives it. Elsewhere: empty.
    std::u16string commandLine;
    // Elsewhere: the program (looked up on PATH) and its arguments, one element each; no shell
    // ever reads them. Windows: empty.
    std::vector<std::u16string> argv;
    // The window the program is asked to open with, where the machine can ask for one.
    WindowState window = WindowState::kNormal;
    // Bytes written to the program's standard input, however many, which is then closed. With
    // none, the program's standard input is the null device.
    std::string input;
    // The program's standard output and error go to the null device (they may repeat secrets).
    bool discardOutput = false;
    // The service keeps the started process so that Ended and ReadyForInput can tell about it,
    // until Release.
    bool watch = false;
    // Where the machine can: the program's standard error is read by the service, which keeps
    // its last line that is not blank for Ended (with discardOutput only standard output goes
    // to the null device). For a watched program.
    bool keepErrorLine = false;
};

// How a watched program ended: its exit code (128 and the signal's number when a signal ended
// it) and, when it was asked for, the last line that was not blank on its standard error.
struct ProcessEnd {
    int exitCode = 0;
    std::string lastErrorLine;
};

// The request that hands a connection file to the Remote Desktop client. Windows: mstsc.exe with
// the quoted file, the password staying in the file's blob. Elsewhere: FreeRDP on the file,
// the password (as it is typed: without the cipher's padding) on its standard input and the domain
// as /d: when there is one, because FreeRDP does not take the file's domain line; its standard
// output is discarded because it repeats the file's password line. The client is watched:
// Windows until it is ready for input, elsewhere until it ends, with its last error line kept.
StartRequest RemoteDesktopRequest(std::u16string_view connectionFile, std::u16string_view domain,
                                  std::u16string_view password);

// The request that starts a program with arguments. Windows: the program path as it is, then
// each argument after one space. Elsewhere: the program with its arguments, through wine when the
// path names a Windows program (ends in ".exe").
StartRequest ProgramRequest(std::u16string_view program,
                            const std::vector<std::u16string>& arguments, WindowState window);

class ProcessService {
  public:
    virtual ~ProcessService() = default;
    // Starts the program and does not wait for it. Its process id, or nothing when it could not
    // be started. The service reaps what it starts.
    virtual std::optional<std::int64_t> Start(const StartRequest& request) = 0;
    // Opens a document or web address with the desktop's handler for it (Windows: the shell's
    // "open" verb; elsewhere xdg-open). True when the handler was started.
    virtual bool OpenWithShell(std::u16string_view target) = 0;
    // A watched program (StartRequest::watch): how it ended, or nothing while it runs. Never
    // waits. A service that watches nothing always answers nothing.
    virtual std::optional<ProcessEnd> Ended(std::int64_t) { return std::nullopt; }
    // Windows: whether the watched program waits for input now (its first window is up). Never
    // waits. False elsewhere.
    virtual bool ReadyForInput(std::int64_t) { return false; }
    // The service forgets the watched program.
    virtual void Release(std::int64_t) {}
};

// The machine's process service.
ProcessService& SystemProcesses();

}  // namespace quillona::platform

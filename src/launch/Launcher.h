// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the selected account, whatever its type: a Remote Desktop connection through its
// connection file, a web address through the desktop's handler, a messenger login through the
// store's command line. Messages go through the prompt; the main window and the end of the
// program are reached through what the program gives here.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/Host.h"
#include "app/Prompt.h"
#include "platform/data_protection.h"
#include "platform/process.h"
#include "store/AccountRecord.h"

namespace quillona {

class clsAccounts;

// What the launcher works with, given by the program (or a test).
struct LaunchHost {
    LaunchHost(clsAccounts& accounts_, Prompt& prompt_, DeferredWork& later_,
               platform::ProcessService& processes_ = platform::SystemProcesses(),
               const Clock& clock_ = SystemClock())
        : accounts(accounts_),
          prompt(prompt_),
          later(later_),
          processes(processes_),
          clock(clock_) {}

    clsAccounts& accounts;
    Prompt& prompt;
    DeferredWork& later;  // retires the connection file once the client has read it
    platform::ProcessService& processes;
    const Clock& clock;                        // stamps the account's last date
    std::function<void()> restoreMainWindow;   // back to the normal (not minimized) state
    std::function<void()> minimizeMainWindow;  // before the program ends after a start
    std::function<void()> endProgram;          // ends the program at once, after the save
    // A Remote Desktop client that failed ("远程桌面连接失败：" and its last error line); none:
    // the prompt's message box shows it.
    std::function<void(const std::u16string&)> clientFailed;
    // Set: the launcher watches the client to its end, whenever that is, and gives its exit
    // code here (the command line's connect --wait).
    std::function<void(int)> clientEnded;
    platform::MachineBinding binding;  // for the connection file's password blob
};

// The Remote Desktop client is looked at every kWatchStep. Its connection file is deleted or
// emptied when it ends or is ready for input (Windows), and at the latest after kClientReadTime
// (it has read the file by then). A client that ends with an error within kFailureTime of its
// start is reported. A host that ends meanwhile waits kEndingReadTime from the start at most.
inline constexpr std::chrono::milliseconds kWatchStep{100};
inline constexpr std::chrono::milliseconds kClientReadTime{30000};
inline constexpr std::chrono::milliseconds kFailureTime{20000};
inline constexpr std::chrono::milliseconds kEndingReadTime{1000};

// The message of a client that failed, followed by its last error line.
inline constexpr char16_t kClientFailedMessage[] = u"远程桌面连接失败：";

// Messages of starts that failed, followed by the program's name or the address.
inline constexpr char16_t kStartFailedMessage[] = u"无法启动程序：";
inline constexpr char16_t kOpenFailedMessage[] = u"无法打开网址：";

// Starts the account at the position (0: none selected, nothing happens). True when it was
// started: its last date is then stamped, and with IsCloseAfterRun the store is saved and the
// program ended (not when the save failed: its message is shown and the program stays). A
// refusal, or a program that could not be started, shows its message and changes nothing.
// A Remote Desktop start leaves its connection file for the client to read; the host's later
// work watches the client and deletes or empties the file as kClientReadTime says, and at once
// when the client did not start. The password never shows in a failure's line: where the client
// repeats it, or the file's blob, it reads as asterisks.
bool ConnectSelected(LaunchHost& host, std::int16_t position);

// The address a web account opens: its own, with "http://" before it when none of its first
// eight characters begins "://"; nothing for an address shorter than five characters
// ("请设置正确的连接URL").
std::optional<std::u16string> WebAddress(const AccountRecord& account);

}  // namespace quillona

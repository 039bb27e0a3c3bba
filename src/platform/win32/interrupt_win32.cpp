// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <atomic>

#include "platform/interrupt.h"

namespace quillona::platform {
namespace {

std::atomic<bool> interrupted{false};

BOOL WINAPI Mark(DWORD event) {
    interrupted = true;
    // Ctrl-C and Ctrl-Break are taken; closing the console or logging off still ends the
    // process when the handler returns, so the waiting command is given a moment to clean up.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        Sleep(1000);
    }
    return TRUE;
}

}  // namespace

InterruptGuard::InterruptGuard() {
    SetConsoleCtrlHandler(Mark, TRUE);
}

InterruptGuard::~InterruptGuard() {
    SetConsoleCtrlHandler(Mark, FALSE);
}

bool InterruptGuard::Interrupted() {
    return interrupted;
}

}  // namespace quillona::platform

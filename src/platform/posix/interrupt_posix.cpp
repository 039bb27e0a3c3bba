// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>

#include "platform/interrupt.h"

namespace quillona::platform {
namespace {

// Written only by the handler; volatile sig_atomic_t makes that write visible to Interrupted.
volatile std::sig_atomic_t interrupted = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Earlier handlers, in the order of kSignals, which the destructor puts back.
struct sigaction saved[3];

extern "C" void Mark(int) {
    interrupted = 1;
}

}  // namespace

// With sa_flags zero, blocking calls interrupted by these signals may fail with EINTR.
InterruptGuard::InterruptGuard() {
    struct sigaction mark {};
    mark.sa_handler = Mark;
    sigemptyset(&mark.sa_mask);
    for (int i = 0; i < 3; ++i) {
        ::sigaction(kSignals[i], &mark, &saved[i]);
    }
}

InterruptGuard::~InterruptGuard() {
    for (int i = 0; i < 3; ++i) {
        ::sigaction(kSignals[i], &saved[i], nullptr);
    }
}

// Nothing here sets the flag back to zero, so once a signal arrives this stays true.
bool InterruptGuard::Interrupted() {
    return interrupted != 0;
}

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl-C, a closed terminal or a request to end, noticed instead of ending the process at once,
// so that a command can clean up what it must not leave behind (a connection file holding a
// password) before it ends.
#pragma once

namespace quillona::platform {

class InterruptGuard {
  public:
    // From now until the guard goes, such a request only marks the process as interrupted.
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // True once a request came while a guard was in place.
    static bool Interrupted();
};

}  // namespace quillona::platform

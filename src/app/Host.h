// SPDX-License-Identifier: GPL-3.0-or-later
// What the host program gives the core for time: a clock to read, and a way to run a piece of
// work later. Core code neither reads the clock nor sleeps by itself: the program runs later
// work from its event loop (the window never freezes), the command line waits for it, and tests
// run it at once with a fixed time.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>

namespace quillona {

class Clock {
  public:
    virtual ~Clock() = default;
    // The local time now.
    virtual std::tm Now() const = 0;
};

// The machine's clock.
Clock& SystemClock();

class DeferredWork {
  public:
    virtual ~DeferredWork() = default;
    // Runs `work` once, on the caller's thread, when `delay` has passed (or earlier, when the
    // host must end before then: work given here is never dropped while the host lives).
    virtual void RunLater(std::chrono::milliseconds delay, std::function<void()> work) = 0;
    // True once the host is ending (or, for the command line, does not stay for what it
    // started): work that watches something finishes up quickly rather than waiting on.
    virtual bool Ending() const { return false; }
};

}  // namespace quillona

// SPDX-License-Identifier: GPL-3.0-or-later
// The host's time for tests: a clock that always tells the same time, and later work that
// waits in a queue until the test runs it.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include "app/Host.h"

namespace quillona::testing {

// 2026-03-04 05:06:07, whose stamp is "2026/3/4/5:6".
class FixedClock final : public Clock {
  public:
    FixedClock() {
        time_.tm_year = 2026 - 1900;
        time_.tm_mon = 2;
        time_.tm_mday = 4;
        time_.tm_hour = 5;
        time_.tm_min = 6;
        time_.tm_sec = 7;
    }
    std::tm Now() const override { return time_; }

  private:
    std::tm time_{};
};
inline constexpr char16_t kFixedStamp[] = u"2026/3/4/5:6";

class QueuedWork final : public DeferredWork {
  public:
    void RunLater(std::chrono::milliseconds delay, std::function<void()> work) override {
        delays.push_back(delay);
        pending.push_back(std::move(work));
    }
    // Runs what is queued, in order, as the host would when it falls due.
    void RunAll() {
        auto work = std::move(pending);
        pending.clear();
        for (auto& w : work) {
            w();
        }
    }
    std::vector<std::chrono::milliseconds> delays;
    std::vector<std::function<void()>> pending;
};

}  // namespace quillona::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// The host's time for tests: a clock that always tells the same time, and later work that
// waits in a queue until the test runs it.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <thread>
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
    bool Ending() const override { return ending; }
    // Runs what is queued, in order, as the host would when it falls due.
    void RunAll() {
        auto work = std::move(pending);
        pending.clear();
        for (auto& w : work) {
            w();
        }
    }
    // Runs what is queued and what that queues, until nothing is left: the host's time goes by
    // without waiting for it.
    void RunUntilIdle() {
        while (!pending.empty()) {
            RunAll();
        }
    }
    std::vector<std::chrono::milliseconds> delays;
    std::vector<std::function<void()>> pending;
    bool ending = false;  // the host is ending
};

// Later work run in real time: RunAll waits for each piece until it falls due, work that a
// piece adds included, and returns once nothing is left.
class TimedWork final : public DeferredWork {
  public:
    void RunLater(std::chrono::milliseconds delay, std::function<void()> work) override {
        delays.push_back(delay);
        pending.push_back({std::chrono::steady_clock::now() + delay, std::move(work)});
    }
    bool Ending() const override { return ending; }
    void RunAll() {
        while (!pending.empty()) {
            const auto next =
                std::min_element(pending.begin(), pending.end(),
                                 [](const Item& a, const Item& b) { return a.due < b.due; });
            Item item = std::move(*next);
            pending.erase(next);
            std::this_thread::sleep_until(item.due);
            item.work();
        }
    }

    struct Item {
        std::chrono::steady_clock::time_point due;
        std::function<void()> work;
    };
    std::vector<std::chrono::milliseconds> delays;
    std::vector<Item> pending;
    bool ending = false;  // the host is ending
};

}  // namespace quillona::testing

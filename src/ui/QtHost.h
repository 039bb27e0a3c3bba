// SPDX-License-Identifier: GPL-3.0-or-later
// The program's later work: timers of the event loop, so that the window never freezes while
// the core waits. Work still pending when the program ends runs before it ends, each piece
// when it falls due (a client started just before the end still gets its time to read its
// connection file, which then goes).
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

#include "app/Host.h"

namespace quillona::ui {

class QtDeferredWork final : public DeferredWork {
  public:
    ~QtDeferredWork() override { Finish(); }
    void RunLater(std::chrono::milliseconds delay, std::function<void()> work) override;
    // True once Finish has begun.
    bool Ending() const override { return ending_; }
    // Runs whatever has not run yet, in order, each piece once it falls due (the program is
    // ending: the event loop no longer runs it).
    void Finish();
    std::size_t Pending() const { return pending_.size(); }

  private:
    bool ending_ = false;
    struct Item {
        std::chrono::steady_clock::time_point due;
        std::function<void()> work;
    };
    std::map<int, Item> pending_;
    int next_ = 0;
    QObject context_;  // the timers die with it
};

}  // namespace quillona::ui

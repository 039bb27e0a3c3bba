// The program's later work: timers of the event loop, so that the window never freezes while
// the core waits. Work still pending when the program ends runs then.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

#include "app/Host.h"

namespace quillona::ui {

class QtDeferredWork final : public DeferredWork {
  public:
    ~QtDeferredWork() override { RunAllNow(); }
    void RunLater(std::chrono::milliseconds delay, std::function<void()> work) override;
    // Runs whatever has not run yet, at once (the program is ending).
    void RunAllNow();
    std::size_t Pending() const { return pending_.size(); }

  private:
    std::map<int, std::function<void()>> pending_;
    int next_ = 0;
    QObject context_;  // the timers die with it
};

}  // namespace quillona::ui

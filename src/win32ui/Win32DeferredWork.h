// SPDX-License-Identifier: GPL-3.0-or-later
// The program's later work on Windows: timers of a message-only window, run by the message
// loop, so that the window never freezes while the core waits. Work still pending when the
// program ends runs before it ends, each piece when it falls due.
#pragma once

#include "win32ui/Win.h"

#include <chrono>
#include <functional>
#include <map>

#include "app/Host.h"

namespace quillona::win32ui {

class Win32DeferredWork final : public DeferredWork {
  public:
    Win32DeferredWork();
    ~Win32DeferredWork() override;
    Win32DeferredWork(const Win32DeferredWork&) = delete;
    Win32DeferredWork& operator=(const Win32DeferredWork&) = delete;

    void RunLater(std::chrono::milliseconds delay, std::function<void()> work) override;
    // True once Finish has begun.
    bool Ending() const override { return ending_; }
    // Runs whatever has not run yet, in order, each piece once it falls due.
    void Finish();
    std::size_t Pending() const { return pending_.size(); }

  private:
    bool ending_ = false;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Fire(UINT_PTR id);

    struct Item {
        std::chrono::steady_clock::time_point due;
        std::function<void()> work;
    };
    HWND window_ = nullptr;
    std::map<UINT_PTR, Item> pending_;
    UINT_PTR next_ = 1;
};

}  // namespace quillona::win32ui

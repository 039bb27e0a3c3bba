// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/Win32WorkRunner.h"

#include <commctrl.h>

#include <atomic>
#include <memory>
#include <thread>

#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"

namespace quillona::win32ui {
namespace {

constexpr DWORD kProgressDelay = forms::kWorkNoteDelayMs;
constexpr DWORD kPoll = 50;  // ms between looks at the progress
constexpr int kSteps = 1000;

// A small window over the owner with a note and a progress bar.
class ProgressWindow {
  public:
    explicit ProgressWindow(HWND owner) {
        const int width = 320;
        const int height = 96;
        RECT area{};
        if (owner != nullptr) {
            GetWindowRect(owner, &area);
        }
        const int x = area.left + ((area.right - area.left) - width) / 2;
        const int y = area.top + ((area.bottom - area.top) - height) / 2;
        window_ = CreateWindowExW(WS_EX_DLGMODALFRAME, WC_STATICW, W(kWorkNote).c_str(),
                                  WS_POPUP | WS_CAPTION, x, y, width, height, owner, nullptr,
                                  Instance(), nullptr);
        RECT client{};
        GetClientRect(window_, &client);
        bar_ = CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, 12,
                               client.bottom / 2 - 10, client.right - 24, 20, window_, nullptr,
                               Instance(), nullptr);
        SendMessageW(bar_, PBM_SETRANGE32, 0, kSteps);
        ShowWindow(window_, SW_SHOWNA);
    }
    ~ProgressWindow() { DestroyWindow(window_); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void Set(std::uint64_t done, std::uint64_t total) {
        const auto at = total == 0 ? 0 : static_cast<WPARAM>(done * kSteps / total);
        SendMessageW(bar_, PBM_SETPOS, at, 0);
    }

  private:
    HWND window_ = nullptr;
    HWND bar_ = nullptr;
};

}  // namespace

void Win32WorkRunner::Run(const std::function<void(const clsTransform::Progress&)>& work) {
    running_ = true;
    const bool wasEnabled = window_ != nullptr && IsWindowEnabled(window_);
    if (wasEnabled) {
        EnableWindow(window_, FALSE);
    }
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<std::uint64_t> doneBytes{0};
    std::atomic<std::uint64_t> totalBytes{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work([&](std::uint64_t d, std::uint64_t t) {
            totalBytes = t;
            doneBytes = d;
        });
        finished = true;
        SetEvent(done);
    });
    // Messages are handled until the worker says it is done; a quit request waits for it and
    // then goes on to the loop outside.
    std::unique_ptr<ProgressWindow> progress;
    const DWORD start = GetTickCount();
    bool quit = false;
    int quitCode = 0;
    while (!finished) {
        MsgWaitForMultipleObjects(1, &done, FALSE, kPoll, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(message.wParam);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!finished && !progress && GetTickCount() - start >= kProgressDelay) {
            progress = std::make_unique<ProgressWindow>(window_);
        }
        if (progress) {
            progress->Set(doneBytes, totalBytes);
        }
    }
    worker.join();
    progress.reset();
    CloseHandle(done);
    if (wasEnabled) {
        EnableWindow(window_, TRUE);
    }
    running_ = false;
    if (quit) {
        PostQuitMessage(quitCode);
    }
}

}  // namespace quillona::win32ui

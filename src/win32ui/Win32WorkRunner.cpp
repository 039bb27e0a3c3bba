#include "win32ui/Win32WorkRunner.h"

#include <atomic>
#include <thread>

namespace quillona::win32ui {

void Win32WorkRunner::Run(const std::function<void(const clsTransform::Progress&)>& work) {
    running_ = true;
    const bool wasEnabled = window_ != nullptr && IsWindowEnabled(window_);
    if (wasEnabled) {
        EnableWindow(window_, FALSE);
    }
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work([](std::uint64_t, std::uint64_t) {});
        finished = true;
        SetEvent(done);
    });
    // Messages are handled until the worker says it is done; a quit request waits for it and
    // then goes on to the loop outside.
    bool quit = false;
    int quitCode = 0;
    while (!finished) {
        MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT);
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
    }
    worker.join();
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

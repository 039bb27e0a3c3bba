// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/Win32DeferredWork.h"

#include <thread>

#include "win32ui/WindowServices.h"

namespace quillona::win32ui {
namespace {

constexpr wchar_t kClass[] = L"QuillonaDeferredWork";

}  // namespace

Win32DeferredWork::Win32DeferredWork() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Win32DeferredWork::Proc;
    wc.hInstance = Instance();
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);  // a second registration fails harmlessly
    window_ =
        CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance(), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32DeferredWork::~Win32DeferredWork() {
    Finish();
    DestroyWindow(window_);
}

void Win32DeferredWork::RunLater(std::chrono::milliseconds delay, std::function<void()> work) {
    const UINT_PTR id = next_++;
    pending_.emplace(id, Item{std::chrono::steady_clock::now() + delay, std::move(work)});
    SetTimer(window_, id, static_cast<UINT>(delay.count()), nullptr);
}

void Win32DeferredWork::Fire(UINT_PTR id) {
    KillTimer(window_, id);
    const auto it = pending_.find(id);
    if (it != pending_.end()) {
        auto work = std::move(it->second.work);
        pending_.erase(it);
        work();
    }
}

void Win32DeferredWork::Finish() {
    ending_ = true;
    while (!pending_.empty()) {
        const UINT_PTR id = pending_.begin()->first;
        Item item = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        KillTimer(window_, id);
        std::this_thread::sleep_until(item.due);
        item.work();
    }
}

LRESULT CALLBACK Win32DeferredWork::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        auto* self = reinterpret_cast<Win32DeferredWork*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr) {
            self->Fire(wParam);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace quillona::win32ui

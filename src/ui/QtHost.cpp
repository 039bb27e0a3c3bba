// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtHost.h"

#include <thread>

namespace quillona::ui {

void QtDeferredWork::RunLater(std::chrono::milliseconds delay, std::function<void()> work) {
    // Ids grow with each call, so the map keeps pieces in the order they were asked for.
    const int id = next_++;
    pending_.emplace(id, Item{std::chrono::steady_clock::now() + delay, std::move(work)});
    QTimer::singleShot(delay, &context_, [this, id] {
        const auto it = pending_.find(id);
        // A piece that Finish already ran is no longer in the map, so it never runs twice.
        if (it != pending_.end()) {
            auto w = std::move(it->second.work);
            pending_.erase(it);
            w();
        }
    });
}

void QtDeferredWork::Finish() {
    ending_ = true;
    while (!pending_.empty()) {
        Item item = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        // Waits out whatever is left of this piece's delay.
        std::this_thread::sleep_until(item.due);
        item.work();
    }
}

}  // namespace quillona::ui

#include "ui/QtHost.h"

namespace quillona::ui {

void QtDeferredWork::RunLater(std::chrono::milliseconds delay, std::function<void()> work) {
    const int id = next_++;
    pending_.emplace(id, std::move(work));
    QTimer::singleShot(delay, &context_, [this, id] {
        const auto it = pending_.find(id);
        if (it != pending_.end()) {
            auto w = std::move(it->second);
            pending_.erase(it);
            w();
        }
    });
}

void QtDeferredWork::RunAllNow() {
    while (!pending_.empty()) {
        auto w = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        w();
    }
}

}  // namespace quillona::ui

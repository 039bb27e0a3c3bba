// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtWorkRunner.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <thread>

namespace quillona::ui {

// The work runs on a new thread and reports (done, total) through its callback. This thread spins
// a local event loop that polls those counts every 50 ms. It returns only once the worker has
// ended.
void QtWorkRunner::Run(const std::function<void(const clsTransform::Progress&)>& work) {
    running_ = true;
    if (window_) {
        window_->setEnabled(false);
    }
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work([&](std::uint64_t d, std::uint64_t t) {
            total = t;
            done = d;
        });
        finished = true;
    });
    // The event loop runs until the worker is done; a progress dialog shows after a moment.
    QProgressDialog progress(QString::fromStdU16String(forms::kWorkNote), QString(), 0, 1000,
                             window_);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(forms::kWorkNoteDelayMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const std::uint64_t t = total;
        // Progress is scaled to the dialog's range of 0 to 1000. For example, 250 done of 1000
        // gives 250, and 3 of 4 gives 750. A total that is still 0 gives 0.
        progress.setValue(t == 0 ? 0 : static_cast<int>(done * 1000 / t));
        if (finished) {
            loop.quit();
        }
    });
    poll.start(50);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The worker's lambda holds references to these locals, so it is joined before they go out of
    // scope.
    worker.join();
    if (window_) {
        window_->setEnabled(true);
    }
    running_ = false;
}

}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// The requests to end that come from outside the windows: SIGTERM (a shutdown, `kill`), SIGHUP
// (the terminal or the session went), SIGINT (Ctrl-C). Each becomes a call on the event loop,
// so that the program ends the way its exit menu ends it: connection files retired, nothing
// half-written.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace quillona::ui {

class EndSignals final : public QObject {
  public:
    // From now on the three signals call `end` from the event loop (once).
    explicit EndSignals(std::function<void()> end);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

  private:
    std::function<void()> end_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace quillona::ui

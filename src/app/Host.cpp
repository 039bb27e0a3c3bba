// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Host.h"

namespace quillona {
namespace {

class MachineClock final : public Clock {
  public:
    std::tm Now() const override {
        const std::time_t now = std::time(nullptr);
        // The program reads the clock on its one user-interface thread.
        const std::tm* local = std::localtime(&now);
        return local != nullptr ? *local : std::tm{};
    }
};

}  // namespace

Clock& SystemClock() {
    static MachineClock clock;
    return clock;
}

}  // namespace quillona

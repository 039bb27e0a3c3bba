// SPDX-License-Identifier: GPL-3.0-or-later
// The two stores that the save-loop helper writes in turn, built the same way by the helper and
// by the test that kills it, so that the test knows both files byte for byte.
#pragma once

#include <string>

#include "store/clsAccounts.h"

namespace quillona::testing {

inline void FillSaveLoopStore(clsAccounts& store, int accounts) {
    store.Settings().IsWindowTop = accounts % 2 == 1;
    for (int i = 1; i <= accounts; ++i) {
        const std::string n = std::to_string(i);
        const std::u16string number(n.begin(), n.end());
        store.Add(static_cast<std::int16_t>(i), u"账号 " + number, u"host-" + number + u".example",
                  u"user", u"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF",
                  1024, 768, 1, u"DOMAIN", 0, u"2008/6/1/9:5", i % 3 == 0, kTypeRemoteDesktop, 0);
    }
}

// The small store has a few accounts, the large one enough to make its save take a while.
inline constexpr int kSmallStoreAccounts = 3;
inline constexpr int kLargeStoreAccounts = 2000;

}  // namespace quillona::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// Saves two different stores into a profile folder in turn, forever, until it is killed.
#include <cstdio>
#include <string>

#include "platform/utf.h"
#include "save_loop_stores.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: save_loop_helper PROFILE\n", stderr);
        return 2;
    }
    const std::u16string profile = quillona::platform::Utf8ToUtf16(argv[1]);
    quillona::clsAccounts small(profile);
    quillona::clsAccounts large(profile);
    quillona::testing::FillSaveLoopStore(small, quillona::testing::kSmallStoreAccounts);
    quillona::testing::FillSaveLoopStore(large, quillona::testing::kLargeStoreAccounts);
    std::fputs("ready\n", stdout);  // the test kills at a random moment from here on
    std::fflush(stdout);
    for (;;) {
        for (quillona::clsAccounts* store : {&large, &small}) {
            if (!store->SaveAccounts().ok) {
                return 1;
            }
        }
    }
}

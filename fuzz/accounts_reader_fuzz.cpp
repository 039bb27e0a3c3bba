// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as Accounts.dat: the reader never fails, and what it reads saves and reads back the
// same (once its texts have passed through the ANSI code page, as every saved text does).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ansi.h"
#include "store/clsAccounts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quillona::clsAccounts;
    clsAccounts first(u"");
    first.LoadAccountsBytes(std::string(reinterpret_cast<const char*>(data), size));
    const std::string saved = first.AccountsBytes();

    clsAccounts second(u"");
    second.LoadAccountsBytes(saved);
    if (second.TotalAccounts() != first.TotalAccounts() ||
        second.AccountsText() !=
            quillona::platform::FromAnsi(quillona::platform::ToAnsi(first.AccountsText())) ||
        second.AccountsBytes() != saved) {
        std::abort();
    }
    return 0;
}

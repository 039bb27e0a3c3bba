// SPDX-License-Identifier: GPL-3.0-or-later
// One account slot of the store.
#pragma once

#include <cstdint>
#include <string>

namespace quillona {

// Account type codes, also the item numbers of the account editor's type list.
enum AccountType : std::int16_t {
    kTypeRemoteDesktop = 0,
    kTypeWeb = 1,
    kTypeQQ = 2,
    kTypeTM = 3,
    kTypeQQGame = 4,
};

struct AccountRecord {
    std::int16_t Index = 0;  // position 1 ... TotalAccounts; 0 in a free slot
    std::u16string Title;
    std::u16string Address;  // empty: the slot is free
    std::u16string Username;
    std::u16string Password;  // the enciphered password text, never the plain password
    std::int16_t DesktopWidth = 1024;
    std::int16_t DesktopHeight = 768;
    std::int16_t ScreenMode = 1;  // 1 windowed, 2 full screen
    std::u16string Domain;
    std::u16string LastDate;
    bool Checked = false;
    std::int16_t Authentication = 0;
    std::int16_t Types = 0;
    std::int16_t Icons = 0;

    bool operator==(const AccountRecord&) const = default;

    // The title as the list shows it and the connection file is named: without leading and
    // trailing spaces (the stored title keeps them).
    std::u16string ShownTitle() const {
        const std::size_t first = Title.find_first_not_of(u' ');
        if (first == std::u16string::npos) {
            return {};
        }
        return Title.substr(first, Title.find_last_not_of(u' ') - first + 1);
    }
};

// What makes an account the same account to two writers of the file: its title, address,
// user name, domain and type. A new last-use date or check mark, or another place in the list,
// leaves it the same account.
struct AccountIdentity {
    std::u16string Title;
    std::u16string Address;
    std::u16string Username;
    std::u16string Domain;
    std::int16_t Types = 0;

    static AccountIdentity Of(const AccountRecord& r) {
        return {r.Title, r.Address, r.Username, r.Domain, r.Types};
    }
    bool operator==(const AccountIdentity&) const = default;
};

}  // namespace quillona

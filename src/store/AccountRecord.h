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
};

}  // namespace quillona

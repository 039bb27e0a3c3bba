// The account store: every account of the user in memory, addressed by position (1-based, the
// main list's row number), with the settings and the messenger program paths, and the reading
// and writing of Profiles/Accounts.dat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/AccountRecord.h"
#include "store/Settings.h"

namespace quillona {

// The key under which account passwords are enciphered (clsAES) in the store.
inline constexpr char16_t kAccountPasswordKey[] = u"9A3B7C1D5E2F40618273A4B5C6D7E8F0";
// The RC4 key of the whole accounts file.
inline constexpr char16_t kAccountsFileKey[] = u"5D2E8A41F7C093B6";

// The outcome of a save: ok, or why not (in words the windows show).
struct SaveResult {
    bool ok = true;
    std::u16string error;
};

class clsAccounts {
  public:
    // The store works on `profileFolder`/Accounts.dat; the program passes its folder followed
    // by Profiles.
    explicit clsAccounts(std::u16string profileFolder);

    std::int16_t TotalAccounts() const;
    void TotalAccounts(std::int16_t value);
    const std::u16string& QQPath() const;
    void QQPath(std::u16string value);
    const std::u16string& TMPath() const;
    void TMPath(std::u16string value);
    const std::u16string& QQGamePath() const;
    void QQGamePath(std::u16string value);

    void Add(std::int16_t mIndex, std::u16string_view mTitle, std::u16string_view mAddress,
             std::u16string_view mUsername, std::u16string_view mPassWord,
             std::int16_t mDesktopWidth, std::int16_t mDesktopHeight, std::int16_t mScreenMode,
             std::u16string_view mDomain, std::int16_t mAuthentication,
             std::u16string_view mLastDate, bool mChecked, std::int16_t mTypes,
             std::int16_t mIcons);
    void UpdateByPosition(std::int16_t mIndex, std::u16string_view mTitle,
                          std::u16string_view mAddress, std::u16string_view mUsername,
                          std::u16string_view mPassWord, std::int16_t mDesktopWidth,
                          std::int16_t mDesktopHeight, std::int16_t mScreenMode,
                          std::u16string_view mDomain, std::int16_t mAuthentication,
                          std::u16string_view mLastDate, bool mChecked, std::int16_t mTypes,
                          std::int16_t mIcons);
    void Remove(std::int16_t mIndex);
    void UpdateChecked(std::int16_t mIndex, bool value);
    void UpdateLastLoginDate(std::int16_t mIndex, std::u16string_view value);
    void UpPositon(std::int16_t mIndex);  // spelled so
    void DownPosition(std::int16_t mIndex);

    std::u16string GetTitleByPosition(std::int16_t mIndex) const;  // trimmed of spaces
    std::u16string GetAddressByPosition(std::int16_t mIndex) const;
    std::u16string GetUsernameByPosition(std::int16_t mIndex) const;
    std::u16string GetLastLoginDateByPosition(std::int16_t mIndex) const;
    // The deciphered password, its zero padding (trailing U+0000) left in.
    std::u16string GetPasswordByPosition(std::int16_t mIndex) const;
    std::int16_t GetWidthByPosition(std::int16_t mIndex) const;
    std::int16_t GetHeightByPosition(std::int16_t mIndex) const;
    std::int16_t GetScreenByPosition(std::int16_t mIndex) const;
    std::u16string GetDomainByPosition(std::int16_t mIndex) const;
    std::int16_t GetAuthenticationByPosition(std::int16_t mIndex) const;
    std::int16_t GetTypesByPosition(std::int16_t mIndex) const;
    std::int16_t GetIconsByPosition(std::int16_t mIndex) const;
    bool GetCheckedByPosition(std::int16_t mIndex) const;

    // Writes Accounts.dat whole; on failure the old file stays and the result says why.
    SaveResult SaveAccounts();
    // Sets every default, then reads Accounts.dat when there is one.
    void ReadAccounts();

    // The one settings record, read and changed directly by the windows.
    quillona::Settings& Settings() { return settings_; }
    const quillona::Settings& Settings() const { return settings_; }

    const std::u16string& ProfileFolder() const { return profileFolder_; }
    std::u16string AccountsFilePath() const;
    // The slots in array order (free ones included), as the file writer visits them.
    const std::vector<AccountRecord>& Slots() const { return slots_; }

  private:
    std::u16string profileFolder_;
    quillona::Settings settings_ = quillona::Settings::Defaults();
    std::vector<AccountRecord> slots_;
    std::int16_t totalAccounts_ = 0;
    std::u16string qqPath_;
    std::u16string tmPath_;
    std::u16string qqGamePath_;
};

// The messenger install folders from the registry (HKEY_LOCAL_MACHINE), or "".
std::u16string GetQQInstallDir();
std::u16string GetQQGameHallDir();

}  // namespace quillona

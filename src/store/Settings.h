// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide settings, kept in the [Setting] section of Accounts.dat.
#pragma once

#include <string>

namespace quillona {

struct Settings {
    std::u16string LoginPwd;  // MD5Digest (32) of the management password
    bool IsCloseAfterRun = false;
    bool IsDblClkRun = true;
    bool IsSaveRdpFile = false;
    bool IsMinSysTray = false;
    bool IsWindowTop = false;

    // The defaults before the file is read: no management password, double click starts.
    static Settings Defaults();
    // True when LoginPwd is anything but the digest of the empty text.
    bool HasManagementPassword() const;

    bool operator==(const Settings&) const = default;
};

}  // namespace quillona

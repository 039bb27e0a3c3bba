// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Settings.h"

#include "crypto/basMD5.h"

namespace quillona {

Settings Settings::Defaults() {
    Settings s;
    // The default holds the digest of empty text, which HasManagementPassword reads as having no
    // password.
    s.LoginPwd = basMD5::MD5Digest(u"", 32);
    return s;
}

bool Settings::HasManagementPassword() const {
    return LoginPwd != basMD5::MD5Digest(u"", 32);
}

}  // namespace quillona

// SPDX-License-Identifier: GPL-3.0-or-later
// The machine-bound blob of Linux: its layout and its binding to the machine identity.
#include <gtest/gtest.h>

#include "crypto/hex.h"
#include "launch/clsCryptData.h"
#include "launch/launch_support.h"

namespace quillona {

bool testing::MachineHasIdentity() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (ReadBytes(file).find_first_not_of(" \t\r\n") != std::string::npos) {
            return true;
        }
    }
    return false;
}

namespace {

using testing::Profile;
using testing::WriteBytes;

TEST(CryptDataPosixTest, BlobIsVersionNonceCipherTextAndTag) {
    Profile p;
    const std::u16string hex = clsCryptData(p.binding).EncryptString(u"abc");
    std::string blob;
    HexToBytes(hex, blob);
    ASSERT_EQ(blob.size(), 1u + 12u + 6u + 16u);  // UTF-16LE: two bytes a character, no NUL
    EXPECT_EQ(blob[0], 1);
    // A new nonce each time.
    EXPECT_NE(clsCryptData(p.binding).EncryptString(u"abc"), hex);
}

TEST(CryptDataPosixTest, OpensOnlyUnderTheSameMachineIdentity) {
    Profile p;
    const std::u16string blob = clsCryptData(p.binding).EncryptString(u"s3cret");

    platform::MachineBinding other;
    other.identityFile = p.dir.path() / "other-machine-id";
    WriteBytes(other.identityFile, "fedcba9876543210fedcba9876543210\n");
    EXPECT_EQ(clsCryptData(other).DecryptString(blob), u"");

    // The same identity, written without its line end, is the same machine.
    platform::MachineBinding same;
    same.identityFile = p.dir.path() / "same-machine-id";
    WriteBytes(same.identityFile, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(clsCryptData(same).DecryptString(blob), u"s3cret");

    // Without an identity nothing is protected or opened.
    platform::MachineBinding none;
    none.identityFile = p.dir.path() / "absent";
    EXPECT_EQ(clsCryptData(none).EncryptString(u"s3cret"), u"");
    EXPECT_EQ(clsCryptData(none).DecryptString(blob), u"");
    WriteBytes(none.identityFile, "\n");
    EXPECT_EQ(clsCryptData(none).EncryptString(u"s3cret"), u"");
}

TEST(CryptDataPosixTest, MachinesOwnIdentityWorks) {
    if (!testing::MachineHasIdentity()) {
        GTEST_SKIP() << "this machine has no machine-id";
    }
    clsCryptData crypt;
    const std::u16string blob = crypt.EncryptString(u"s3cret");
    ASSERT_FALSE(blob.empty()) << "the machine has an identity, yet nothing was protected";
    EXPECT_EQ(crypt.DecryptString(blob), u"s3cret");
}

}  // namespace
}  // namespace quillona

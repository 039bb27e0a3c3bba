// SPDX-License-Identifier: GPL-3.0-or-later
// Protecting a secret so that only this machine can read it back.
//
// Windows: the operating system's Data Protection service, bound to the local machine. Linux:
// AES-256-GCM under a key derived (HKDF-SHA256) from the machine's identity file; the blob is a
// version byte, a 12-byte nonce, the cipher text and a 16-byte tag, and it opens only where the
// same machine identity is found. Neither function throws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillona::platform {

// Where the machine's identity is read on platforms that derive the key from it. An empty path
// means the machine's own (/etc/machine-id, else /var/lib/dbus/machine-id); tests give a file
// of their own. Windows binds blobs to the machine itself and ignores the path.
struct MachineBinding {
    std::filesystem::path identityFile;
};

// The protected blob of the bytes, or nothing when the service refuses.
std::optional<std::string> ProtectData(std::string_view plain, const MachineBinding& binding = {});
// The bytes inside a blob, or nothing when the blob is not one of this machine's or damaged.
std::optional<std::string> UnprotectData(std::string_view blob, const MachineBinding& binding = {});

}  // namespace quillona::platform

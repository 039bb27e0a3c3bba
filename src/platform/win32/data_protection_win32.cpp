// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// after windows.h, which it needs
#include <wincrypt.h>

#include "platform/data_protection.h"

namespace quillona::platform {
namespace {

DATA_BLOB BlobOf(std::string_view bytes) {
    DATA_BLOB blob{};
    blob.cbData = static_cast<DWORD>(bytes.size());
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    return blob;
}

std::string TakeOutput(DATA_BLOB& out) {
    std::string bytes;
    if (out.pbData != nullptr) {
        bytes.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
        SecureZeroMemory(out.pbData, out.cbData);
        LocalFree(out.pbData);
    }
    return bytes;
}

}  // namespace

// CRYPTPROTECT_LOCAL_MACHINE (4): any user of this machine can open the blob, as the Remote
// Desktop client expects of a connection file's password. No description, no extra entropy.
std::optional<std::string> ProtectData(std::string_view plain, const MachineBinding&) {
    if (plain.size() > 0x7fff'0000) {
        return std::nullopt;
    }
    DATA_BLOB in = BlobOf(plain);
    DATA_BLOB entropy{};
    CRYPTPROTECT_PROMPTSTRUCT prompt{};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, &entropy, nullptr, &prompt, CRYPTPROTECT_LOCAL_MACHINE,
                          &out)) {
        return std::nullopt;
    }
    return TakeOutput(out);
}

// CRYPTPROTECT_UI_FORBIDDEN (1): never ask the user anything.
std::optional<std::string> UnprotectData(std::string_view blob, const MachineBinding&) {
    if (blob.empty() || blob.size() > 0x7fff'0000) {
        return std::nullopt;
    }
    DATA_BLOB in = BlobOf(blob);
    DATA_BLOB entropy{};
    CRYPTPROTECT_PROMPTSTRUCT prompt{};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, &prompt, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
        return std::nullopt;
    }
    return TakeOutput(out);
}

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/data_protection.h"
#include "platform/files.h"

namespace quillona::platform {
namespace {

// The first byte of every blob; UnprotectData refuses a blob whose first byte differs, before any
// key is derived.
constexpr unsigned char kVersion = 1;
// Blob layout is version (1) + nonce (12) + ciphertext (same length as the plaintext) + tag (16),
// so a 5-byte plaintext gives a 34-byte blob.
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Salt and info both feed HKDF, so changing either one changes the key and blobs made before no
// longer open.
constexpr std::string_view kSalt = "quillona machine-bound data";
constexpr std::string_view kInfo = "data protection key v1";

using Key = std::array<unsigned char, kKeySize>;

// Deleters let unique_ptr free the OpenSSL contexts on every return path.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;

// Views the same characters as unsigned bytes for OpenSSL, without copying.
const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The machine's identity: the first line of its identity file, without surrounding blanks.
std::optional<std::string> MachineIdentity(const MachineBinding& binding) {
    std::optional<std::string> text;
    if (!binding.identityFile.empty()) {
        text = ReadWholeFile(binding.identityFile);
    } else {
        // The dbus file is read when /etc/machine-id is missing or holds only blanks; an explicit
        // identity file gets no such fallback.
        text = ReadWholeFile("/etc/machine-id");
        if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) {
            text = ReadWholeFile("/var/lib/dbus/machine-id");
        }
    }
    if (!text) {
        return std::nullopt;
    }
    const auto first = text->find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    // With no line break, npos is passed as the length and the rest of the text is kept: "  abc
    // \n" gives first 2, end 6, then "abc " trimmed to "abc".
    const auto end = text->find_first_of("\r\n", first);
    std::string id = text->substr(first, end == std::string::npos ? end : end - first);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\t')) {
        id.pop_back();
    }
    return id;
}

// HKDF-SHA256 over the machine identity, so the same identity always yields the same key; any
// failed step or a short output gives no key.
std::optional<Key> DeriveKey(const MachineBinding& binding) {
    const std::optional<std::string> id = MachineIdentity(binding);
    if (!id) {
        return std::nullopt;
    }
    PkeyCtx ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    Key key{};
    std::size_t length = key.size();
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), Bytes(kSalt), static_cast<int>(kSalt.size())) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), Bytes(*id), static_cast<int>(id->size())) <= 0 ||
        EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), Bytes(kInfo), static_cast<int>(kInfo.size())) <= 0 ||
        EVP_PKEY_derive(ctx.get(), key.data(), &length) <= 0 || length != key.size()) {
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::optional<std::string> ProtectData(std::string_view plain, const MachineBinding& binding) {
    const std::optional<Key> key = DeriveKey(binding);
    // The limit keeps every length within the int that the OpenSSL calls take.
    if (!key || plain.size() > 0x7fff'0000) {
        return std::nullopt;
    }
    std::string blob(1 + kNonceSize + plain.size() + kTagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    out[0] = kVersion;
    unsigned char* nonce = out + 1;
    unsigned char* body = nonce + kNonceSize;
    // A fresh random nonce for each call; without random bytes nothing is produced.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) {
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    // n takes the bytes written by each update (none for the version byte, which is only
    // authenticated); n plus tail must equal the plaintext length.
    int n = 0;
    int tail = 0;
    // The version byte is authenticated too, so that a blob cannot be relabelled.
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, out, 1) != 1 ||
        EVP_EncryptUpdate(ctx.get(), body, &n, Bytes(plain), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), body + n, &tail) != 1 ||
        static_cast<std::size_t>(n + tail) != plain.size() ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            body + plain.size()) != 1) {
        return std::nullopt;
    }
    return blob;
}

// A blob too short to hold the version, nonce and tag, or with another version, is refused without
// deriving a key.
std::optional<std::string> UnprotectData(std::string_view blob, const MachineBinding& binding) {
    if (blob.size() < 1 + kNonceSize + kTagSize ||
        static_cast<unsigned char>(blob[0]) != kVersion || blob.size() > 0x7fff'0000) {
        return std::nullopt;
    }
    const std::optional<Key> key = DeriveKey(binding);
    if (!key) {
        return std::nullopt;
    }
    const unsigned char* in = Bytes(blob);
    const unsigned char* nonce = in + 1;
    const unsigned char* body = nonce + kNonceSize;
    // For a 34-byte blob, 34 - 1 - 12 - 16 = 5 plaintext bytes.
    const std::size_t bodySize = blob.size() - 1 - kNonceSize - kTagSize;
    std::array<unsigned char, kTagSize> tag{};
    std::copy(body + bodySize, body + bodySize + kTagSize, tag.begin());

    std::string plain(bodySize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    int tail = 0;
    // The tag is set before the final step, which fails on a wrong key or any changed byte, so no
    // plaintext is returned then.
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, in, 1) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &n, body, static_cast<int>(bodySize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                            tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + n, &tail) != 1) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
// The Remote Desktop password blob: a password protected for this machine, as upper-case hex.
//
// The text is protected as its UTF-16LE code units (no terminating NUL) with the platform's
// data protection. Hex is read leniently (any non-hex character is skipped); every failure gives
// "". The object keeps no protected bytes once a call has returned.
#pragma once

#include <string>
#include <string_view>

#include "platform/data_protection.h"

namespace quillona {

class clsCryptData {
  public:
    clsCryptData() = default;
    // Binds blobs to another machine identity than the machine's own (tests).
    explicit clsCryptData(platform::MachineBinding binding) : binding_(std::move(binding)) {}

    // Empties the output bytes.
    void Clear();
    // The upper-case hex of the protected text, or "".
    std::u16string EncryptString(std::u16string_view text);
    // The text inside a hex blob of this machine, or "". An odd last byte is dropped.
    std::u16string DecryptString(std::u16string_view blobText);

  private:
    platform::MachineBinding binding_;
    std::string output_;  // the blob of the last protection, until it is written as hex
};

}  // namespace quillona

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk_identity.h"

namespace quillona::platform {

std::array<std::uint8_t, 32> IdentifyRequest(std::uint8_t drive) {
    std::array<std::uint8_t, 32> request{};
    request[0] = 0x00;  // buffer size 512, little-endian
    request[1] = 0x02;
    request[4] = 0;                                                     // features
    request[5] = 1;                                                     // sector count
    request[6] = 1;                                                     // sector number
    request[9] = static_cast<std::uint8_t>(0xA0 | ((drive & 1) << 4));  // drive/head
    request[10] = 0xEC;                                                 // IDENTIFY DEVICE
    request[12] = drive;
    return request;
}

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
// The 512 bytes a disk answers to ATA IDENTIFY DEVICE, read straight from the drive.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quillona::platform {

using IdentifyBlock = std::array<std::uint8_t, 512>;

enum class DiskOpen {
    kOpened,           // the device was opened; the data is what it answered (zero if nothing)
    kCannotOpen,       // no such drive, or no right to open it
    kIllegalPlatform,  // a system the reader has no way for
};

struct IdentifyData {
    DiskOpen status = DiskOpen::kCannotOpen;
    IdentifyBlock data{};
};

// The SMART request that asks drive `drive` for its IDENTIFY data: 32 bytes, little-endian,
// buffer size 512, sector count and number 1, drive/head 0xA0 with bit 4 the drive's low bit,
// command 0xEC, the drive number at offset 12.
std::array<std::uint8_t, 32> IdentifyRequest(std::uint8_t drive);

// The system as the reader names it: "WNT", "W95", "W98", "32S" or "Unk" on Windows, "Linux"
// on Linux.
std::u16string DiskPlatform();

// Asks physical drive `drive` (0 the first) for its IDENTIFY data. Windows: SMART through
// DeviceIoControl on \\.\PhysicalDriveN. Linux: HDIO_GET_IDENTITY on the n-th disk of
// /sys/block (loop, RAM and mapped devices left out, in name order). A refused request leaves
// the data zero.
IdentifyData ReadIdentify(std::uint8_t drive);

}  // namespace quillona::platform

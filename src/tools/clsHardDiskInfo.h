// SPDX-License-Identifier: GPL-3.0-or-later
// The disk identity reader: a physical drive's model number, serial number and firmware
// revision, from the data the drive answers to ATA IDENTIFY DEVICE.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/disk_identity.h"

namespace quillona {

// A numbered failure of the reader, with its description.
struct DiskError {
    int Number = 0;
    std::u16string Description;
    bool operator==(const DiskError&) const = default;
};
inline constexpr int kIllegalDriveNumber = 10000;
inline constexpr int kIllegalPlatform = 10002;
inline constexpr int kErrorOnCreateFile = 10003;

// A text the reader gives, or the failure that stopped it.
struct DiskText {
    std::u16string Text;
    std::optional<DiskError> Error;
};

// The three texts of the IDENTIFY data.
enum class IdentifyKind { kModelNumber = 0, kSerialNumber = 1, kFirmwareRevision = 2 };

// The text of one kind: the data range's words in order, each word's second byte before its
// first, one character per byte through the ANSI code page, ended by the first zero byte,
// without leading and trailing spaces.
std::u16string IdentifyText(const platform::IdentifyBlock& data, IdentifyKind kind);

class clsHardDiskInfo {
  public:
    using Reader = std::function<platform::IdentifyData(std::uint8_t)>;

    // The platform's reader, or another (tests).
    explicit clsHardDiskInfo(Reader reader = platform::ReadIdentify,
                             std::u16string platform = platform::DiskPlatform());

    std::uint8_t CurrentDrive() const { return drive_; }
    // Drives 0 to 3; 4 or more is error 10000 "Illegal Drive Number", the number kept.
    std::optional<DiskError> CurrentDrive(int drive);
    const std::u16string& Platform() const { return platform_; }

    DiskText GetModelNumber() const { return ReadIdentifyText(IdentifyKind::kModelNumber); }
    DiskText GetSerialNumber() const { return ReadIdentifyText(IdentifyKind::kSerialNumber); }
    DiskText GetFirmwareRevision() const {
        return ReadIdentifyText(IdentifyKind::kFirmwareRevision);
    }

  private:
    DiskText ReadIdentifyText(IdentifyKind kind) const;

    Reader reader_;
    std::u16string platform_;
    std::uint8_t drive_ = 0;
};

}  // namespace quillona

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/clsHardDiskInfo.h"

#include <string_view>
#include <utility>

#include "platform/ansi.h"

namespace quillona {
namespace {

// A slice of the IDENTIFY data in bytes: its start and its length, which is always even.
struct Range {
    std::size_t first;
    std::size_t size;
};

// The bytes of each kind in the 512-byte data: model words 27-46, serial 10-19, firmware
// 23-26.
constexpr Range kRanges[] = {{54, 40}, {20, 20}, {46, 8}};

}  // namespace

std::u16string IdentifyText(const platform::IdentifyBlock& data, IdentifyKind kind) {
    // The enum's values 0, 1 and 2 index kRanges, so its order must stay model, serial, firmware.
    const Range range = kRanges[static_cast<int>(kind)];
    // ATA strings hold two characters per 16-bit word, the first in the high byte.
    std::string bytes;
    // For the model the loop runs at = 54, 56 … 92: twenty words give forty characters.
    for (std::size_t at = range.first; at < range.first + range.size; at += 2) {
        bytes += static_cast<char>(data[at + 1]);
        bytes += static_cast<char>(data[at]);
    }
    // Everything from the first zero byte on is dropped; with no zero the whole range stays.
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    std::u16string text;
    for (const char c : bytes) {
        // Each byte is converted on its own; a byte the code page cannot map becomes "?".
        const std::u16string ch = platform::FromAnsi(std::string_view(&c, 1));
        text += ch.empty() ? std::u16string(u"?") : ch;
    }
    const std::size_t first = text.find_first_not_of(u' ');
    // A text of only spaces, or an empty one, gives an empty result.
    if (first == std::u16string::npos) {
        return {};
    }
    // For "  AB  " first is 2 and the last non-space is 3, so the substring is "AB", length 2.
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

clsHardDiskInfo::clsHardDiskInfo(Reader reader, std::u16string platform)
    : reader_(std::move(reader)), platform_(std::move(platform)) {}

std::optional<DiskError> clsHardDiskInfo::CurrentDrive(int drive) {
    // A rejected number leaves drive_ as it was.
    if (drive < 0 || drive >= 4) {
        return DiskError{kIllegalDriveNumber, u"Illegal Drive Number"};
    }
    drive_ = static_cast<std::uint8_t>(drive);
    return std::nullopt;
}

DiskText clsHardDiskInfo::ReadIdentifyText(IdentifyKind kind) const {
    // Every Get call reads the drive again through the reader; nothing is cached.
    const platform::IdentifyData read = reader_(drive_);
    switch (read.status) {
        case platform::DiskOpen::kIllegalPlatform:
            return {{}, DiskError{kIllegalPlatform, u"Illegal platform (only WNT, W98 or W95)"}};
        case platform::DiskOpen::kCannotOpen:
            return {{}, DiskError{kErrorOnCreateFile, u"Error on CreateFile"}};
        case platform::DiskOpen::kOpened:
            break;
    }
    return {IdentifyText(read.data, kind), std::nullopt};
}

}  // namespace quillona

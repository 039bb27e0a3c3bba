// SPDX-License-Identifier: GPL-3.0-or-later
// A disk's IDENTIFY data on Windows, through the SMART interface.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/disk_identity.h"

namespace quillona::platform {
namespace {

constexpr DWORD kSmartReceiveDriveData = 0x0007C088;

}  // namespace

// Maps the platform id from GetVersionExA to a three-letter code. On platform 1 a nonzero minor
// version gives "W98", so 4.10 reads as W98 and 4.0 as W95. An unknown id or a failed call gives
// "Unk".
std::u16string DiskPlatform() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;  // 148 bytes
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&info)) {
        return u"Unk";
    }
#pragma GCC diagnostic pop
    switch (info.dwPlatformId) {
        case 0:
            return u"32S";
        case 1:
            return info.dwMinorVersion != 0 ? u"W98" : u"W95";
        case 2:
            return u"WNT";
        default:
            return u"Unk";
    }
}

IdentifyData ReadIdentify(std::uint8_t drive) {
    IdentifyData result;
    const std::u16string platform = DiskPlatform();
    HANDLE device = INVALID_HANDLE_VALUE;
    // Only WNT, W95 and W98 lead to a device. On NT the drive number picks the device name, so
    // drive 1 opens \\.\PhysicalDrive1; the W95/W98 branch opens the same device for every drive.
    if (platform == u"WNT") {
        const std::string name = "\\\\.\\PhysicalDrive" + std::to_string(drive);
        device =
            CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    } else if (platform == u"W95" || platform == u"W98") {
        device = CreateFileA("\\\\.\\Smartvsd", 0, 0, nullptr, CREATE_NEW, 0, nullptr);
    } else {
        result.status = DiskOpen::kIllegalPlatform;
        return result;
    }
    // A failed open returns the result with the status it was constructed with.
    if (device == INVALID_HANDLE_VALUE) {
        return result;
    }
    result.status = DiskOpen::kOpened;
    const std::array<std::uint8_t, 32> request = IdentifyRequest(drive);
    std::uint8_t reply[528] = {};
    DWORD returned = 0;
    // A refused request leaves the reply zero, which reads as empty texts.
    if (DeviceIoControl(device, kSmartReceiveDriveData, const_cast<std::uint8_t*>(request.data()),
                        static_cast<DWORD>(request.size()), reply, sizeof reply, &returned,
                        nullptr)) {
        // Only result.data.size() bytes are copied, starting 16 bytes into the reply.
        std::memcpy(result.data.data(), reply + 16, result.data.size());
    }
    CloseHandle(device);
    return result;
}

}  // namespace quillona::platform

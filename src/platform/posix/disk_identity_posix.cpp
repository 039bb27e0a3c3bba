// SPDX-License-Identifier: GPL-3.0-or-later
// A disk's IDENTIFY data on Linux, through the HDIO_GET_IDENTITY request of the ATA drivers.
#include <fcntl.h>
#include <linux/hdreg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/disk_identity.h"

namespace quillona::platform {
namespace {

namespace fs = std::filesystem;

// Whole disks, in name order: what /sys/block lists, without loop, RAM, compressed-RAM,
// device-mapper, software RAID, optical and network block devices.
std::vector<std::string> Disks() {
    static constexpr std::string_view kNotDisks[] = {"loop", "ram", "zram", "dm-",
                                                     "md",   "sr",  "fd",   "nbd"};
    std::vector<std::string> disks;
    std::error_code ec;
    for (fs::directory_iterator it("/sys/block", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool skipped = std::any_of(std::begin(kNotDisks), std::end(kNotDisks),
                                         [&](std::string_view p) { return name.starts_with(p); });
        if (!skipped) {
            disks.push_back(name);
        }
    }
    std::sort(disks.begin(), disks.end());
    return disks;
}

}  // namespace

std::u16string DiskPlatform() {
    return u"Linux";
}

IdentifyData ReadIdentify(std::uint8_t drive) {
    IdentifyData result;
    const std::vector<std::string> disks = Disks();
    if (drive >= disks.size()) {
        return result;  // no such drive: it cannot be opened
    }
    const std::string device = "/dev/" + disks[drive];
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return result;
    }
    result.status = DiskOpen::kOpened;
    std::uint8_t data[512] = {};
    if (::ioctl(fd, HDIO_GET_IDENTITY, data) == 0) {
        std::copy(std::begin(data), std::end(data), result.data.begin());
    }
    ::close(fd);
    return result;
}

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Host names through Winsock 1.1, started and released around each lookup.
#include <winsock2.h>

#include "platform/ansi.h"
#include "platform/host_lookup.h"

namespace quillona::platform {
namespace {

// Winsock 1.1 or later with at least one socket.
bool StartWinsock() {
    // Asks for version 1.1. The version word keeps the major number in its low byte, so a granted
    // 1.0 fails. Each successful WSAStartup is matched by WSACleanup: here on a rejected version,
    // and in ResolveIPv4 after the lookup.
    WSADATA data{};
    if (WSAStartup(0x0101, &data) != 0) {
        return false;
    }
    const int major = LOBYTE(data.wVersion);
    const int minor = HIBYTE(data.wVersion);
    if (major < 1 || (major == 1 && minor < 1) || data.iMaxSockets < 1) {
        WSACleanup();
        return false;
    }
    return true;
}

}  // namespace

std::optional<IPv4Address> ResolveIPv4(const std::u16string& name) {
    if (!StartWinsock()) {
        return std::nullopt;
    }
    std::optional<IPv4Address> found;
    // Only an IPv4 entry with at least one address is used, and only its first address, whose four
    // bytes are copied in the order given.
    const hostent* entry = gethostbyname(ToAnsi(name).c_str());
    if (entry != nullptr && entry->h_addrtype == AF_INET && entry->h_length == 4 &&
        entry->h_addr_list != nullptr && entry->h_addr_list[0] != nullptr) {
        IPv4Address address;
        for (int i = 0; i < 4; ++i) {
            address[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(entry->h_addr_list[0][i]);
        }
        found = address;
    }
    WSACleanup();
    return found;
}

}  // namespace quillona::platform

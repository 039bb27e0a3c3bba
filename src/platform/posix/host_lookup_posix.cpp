// SPDX-License-Identifier: GPL-3.0-or-later
// Host names through getaddrinfo, IPv4 only.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/host_lookup.h"
#include "platform/utf.h"

namespace quillona::platform {

// Refuses an empty name or one holding a NUL that c_str would cut short, then returns the first
// IPv4 entry getaddrinfo gives; a failed lookup gives nothing.
std::optional<IPv4Address> ResolveIPv4(const std::u16string& name) {
    const std::string host = Utf16ToUtf8(name);
    if (host.empty() || host.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || list == nullptr) {
        return std::nullopt;
    }
    std::optional<IPv4Address> found;
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr != nullptr) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            IPv4Address address;
            // The four bytes are copied as sin_addr holds them, in network byte order.
            std::memcpy(address.data(), &in->sin_addr, 4);
            found = address;
            break;
        }
    }
    // The list is freed whether or not an address was found.
    freeaddrinfo(list);
    return found;
}

}  // namespace quillona::platform

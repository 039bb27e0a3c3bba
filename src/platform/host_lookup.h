// SPDX-License-Identifier: GPL-3.0-or-later
// Host names to IPv4 addresses, through the machine's resolver.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillona::platform {

using IPv4Address = std::array<std::uint8_t, 4>;

// The first IPv4 address the resolver lists for the name, or nothing when the name does not
// resolve (or the resolver cannot be used). Windows: Winsock 1.1 gethostbyname, the name in the
// ANSI code page; Linux: getaddrinfo for AF_INET, the name in UTF-8.
std::optional<IPv4Address> ResolveIPv4(const std::u16string& name);

}  // namespace quillona::platform

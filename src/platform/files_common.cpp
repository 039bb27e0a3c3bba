// SPDX-License-Identifier: GPL-3.0-or-later
// File services that need nothing but the standard library, shared by both platforms.
#include <fstream>

#include "platform/files.h"

namespace quillona::platform {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), size);
    if (in.gcount() != size) {
        return std::nullopt;
    }
    return bytes;
}

std::filesystem::path ReplacementTarget(const std::filesystem::path& path) {
    // Link by link, so that a link to a file not there yet leads to where it will be.
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(at, ec)) {
            return at;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) {
            return at;
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return path;  // a loop of links: the save replaces the first one
}

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/chunk_writer.h"

namespace quillona {

// Only the first buffer is allocated here; Write sizes the second when it is first needed, so a
// file of one chunk never allocates it.
ChunkWriter::ChunkWriter(platform::FileReplacement& out, std::size_t bufferSize) : out_(out) {
    buffers_[0].resize(bufferSize);
}

bool ChunkWriter::Write(std::size_t size) {
    // Waiting here makes sure the buffer handed out next is no longer being written.
    if (!Wait()) {
        return false;
    }
    const std::uint8_t* data = buffers_[current_].data();
    std::vector<std::uint8_t>& next = buffers_[current_ ^ 1];
    if (next.empty()) {
        next.resize(buffers_[current_].size());
    }
    current_ ^= 1;
    try {
        pending_ =
            std::async(std::launch::async, [this, data, size] { return out_.Write(data, size); });
        return true;
    } catch (...) {
        return out_.Write(data, size);
    }
}

std::u16string ReadFailedText(std::u16string_view source) {
    return u"无法读取文件：" + std::u16string(source);
}

std::u16string WriteFailedText(const platform::FileReplacement& out) {
    return u"无法写入文件：" + out.Error();
}

}  // namespace quillona

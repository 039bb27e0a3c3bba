// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the chunks of a file on a second thread, so that the next chunk is read and
// enciphered while the one before goes to the disk; the ciphers are much faster than either,
// so a file goes through at about the speed of its slower side. Two chunk buffers take turns:
// one being filled, one being written. Where no thread can be started, the writes are made on
// the caller's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace quillona {

class ChunkWriter {
  public:
    ChunkWriter(platform::FileReplacement& out, std::size_t bufferSize);
    ~ChunkWriter() { Wait(); }
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    // The buffer to fill now.
    std::uint8_t* Buffer() { return buffers_[current_].data(); }
    std::size_t BufferSize() const { return buffers_[current_].size(); }

    // Starts writing the first `size` bytes of the buffer and turns to the other one. False when
    // an earlier write failed.
    bool Write(std::size_t size);

    // Waits for the write in flight. False when it failed.
    bool Wait() { return !pending_.valid() || pending_.get(); }

  private:
    platform::FileReplacement& out_;
    std::vector<std::uint8_t> buffers_[2];
    int current_ = 0;
    std::future<bool> pending_;
};

// Why a file operation wrote nothing: the source could not be read, or the output not written
// (the replacement's own words name the file and the reason).
std::u16string ReadFailedText(std::u16string_view source);
std::u16string WriteFailedText(const platform::FileReplacement& out);

}  // namespace quillona

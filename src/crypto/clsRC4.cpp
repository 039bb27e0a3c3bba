// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/clsRC4.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "crypto/chunk_writer.h"
#include "crypto/hex.h"
#include "platform/ansi.h"
#include "platform/files.h"

namespace quillona {

void clsRC4::Key(std::u16string_view New_Value) {
    if (keyed_ && New_Value == key_) {
        return;
    }
    key_ = New_Value;
    // The key is the first n ANSI bytes for a text of n characters: a text with double-byte
    // characters loses its last bytes.
    const std::string bytes = platform::ToAnsi(New_Value);
    const std::size_t n = std::min(New_Value.size(), bytes.size());
    for (std::size_t i = 0; i < 256; ++i) {
        state_[i] = static_cast<std::uint8_t>(i);
    }
    if (n == 0) {
        keyed_ = false;
        return;
    }
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < 256; ++i) {
        j = static_cast<std::uint8_t>(j + static_cast<std::uint8_t>(bytes[i % n]) + state_[i]);
        std::swap(state_[i], state_[j]);
    }
    keyed_ = true;
}

namespace {

// Files go through in pieces of this size: the next piece is read and enciphered while the
// one before is written.
constexpr std::size_t kFileChunkSize = 4 << 20;

// The keystream of a keyed state, XOR-ed into successive pieces of data: each piece continues
// the stream where the one before ended.
class Keystream {
  public:
    explicit Keystream(const std::array<std::uint8_t, 256>& keyed) {
        for (std::size_t k = 0; k < 256; ++k) {
            s_[k] = keyed[k];
        }
    }

    // `out` gets `in` XOR the keystream; the two may be the same bytes. The working state holds
    // 32-bit entries, which the processor loads and stores without merging bytes, and the loop
    // makes eight bytes of keystream at a time and XORs them into the data as one 64-bit word.
    // The state is worked on in a local copy, which the writes to the data cannot alias.
    void Xor(const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
        std::uint32_t s[256];
        std::memcpy(s, s_, sizeof s);
        std::uint32_t i = i_;
        std::uint32_t j = j_;
        auto next = [&s, &i, &j]() -> std::uint64_t {
            i = (i + 1) & 0xFF;
            const std::uint32_t si = s[i];
            j = (j + si) & 0xFF;
            const std::uint32_t sj = s[j];
            s[i] = sj;
            s[j] = si;
            return s[(si + sj) & 0xFF];
        };
        std::size_t k = 0;
        for (; k + 8 <= n; k += 8) {
            std::uint64_t stream = next();
            stream |= next() << 8;
            stream |= next() << 16;
            stream |= next() << 24;
            stream |= next() << 32;
            stream |= next() << 40;
            stream |= next() << 48;
            stream |= next() << 56;
            if constexpr (std::endian::native == std::endian::little) {
                std::uint64_t word;
                std::memcpy(&word, in + k, 8);
                word ^= stream;
                std::memcpy(out + k, &word, 8);
            } else {
                for (std::size_t b = 0; b < 8; ++b) {
                    out[k + b] = in[k + b] ^ static_cast<std::uint8_t>(stream >> (8 * b));
                }
            }
        }
        for (; k < n; ++k) {
            out[k] = in[k] ^ static_cast<std::uint8_t>(next());
        }
        std::memcpy(s_, s, sizeof s);
        i_ = i;
        j_ = j;
    }

  private:
    std::uint32_t s_[256];
    std::uint32_t i_ = 0;
    std::uint32_t j_ = 0;
};

// Reads up to `size` bytes; false when the stream failed for another reason than its end.
bool ReadChunk(std::ifstream& in, std::uint8_t* buffer, std::size_t size, std::size_t& got) {
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    got = static_cast<std::size_t>(in.gcount());
    return got == size || (in.eof() && !in.bad());
}

}  // namespace

void clsRC4::EncryptByte(std::string& byteArray, std::u16string_view Key) {
    if (!Key.empty()) {
        this->Key(Key);
    }
    if (!keyed_) {
        return;
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(byteArray.data());
    Keystream(state_).Xor(bytes, bytes, byteArray.size());
}

std::u16string clsRC4::EncryptString(std::u16string_view Text, std::u16string_view Key, bool Hex) {
    std::string bytes = platform::ToAnsi(Text);
    EncryptByte(bytes, Key);
    return Hex ? BytesToHex(bytes) : platform::FromAnsi(bytes);
}

std::u16string clsRC4::DecryptString(std::u16string_view Text, std::u16string_view Key, bool Hex) {
    std::string bytes;
    if (Hex) {
        if (HexToBytes(Text, bytes) == 0) {
            return {};
        }
    } else {
        bytes = platform::ToAnsi(Text);
    }
    DecryptByte(bytes, Key);
    return platform::FromAnsi(bytes);
}

void clsRC4::CipherFile(std::u16string_view SourceFile, std::u16string_view DestFile,
                        std::u16string_view Key, bool hexIn, bool hexOut) {
    fileError_.clear();
    if (hexIn) {
        CipherHexFile(SourceFile, DestFile, Key);
        return;
    }
    const std::filesystem::path source = platform::ToNativePath(SourceFile);
    std::error_code ec;
    const auto type = std::filesystem::status(source, ec).type();
    if (type == std::filesystem::file_type::not_found) {
        return;
    }
    // Only a regular file has an end: a device such as /dev/zero would be streamed until the
    // disk is full.
    std::ifstream in;
    if (type == std::filesystem::file_type::regular) {
        in.open(source, std::ios::binary);
    }
    if (!in.is_open()) {
        fileError_ = ReadFailedText(SourceFile);
        return;
    }
    if (!Key.empty()) {
        this->Key(Key);
    }
    std::optional<Keystream> stream;
    if (keyed_) {
        stream.emplace(state_);
    }
    // Written beside the destination and renamed over it, so the destination is replaced
    // whole or not at all, and the same path may be given for both files. Nothing is written
    // before the first bytes are in: an empty source leaves the destination as it was.
    platform::FileReplacement out(platform::ToNativePath(DestFile));
    std::optional<ChunkWriter> writer;
    std::vector<std::uint8_t> input(kFileChunkSize);
    for (;;) {
        std::size_t got = 0;
        if (!ReadChunk(in, input.data(), input.size(), got)) {
            fileError_ = ReadFailedText(SourceFile);
            return;
        }
        if (got == 0) {
            break;
        }
        if (!writer) {
            if (!out.Open()) {
                fileError_ = WriteFailedText(out);
                return;
            }
            writer.emplace(out, hexOut ? 2 * input.size() : input.size());
        }
        std::uint8_t* target = writer->Buffer();
        if (hexOut) {
            if (stream) {
                stream->Xor(input.data(), input.data(), got);
            }
            HexDigits(input.data(), got, target);
        } else if (stream) {
            stream->Xor(input.data(), target, got);
        } else {
            std::memcpy(target, input.data(), got);
        }
        if (!writer->Write(hexOut ? 2 * got : got)) {
            fileError_ = WriteFailedText(out);
            return;
        }
        if (got < input.size()) {
            break;
        }
    }
    in.close();  // the source may be the destination: it must be closed to be replaced
    if (writer && (!writer->Wait() || !out.Commit())) {
        fileError_ = WriteFailedText(out);
    }
}

// A hex source is read whole: its bytes are text in the ANSI code page, where a double-byte
// character must not be cut in two.
void clsRC4::CipherHexFile(std::u16string_view SourceFile, std::u16string_view DestFile,
                           std::u16string_view Key) {
    std::optional<std::string> bytes = platform::ReadWholeFile(platform::ToNativePath(SourceFile));
    if (!bytes || bytes->empty()) {
        return;
    }
    std::string decoded;
    if (HexToBytes(platform::FromAnsi(*bytes), decoded) == 0) {
        return;
    }
    bytes.reset();
    EncryptByte(decoded, Key);
    platform::FileReplacement out(platform::ToNativePath(DestFile));
    if (!out.Open() || !out.Write(decoded) || !out.Commit()) {
        fileError_ = WriteFailedText(out);
    }
}

void clsRC4::EncryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                          std::u16string_view Key, bool Hex) {
    CipherFile(SourceFile, DestFile, Key, false, Hex);
}

void clsRC4::DecryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                          std::u16string_view Key, bool Hex) {
    CipherFile(SourceFile, DestFile, Key, Hex, false);
}

}  // namespace quillona

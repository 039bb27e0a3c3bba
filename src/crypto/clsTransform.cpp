// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/clsTransform.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/ansi.h"
#include "platform/chinese_mapping.h"
#include "platform/files.h"
#include "platform/utf.h"

namespace quillona {
namespace {

using platform::ChineseForm;

constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";
// A file is converted this much at a time, cut at the last line end in it.
constexpr std::size_t kChunk = 256 * 1024;
// A chunk without any line end is cut at a character boundary once it is this long.
constexpr std::size_t kLongestLine = 4 * 1024 * 1024;

// One run of text without U+0000, converted; nothing when the mapping fails.
std::optional<std::u16string> ConvertRun(std::u16string_view run, int source, int target) {
    if (run.empty()) {
        return std::u16string();
    }
    std::optional<std::u16string> s;
    if (source == clsTransform::kBig5Code) {
        // The text's GB bytes are Big5 bytes: read them as Big5, then to Simplified.
        const std::u16string big5 = platform::FromCodePage(
            platform::ToCodePage(run, platform::kCodePageGbk), platform::kCodePageBig5);
        s = platform::MapChinese(big5, ChineseForm::kSimplified);
    } else {
        s = platform::MapChinese(run, ChineseForm::kSimplified);
    }
    if (!s) {
        return std::nullopt;
    }
    if (target == clsTransform::kBig5Code || target == clsTransform::kTraditional) {
        s = platform::MapChinese(*s, ChineseForm::kTraditional);
        if (!s) {
            return std::nullopt;
        }
        if (target == clsTransform::kBig5Code) {
            // The Traditional text's Big5 bytes, read as GB text.
            s = platform::FromCodePage(platform::ToCodePage(*s, platform::kCodePageBig5),
                                       platform::kCodePageGbk);
        }
    }
    if (target == clsTransform::kUtf8) {
        return s;
    }
    return platform::FromAnsi(platform::ToAnsi(*s));
}

// The whole text converted run by run between its U+0000 characters, which stay.
std::optional<std::u16string> Convert(std::u16string_view text, int source, int target) {
    std::u16string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t zero = text.find(u'\0', start);
        const auto run = ConvertRun(text.substr(start, zero - start), source, target);
        if (!run) {
            return std::nullopt;
        }
        out += *run;
        if (zero == std::u16string_view::npos) {
            return out;
        }
        out += u'\0';
        start = zero + 1;
    }
}

// Where a chunk of file bytes may be cut without splitting a character: after its last line
// end, or, in a line longer than kLongestLine, before the last character that starts in it.
std::size_t CutPoint(const std::string& bytes, bool utf8, bool atEnd) {
    if (atEnd) {
        return bytes.size();
    }
    const std::size_t lineEnd = bytes.rfind('\n');
    if (lineEnd != std::string::npos) {
        return lineEnd + 1;
    }
    if (bytes.size() < kLongestLine) {
        return 0;  // read on: the line goes on
    }
    if (utf8) {
        std::size_t at = bytes.size();
        while (at > 0 && (static_cast<unsigned char>(bytes[at - 1]) & 0xC0) == 0x80) {
            --at;
        }
        return at > 0 ? at - 1 : bytes.size();
    }
    // Double-byte code pages: walk the characters from the start.
    std::size_t at = 0;
    std::size_t last = 0;
    while (at < bytes.size()) {
        last = at;
        at += static_cast<unsigned char>(bytes[at]) >= 0x81 ? 2 : 1;
    }
    return at == bytes.size() ? bytes.size() : last;
}

}  // namespace

std::u16string clsTransform::ConvertText(std::u16string_view text, int source, int target) const {
    if (text.empty()) {
        return {};
    }
    return Convert(text, source, target).value_or(std::u16string());
}

bool clsTransform::ConvertFile(std::u16string_view input, std::u16string_view output, int source,
                               int target, bool signature, const Progress& progress) const {
    const std::filesystem::path in = platform::ToNativePath(input);
    std::error_code ec;
    const std::uint64_t total = std::filesystem::file_size(in, ec);
    if (ec || total == 0 || !std::filesystem::is_regular_file(in, ec)) {
        return false;
    }
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        return false;
    }
    platform::FileReplacement out(platform::ToNativePath(output));
    if (!out.Open()) {
        return false;
    }
    if (target == kUtf8 && signature && !out.Write(kUtf8Signature)) {
        return false;
    }
    bool utf8 = source == kUtf8;
    bool first = true;
    std::uint64_t done = 0;
    std::string pending;
    std::string block(kChunk, '\0');
    for (;;) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (file.bad()) {
            return false;
        }
        done += got;
        pending.append(block.data(), got);
        if (first && pending.size() >= 3) {
            first = false;
            if (std::string_view(pending).substr(0, 3) == kUtf8Signature) {
                utf8 = true;
                pending.erase(0, 3);
            }
        }
        const bool atEnd = got < block.size();
        const std::size_t cut = CutPoint(pending, utf8, atEnd);
        if (cut > 0) {
            const std::string_view bytes = std::string_view(pending).substr(0, cut);
            const std::u16string text =
                utf8 ? platform::Utf8ToUtf16(bytes) : platform::FromAnsi(bytes);
            const auto converted = Convert(text, source, target);
            if (!converted) {
                return false;
            }
            if (!out.Write(target == kUtf8 ? platform::Utf16ToUtf8(*converted)
                                           : platform::ToAnsi(*converted))) {
                return false;
            }
            pending.erase(0, cut);
        }
        if (progress) {
            progress(done, total);
        }
        if (atEnd) {
            break;
        }
    }
    file.close();  // before the output takes the input's place, when they are one file
    return out.Commit();
}

}  // namespace quillona

// SPDX-License-Identifier: GPL-3.0-or-later
// Chinese text between Simplified characters (the GB side, code page 936) and Traditional
// characters: either Traditional characters in the GB code page, or the Big5 code form (the
// bytes of the text in Big5, code page 950, read as if they were GB text, which is how Big5
// data looks on a Simplified-Chinese system). Texts in memory, and whole files.
//
// The character mapping is the machine's (platform/chinese_mapping.h). A U+0000 in a text, or a
// zero byte in a file, no longer ends the conversion there: the runs between them are
// converted and the zeros kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quillona {

class clsTransform {
  public:
    // Conversion codes, as source and as target.
    static constexpr int kGb = 0;           // source: GB text of either form; target: Simplified
    static constexpr int kBig5Code = 1;     // the Big5 code form
    static constexpr int kUtf8 = 2;         // files: UTF-8 (written with its signature on request)
    static constexpr int kTraditional = 3;  // Traditional characters in the GB code page

    // The text converted from `source` to `target`: to Simplified first, then to the target's
    // form, then through the ANSI code page (characters it cannot hold become "?"; not for the
    // UTF-8 target). "" for an empty text or when the mapping fails.
    std::u16string ConvertText(std::u16string_view text, int source, int target) const;

    // Reports how far a file conversion is: bytes of the input read so far, of all.
    using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

    // Converts the input file into the output file, streaming it a few hundred kilobytes at a
    // time (split at line ends). The input is read in the ANSI code page, or as UTF-8 when it
    // starts with the UTF-8 signature or `source` is kUtf8; the output is written in the ANSI
    // code page, or as UTF-8 for kUtf8 (with the signature first when `signature` is true). The
    // output is replaced whole or not at all: any failure (a missing or empty input, a failed
    // mapping, a write that fails) leaves the old output as it was; input and output may be the
    // same file. True when the output was written.
    bool ConvertFile(std::u16string_view input, std::u16string_view output, int source, int target,
                     bool signature = false, const Progress& progress = {}) const;
};

}  // namespace quillona

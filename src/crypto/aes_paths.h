// SPDX-License-Identifier: GPL-3.0-or-later
// The ways clsAES can run its block rounds, and which one it uses.
//
// The portable path looks the rounds up in tables. Where the processor has the AES round
// instructions, the rounds run on them instead, over as many blocks at once as the registers
// hold:
//   aesni   AES-NI with SSE4.1, 16-byte registers, several blocks interleaved;
//   vaes    AVX2 with VAES, two blocks per pair of 32-byte registers;
//   avx512  AVX-512 F and VBMI with VAES, two blocks per 64-byte register, the byte moves of a
//           round as one permute.
// All give the same bytes; only the speed differs. At the first use the widest path the
// processor offers is chosen. The environment variable QUILLONA_AES_PATH (table, aesni, vaes or
// avx512), read then, caps it: a path the processor lacks falls back to the next narrower one.
#pragma once

#include <optional>
#include <string_view>

namespace quillona::aes {

enum class Path { kTable, kAesNi, kVaes, kAvx512 };

inline constexpr Path kAllPaths[] = {Path::kTable, Path::kAesNi, Path::kVaes, Path::kAvx512};

// Whether this processor (and its operating system) can run the path.
bool Supported(Path path);
// The path clsAES uses now.
Path Current();
// Makes clsAES use the path from now on, for every object; false, and nothing changed, when the
// processor lacks it. For tests and benchmarks that compare the paths.
bool Force(Path path);

// The path chosen at the first use when QUILLONA_AES_PATH holds `asked` (nullptr: unset): the
// widest the processor runs, no wider than `asked` names. A name that is no path asks nothing.
Path Choose(const char* asked);

const char* Name(Path path);
std::optional<Path> FromName(std::string_view name);

}  // namespace quillona::aes

// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/aes_paths.h"

#include <atomic>
#include <cstdlib>

#include "crypto/aes_kernels.h"

#ifdef QUILLONA_AES_X86
#include <cpuid.h>
#endif

namespace quillona::aes {
namespace {

#ifdef QUILLONA_AES_X86
// The processor's feature bits, read with CPUID (every compiler of both builds knows it, where
// the names of __builtin_cpu_supports differ between compilers), and which register states the
// operating system saves (XGETBV): a wide path needs both.
struct Features {
    // Reads the processor's feature bits once, decides from them which block-round paths can run,
    // and keeps the chosen path in one process-wide atomic. Supported caches ProcessorRuns for
    // every path on its first call. Choose walks down from a cap, either the widest path or the
    // one a name asks for, to the first path that runs. Selected starts from Choose with
    // QUILLONA_AES_PATH at its first use, and Force replaces it only with a supported path.
    bool aes = false, sse41 = false, avx2 = false, vaes = false, avx512f = false,
         avx512vbmi = false;
};

Features ReadFeatures() {
    Features f;
    unsigned a = 0, b = 0, c = 0, d = 0;
    // A processor without leaf 1 leaves every feature false, so only the table path runs.
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) {
        return f;
    }
    f.aes = (c & (1u << 25)) != 0;
    f.sse41 = (c & (1u << 19)) != 0;
    const bool osxsave = (c & (1u << 27)) != 0;
    const bool avx = (c & (1u << 28)) != 0;
    unsigned long long saved = 0;
    // XGETBV may run only when OSXSAVE is set; otherwise saved stays 0 and no wide path is
    // offered.
    if (osxsave) {
        unsigned lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        saved = (static_cast<unsigned long long>(hi) << 32) | lo;
    }
    const bool ymm = avx && (saved & 0x6) == 0x6;    // SSE and AVX state
    const bool zmm = ymm && (saved & 0xE0) == 0xE0;  // opmask and both halves of ZMM
    // Without leaf 7, aes and sse41 are already set, so aesni can still be chosen.
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) {
        return f;
    }
    f.avx2 = ymm && (b & (1u << 5)) != 0;
    f.vaes = ymm && (c & (1u << 9)) != 0;
    f.avx512f = zmm && (b & (1u << 16)) != 0;
    f.avx512vbmi = zmm && (c & (1u << 1)) != 0;
    return f;
}
#endif

bool ProcessorRuns(Path path) {
#ifdef QUILLONA_AES_X86
    // Initialised once, on the first call, even when several threads make it.
    static const Features f = ReadFeatures();
    const bool aes = f.aes && f.sse41;
    switch (path) {
        case Path::kTable:
            return true;
        case Path::kAesNi:
            return aes;
        case Path::kVaes:
            return aes && f.avx2 && f.vaes;
        case Path::kAvx512:
            return aes && f.vaes && f.avx512f && f.avx512vbmi;
    }
    return false;
#else
    return path == Path::kTable;
#endif
}

std::atomic<Path>& Selected() {
    // The variable is read only here, at the first use; later changes to it have effect only
    // through Force.
    static std::atomic<Path> selected{Choose(std::getenv("QUILLONA_AES_PATH"))};
    return selected;
}

}  // namespace

bool Supported(Path path) {
    static const bool runs[] = {ProcessorRuns(Path::kTable), ProcessorRuns(Path::kAesNi),
                                ProcessorRuns(Path::kVaes), ProcessorRuns(Path::kAvx512)};
    // Indexed by the enum's value, so the array must list the paths in the enum's order.
    return runs[static_cast<int>(path)];
}

Path Choose(const char* asked) {
    Path cap = Path::kAvx512;
    if (asked != nullptr) {
        // Example: "vaes" on a processor with only AES-NI gives cap kVaes (2); p = 2 fails and p =
        // 1 gives kAesNi.
        if (const auto path = FromName(asked)) {
            cap = *path;
        }
    }
    // kTable is not tested because it always runs and is returned after the loop.
    for (int p = static_cast<int>(cap); p > 0; --p) {
        if (Supported(static_cast<Path>(p))) {
            return static_cast<Path>(p);
        }
    }
    return Path::kTable;
}

Path Current() {
    return Selected().load(std::memory_order_relaxed);
}

bool Force(Path path) {
    if (!Supported(path)) {
        return false;
    }
    Selected().store(path, std::memory_order_relaxed);
    return true;
}

const char* Name(Path path) {
    switch (path) {
        case Path::kTable:
            return "table";
        case Path::kAesNi:
            return "aesni";
        case Path::kVaes:
            return "vaes";
        case Path::kAvx512:
            return "avx512";
    }
    return "?";
}

std::optional<Path> FromName(std::string_view name) {
    for (const Path path : kAllPaths) {
        // The match is exact and case-sensitive.
        if (name == Name(path)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace quillona::aes

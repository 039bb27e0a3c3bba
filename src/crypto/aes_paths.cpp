#include "crypto/aes_paths.h"

#include <atomic>
#include <cstdlib>

#include "crypto/aes_kernels.h"

namespace quillona::aes {
namespace {

bool ProcessorRuns(Path path) {
#ifdef QUILLONA_AES_X86
    // These also check that the operating system saves the wide registers.
    __builtin_cpu_init();
    const bool aes = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    switch (path) {
        case Path::kTable:
            return true;
        case Path::kAesNi:
            return aes;
        case Path::kVaes:
            return aes && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vaes");
        case Path::kAvx512:
            return aes && __builtin_cpu_supports("vaes") && __builtin_cpu_supports("avx512f") &&
                   __builtin_cpu_supports("avx512vbmi");
    }
    return false;
#else
    return path == Path::kTable;
#endif
}

std::atomic<Path>& Selected() {
    static std::atomic<Path> selected{Choose(std::getenv("QUILLONA_AES_PATH"))};
    return selected;
}

}  // namespace

bool Supported(Path path) {
    static const bool runs[] = {ProcessorRuns(Path::kTable), ProcessorRuns(Path::kAesNi),
                                ProcessorRuns(Path::kVaes), ProcessorRuns(Path::kAvx512)};
    return runs[static_cast<int>(path)];
}

Path Choose(const char* asked) {
    Path cap = Path::kAvx512;
    if (asked != nullptr) {
        if (const auto path = FromName(asked)) {
            cap = *path;
        }
    }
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
        if (name == Name(path)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace quillona::aes

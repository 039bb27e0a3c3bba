// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the system's ciphers and digest beside libmcrypt and OpenSSL, measured in the
// same run; the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <mcrypt.h>
#include <openssl/evp.h>
#include <openssl/rc4.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "crypto/aes_paths.h"
#include "crypto/basMD5.h"
#include "crypto/clsAES.h"
#include "crypto/clsRC4.h"
#include "peer_reporter.h"

namespace {

// 64 KiB per iteration for every cipher benchmark, so their byte counts are comparable; 65,536 is
// a whole number of both 32-byte and 16-byte blocks.
constexpr std::size_t kBufferSize = 64 * 1024;

std::vector<std::uint8_t> Buffer() {
    std::vector<std::uint8_t> data(kBufferSize);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Byte i is the low 8 bits of i*31+7: i=0 gives 7, i=1 gives 38, and i=9 gives 286, kept
        // as 30. The content only has to be fixed, since every benchmark overwrites it in place on
        // each iteration.
        data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    return data;
}

// 32 bytes, the key length given to ours, libmcrypt and OpenSSL alike, so all three run with the
// same key.
const std::uint8_t kKey[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// Our block loop on one path; the path is forced for the run and put back afterwards.
void Rijndael256_Ours(benchmark::State& state, quillona::aes::Path path, bool encrypt) {
    // Saved before forcing, so that the path in effect before this run can be forced back once the
    // timed loop ends.
    const quillona::aes::Path before = quillona::aes::Current();
    if (!quillona::aes::Force(path)) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    quillona::clsAES aes;
    aes.SetKeyBytes(kKey);
    auto data = Buffer();
    for (auto _ : state) {
        if (encrypt) {
            // 65,536 / 32 = 2,048 blocks of 32 bytes per iteration, ciphered in place. Each
            // iteration therefore works on the previous one's output, which leaves the amount of
            // work unchanged.
            aes.EncryptBlocks(data.data(), data.size() / 32);
        } else {
            aes.DecryptBlocks(data.data(), data.size() / 32);
        }
        // Makes the compiler treat the buffer as read, so the in-place writes cannot be dropped
        // from the timed loop.
        benchmark::ClobberMemory();
    }
    quillona::aes::Force(before);
    // Google Benchmark turns this into the bytes_per_second counter, which
    // PeerReporter::MegabytesPerSecond divides by 1e6. For example, 1,000 iterations in one second
    // give 65.536 MB/s.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
}

void Rijndael256_Mcrypt(benchmark::State& state, bool encrypt) {
    // ECB with no IV, so each 32-byte block is ciphered on its own, as in our block loop.
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("ecb"), nullptr);
    std::vector<std::uint8_t> key(kKey, kKey + 32);
    mcrypt_generic_init(td, key.data(), 32, nullptr);
    auto data = Buffer();
    for (auto _ : state) {
        if (encrypt) {
            mcrypt_generic(td, data.data(), static_cast<int>(data.size()));
        } else {
            mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
        }
        benchmark::ClobberMemory();
    }
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
}
void Rijndael256_Mcrypt_Encrypt(benchmark::State& s) {
    Rijndael256_Mcrypt(s, true);
}
void Rijndael256_Mcrypt_Decrypt(benchmark::State& s) {
    Rijndael256_Mcrypt(s, false);
}

void Aes256Ecb_OpenSsl(benchmark::State& state, bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, kKey, nullptr, encrypt ? 1 : 0);
    // Padding is off because the buffer is a whole number of 16-byte blocks. With padding on,
    // decryption would hold back the last block for EVP_CipherFinal_ex, which is never called.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    auto data = Buffer();
    int n = 0;
    for (auto _ : state) {
        // In place; n receives the number of bytes written and is not read.
        EVP_CipherUpdate(ctx, data.data(), &n, data.data(), static_cast<int>(data.size()));
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
}
void Aes256Ecb_OpenSsl_Encrypt(benchmark::State& s) {
    Aes256Ecb_OpenSsl(s, true);
}
void Aes256Ecb_OpenSsl_Decrypt(benchmark::State& s) {
    Aes256Ecb_OpenSsl(s, false);
}

void Md5_Ours(benchmark::State& state) {
    // range(0) is 64 or 4096, from the Arg calls in the registration. The text has that many
    // UTF-16 units, and the same count is reported as bytes.
    const std::u16string text(static_cast<std::size_t>(state.range(0)), u'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillona::basMD5::MD5Digest(text, 32));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Md5_OpenSsl(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    for (auto _ : state) {
        EVP_Digest(text.data(), text.size(), digest, &n, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Rc4_Ours(benchmark::State& state) {
    quillona::clsRC4 rc4;
    std::string data(kBufferSize, 'x');
    for (auto _ : state) {
        rc4.EncryptByte(data, u"5D2E8A41F7C093B6");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
}

void Rc4_OpenSsl(benchmark::State& state) {
    std::string data(kBufferSize, 'x');
    const std::string key = "5D2E8A41F7C093B6";
    for (auto _ : state) {
        RC4_KEY k;  // keyed at every call, as the store's calls restart the keystream
        RC4_set_key(&k, static_cast<int>(key.size()),
                    reinterpret_cast<const unsigned char*>(key.data()));
        RC4(&k, data.size(), reinterpret_cast<unsigned char*>(data.data()),
            reinterpret_cast<unsigned char*>(data.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
}

// Each benchmark warms up first: the first one of a run otherwise pays for cold caches and a
// slow clock.
BENCHMARK(Rijndael256_Mcrypt_Encrypt)->MinWarmUpTime(0.1);
BENCHMARK(Aes256Ecb_OpenSsl_Encrypt)->MinWarmUpTime(0.1);
BENCHMARK(Rijndael256_Mcrypt_Decrypt)->MinWarmUpTime(0.1);
BENCHMARK(Aes256Ecb_OpenSsl_Decrypt)->MinWarmUpTime(0.1);
// Each Arg gives its own run, named Md5_Ours/64 and Md5_Ours/4096. PeerReporter keys its figures
// by these exact names, which the ratio lines in main look up.
BENCHMARK(Md5_Ours)->Arg(64)->Arg(4096)->MinWarmUpTime(0.1);
BENCHMARK(Md5_OpenSsl)->Arg(64)->Arg(4096)->MinWarmUpTime(0.1);
BENCHMARK(Rc4_Ours)->MinWarmUpTime(0.1);
BENCHMARK(Rc4_OpenSsl)->MinWarmUpTime(0.1);

}  // namespace

// Names one path's run. RegisterOurPaths registers under this name, and main builds it again to
// look up the figure, so the two must agree.
std::string OursName(quillona::aes::Path path, bool encrypt) {
    return std::string("Rijndael256_Ours_") + quillona::aes::Name(path) +
           (encrypt ? "_Encrypt" : "_Decrypt");
}

// One benchmark per path this processor runs, each direction.
void RegisterOurPaths() {
    // Registered at run time rather than with BENCHMARK because which paths exist depends on the
    // processor. This must run before RunSpecifiedBenchmarks for the runs to be included.
    for (const bool encrypt : {true, false}) {
        for (const quillona::aes::Path path : quillona::aes::kAllPaths) {
            if (quillona::aes::Supported(path)) {
                benchmark::RegisterBenchmark(OursName(path, encrypt).c_str(), Rijndael256_Ours,
                                             path, encrypt)
                    ->MinWarmUpTime(0.1);
            }
        }
    }
}

int main(int argc, char** argv) {
    // The machines this runs on are shared and noisy: by default every benchmark runs five
    // times, interleaved with the others, and the ratios compare medians. Flags given on the
    // command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    // Writable arrays because Initialize takes char** and strips the flags it recognises. Static
    // storage keeps them valid for the whole of main.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    // Inserted after the program name, so argv[0] stays first.
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    // Initialize lowers count as it removes the flags it consumed.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RegisterOurPaths();
    // Keeps one MB/s figure per run, the median of the five repetitions, for the ratios printed
    // below.
    PeerReporter reporter = PeerReporter::MegabytesPerSecond();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (ours / peer):\n");
    std::printf("AES paths this processor offers:");
    for (const quillona::aes::Path path : quillona::aes::kAllPaths) {
        if (quillona::aes::Supported(path)) {
            std::printf(" %s", quillona::aes::Name(path));
        }
    }
    std::printf("\n");
    for (const bool encrypt : {true, false}) {
        const std::string mcrypt =
            encrypt ? "Rijndael256_Mcrypt_Encrypt" : "Rijndael256_Mcrypt_Decrypt";
        const std::string openssl =
            encrypt ? "Aes256Ecb_OpenSsl_Encrypt" : "Aes256Ecb_OpenSsl_Decrypt";
        // Every path is tried, supported or not. A path that was never registered has no figure,
        // so PrintRatio prints nothing for it.
        for (const quillona::aes::Path path : quillona::aes::kAllPaths) {
            reporter.PrintRatio(OursName(path, encrypt), mcrypt);
            reporter.PrintRatio(OursName(path, encrypt), openssl);
        }
    }
    // The names carry the /64 and /4096 suffixes because PeerReporter stores each run under its
    // function name followed by its arguments.
    reporter.PrintRatio("Md5_Ours/64", "Md5_OpenSsl/64");
    reporter.PrintRatio("Md5_Ours/4096", "Md5_OpenSsl/4096");
    reporter.PrintRatio("Rc4_Ours", "Rc4_OpenSsl");
    benchmark::Shutdown();
    return 0;
}

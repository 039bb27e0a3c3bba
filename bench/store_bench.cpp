// The account store at 10,000 accounts: ReadAccounts, SaveAccounts, and reading every field of
// every position, by the position index and, for comparison, by a scan of the slots.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "crypto/clsAES.h"
#include "platform/files.h"
#include "store/clsAccounts.h"

namespace {

using quillona::clsAccounts;
constexpr int kAccounts = 10'000;

std::u16string Text(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// A profile folder of its own, removed at the end.
struct Profile {
    Profile() {
        std::random_device random;
        path =
            std::filesystem::temp_directory_path() / ("quillona-bench-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~Profile() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::u16string Folder() const { return quillona::platform::FromNativePath(path); }
    std::filesystem::path path;
};

// 10,000 accounts of every type, their order shuffled by moves as a user leaves it.
void Fill(clsAccounts& store) {
    quillona::clsAES aes;
    const std::u16string password =
        aes.EncryptString(u"S3cret-password", quillona::kAccountPasswordKey);
    for (int i = 1; i <= kAccounts; ++i) {
        const std::u16string n = Text(std::to_string(i));
        store.Add(static_cast<std::int16_t>(i), u"服务器 " + n, u"host-" + n + u".example.com",
                  u"Administrator", password, 1280, 1024, 1, u"CORP", 1, u"2008/6/1/9:5",
                  i % 2 == 0, static_cast<std::int16_t>(i % 5), 0);
    }
    std::mt19937 random(7);
    for (int k = 0; k < 2000; ++k) {
        store.UpPositon(static_cast<std::int16_t>(2 + random() % (kAccounts - 1)));
    }
}

void BM_ReadAccounts(benchmark::State& state) {
    Profile profile;
    {
        clsAccounts store(profile.Folder());
        Fill(store);
        store.SaveAccounts();
    }
    for (auto _ : state) {
        clsAccounts store(profile.Folder());
        store.ReadAccounts(u"", u"");
        benchmark::DoNotOptimize(store.TotalAccounts());
    }
}
BENCHMARK(BM_ReadAccounts)->Unit(benchmark::kMillisecond);

void BM_SaveAccounts(benchmark::State& state) {
    Profile profile;
    clsAccounts store(profile.Folder());
    Fill(store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.SaveAccounts().ok);
    }
    state.counters["bytes"] = static_cast<double>(store.AccountsBytes().size());
}
BENCHMARK(BM_SaveAccounts)->Unit(benchmark::kMillisecond);

void BM_ReadEveryFieldOfEveryPosition(benchmark::State& state) {
    clsAccounts store(u"");
    Fill(store);
    for (auto _ : state) {
        std::size_t sum = 0;
        for (std::int16_t p = 1; p <= store.TotalAccounts(); ++p) {
            sum += store.GetTitleByPosition(p).size() + store.GetAddressByPosition(p).size() +
                   store.GetUsernameByPosition(p).size() + store.GetPasswordByPosition(p).size() +
                   store.GetDomainByPosition(p).size() + store.GetLastLoginDateByPosition(p).size();
            sum += static_cast<std::size_t>(
                store.GetWidthByPosition(p) + store.GetHeightByPosition(p) +
                store.GetScreenByPosition(p) + store.GetAuthenticationByPosition(p) +
                store.GetTypesByPosition(p) + store.GetIconsByPosition(p) +
                store.GetCheckedByPosition(p));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadEveryFieldOfEveryPosition)->Unit(benchmark::kMillisecond);

// The same reads without the index: a scan of the slots from slot 0 for each of the 13 fields,
// as a store without an index does (the password left out: its cipher costs the same both ways).
void BM_ReadEveryFieldOfEveryPositionByScan(benchmark::State& state) {
    clsAccounts store(u"");
    Fill(store);
    const auto& slots = store.Slots();
    for (auto _ : state) {
        std::size_t sum = 0;
        for (std::int16_t p = 1; p <= store.TotalAccounts(); ++p) {
            for (int field = 0; field < 12; ++field) {
                for (const auto& slot : slots) {
                    if (!slot.Address.empty() && slot.Index == p) {
                        sum += slot.Title.size() + static_cast<std::size_t>(field);
                        break;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadEveryFieldOfEveryPositionByScan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later
// The account store at 10,000 accounts: ReadAccounts, SaveAccounts, and reading every field of
// every position, by the position index and, for comparison, by a scan of the slots. The life
// of the shared file at 10,000 and 30,000 accounts: one commit when nobody else wrote, one
// after another writer did (the file read again first), and the check of a file that did not
// change. After the table, each benchmark that has a peer in the run is set beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "crypto/clsAES.h"
#include "peer_reporter.h"
#include "platform/files.h"
#include "store/LiveAccounts.h"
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

// `count` accounts of every type, their order shuffled by moves as a user leaves it.
void Fill(clsAccounts& store, int count = kAccounts) {
    quillona::clsAES aes;
    const std::u16string password =
        aes.EncryptString(u"S3cret-password", quillona::kAccountPasswordKey);
    for (int i = 1; i <= count; ++i) {
        const std::u16string n = Text(std::to_string(i));
        store.Add(static_cast<std::int16_t>(i), u"服务器 " + n, u"host-" + n + u".example.com",
                  u"Administrator", password, 1280, 1024, 1, u"CORP", 1, u"2008/6/1/9:5",
                  i % 2 == 0, static_cast<std::int16_t>(i % 5), 0);
    }
    std::mt19937 random(7);
    for (int k = 0; k < 2000; ++k) {
        store.UpPositon(static_cast<std::int16_t>(2 + random() % (count - 1)));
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

// A profile with `accounts` accounts on disk, and a program's store attached to it.
struct SharedProfile {
    explicit SharedProfile(int accounts) {
        clsAccounts writer(profile.Folder());
        Fill(writer, accounts);
        writer.SaveAccounts();
        live.Open(u"", u"");
    }
    // One change as the window makes it: a tick of the account at position 2, found by identity.
    quillona::CommitResult Tick(bool on) {
        const auto seen = store.IdentityAt(2);
        return store.Commit([&](clsAccounts& s) {
            s.UpdateChecked(*s.Locate(2, *seen), on);
            return quillona::ChangeStatus::kApplied;
        });
    }
    Profile profile;
    clsAccounts store{profile.Folder()};
    quillona::LiveAccounts live{store};
};

void BM_Commit(benchmark::State& state) {
    SharedProfile shared(static_cast<int>(state.range(0)));
    bool on = false;
    for (auto _ : state) {
        on = !on;
        benchmark::DoNotOptimize(shared.Tick(on).Saved());
    }
}
BENCHMARK(BM_Commit)->Arg(10'000)->Arg(30'000)->Unit(benchmark::kMillisecond);

// Another writer saved in between: the commit reads the file again before it applies its change.
void BM_CommitAfterAnotherWriter(benchmark::State& state) {
    SharedProfile shared(static_cast<int>(state.range(0)));
    clsAccounts other(shared.profile.Folder());
    quillona::LiveAccounts otherLive(other);
    otherLive.Open(u"", u"");
    bool on = false;
    for (auto _ : state) {
        state.PauseTiming();
        on = !on;
        otherLive.Commit([&](clsAccounts& s) {
            s.UpdateChecked(3, on);
            return quillona::ChangeStatus::kApplied;
        });
        state.ResumeTiming();
        benchmark::DoNotOptimize(shared.Tick(on).reloaded);
    }
}
BENCHMARK(BM_CommitAfterAnotherWriter)->Arg(10'000)->Arg(30'000)->Unit(benchmark::kMillisecond);

void BM_CheckUnchangedFile(benchmark::State& state) {
    SharedProfile shared(10'000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(shared.live.ChangedOnDisk());
    }
}
BENCHMARK(BM_CheckUnchangedFile)->Unit(benchmark::kMicrosecond);

void BM_Reload(benchmark::State& state) {
    SharedProfile shared(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(shared.live.Reload().ok);
    }
}
BENCHMARK(BM_Reload)->Arg(10'000)->Arg(30'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PeerReporter reporter = PeerReporter::Milliseconds();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (time / time of the peer):\n");
    reporter.PrintRatio("BM_ReadEveryFieldOfEveryPosition",
                        "BM_ReadEveryFieldOfEveryPositionByScan");
    for (const char* accounts : {"10000", "30000"}) {
        reporter.PrintRatio(std::string("BM_CommitAfterAnotherWriter/") + accounts,
                            std::string("BM_Commit/") + accounts);
    }
    benchmark::Shutdown();
    return 0;
}

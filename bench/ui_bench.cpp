// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at 10,000 accounts: RefreshAccounts (the store's ticks read, the list
// rebuilt and laid out again on screen), and the whole answer to a change another writer made
// to Accounts.dat (the check, the file read again, the list rebuilt with the selection kept),
// on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/Prompt.h"
#include "platform/files.h"
#include "store/LiveAccounts.h"
#include "store/clsAccounts.h"
#include "ui/QtHost.h"
#include "ui/frmMain.h"

// The window's pictures are compiled into the Qt face's static library; a program that opens a
// window without the program's start-up registers them itself.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {

using quillona::clsAccounts;
constexpr int kAccounts = 10'000;

class SilentPrompt final : public quillona::Prompt {
  public:
    quillona::PromptAnswer MessageBox(const std::u16string&, const std::u16string&,
                                      quillona::PromptIcon, quillona::PromptButtons) override {
        return quillona::PromptAnswer::kOk;
    }
};

void BM_RefreshAccounts(benchmark::State& state) {
    clsAccounts store(u"");
    for (int i = 1; i <= kAccounts; ++i) {
        const auto n = quillona::platform::FromNativePath(std::to_string(i));
        // Only the last account is ticked: the rebuild reads every tick before it finds it.
        store.Add(static_cast<std::int16_t>(i), u"服务器 " + n, u"host-" + n + u".example.com",
                  u"Administrator", u"", 1280, 1024, 1, u"CORP", 1, u"2008/6/1/9:5", i == kAccounts,
                  static_cast<std::int16_t>(i % 5), 0);
    }
    SilentPrompt prompt;
    quillona::ui::QtDeferredWork later;
    quillona::LaunchHost host(store, prompt, later);
    quillona::ui::frmMain window(host, prompt, u"");
    window.show();
    window.RefreshAccounts();
    QCoreApplication::processEvents();
    std::int16_t select = 1;
    for (auto _ : state) {
        window.RefreshAccounts(select);
        QCoreApplication::processEvents();  // the view lays out and paints what it shows
        select = static_cast<std::int16_t>(select % kAccounts + 1);
    }
}
BENCHMARK(BM_RefreshAccounts)->Unit(benchmark::kMillisecond);

void BM_ReloadAfterAnotherWriter(benchmark::State& state) {
    std::random_device random;
    const auto folder =
        std::filesystem::temp_directory_path() / ("quillona-bench-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    const std::u16string profile = quillona::platform::FromNativePath(folder);
    {
        clsAccounts writer(profile);
        for (int i = 1; i <= kAccounts; ++i) {
            const auto n = quillona::platform::FromNativePath(std::to_string(i));
            writer.Add(static_cast<std::int16_t>(i), u"服务器 " + n, u"host-" + n + u".example.com",
                       u"Administrator", u"", 1280, 1024, 1, u"CORP", 1, u"2008/6/1/9:5", false,
                       static_cast<std::int16_t>(i % 5), 0);
        }
        writer.SaveAccounts();
    }
    clsAccounts store(profile);
    quillona::LiveAccounts live(store);
    live.Open(u"", u"");
    clsAccounts other(profile);
    quillona::LiveAccounts otherLive(other);
    otherLive.Open(u"", u"");
    SilentPrompt prompt;
    quillona::ui::QtDeferredWork later;
    quillona::LaunchHost host(store, prompt, later);
    quillona::ui::frmMain window(host, prompt, u"");
    window.show();
    window.RefreshAccounts(kAccounts / 2);
    QCoreApplication::processEvents();
    bool on = false;
    for (auto _ : state) {
        state.PauseTiming();
        on = !on;
        otherLive.Commit([on](clsAccounts& s) {
            s.UpdateChecked(1, on);
            return quillona::ChangeStatus::kApplied;
        });
        state.ResumeTiming();
        window.CheckAccountsFile();
        QCoreApplication::processEvents();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_ReloadAfterAnotherWriter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    InitResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The find box and the import at the sizes users have: one keystroke's search over 10,000
// accounts (from a match at once to a whole lap of the list without one), and 1,000 connection
// files, as mstsc saves them, imported through the account editor and saved.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/Host.h"
#include "forms/AccountImporter.h"
#include "forms/frmFindModel.h"
#include "forms/frmMainModel.h"
#include "launch/Launcher.h"
#include "platform/files.h"
#include "store/clsAccounts.h"

namespace {

using quillona::clsAccounts;
constexpr int kAccounts = 10'000;
constexpr int kFiles = 1'000;

std::u16string Text(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// A folder of its own, removed at the end.
struct Folder {
    Folder() {
        std::random_device random;
        path =
            std::filesystem::temp_directory_path() / ("quillona-bench-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::u16string Text() const { return quillona::platform::FromNativePath(path); }
    std::filesystem::path path;
};

class SilentPrompt final : public quillona::Prompt {
  public:
    quillona::PromptAnswer MessageBox(const std::u16string&, const std::u16string&,
                                      quillona::PromptIcon, quillona::PromptButtons) override {
        return quillona::PromptAnswer::kOk;
    }
};

class NoWork final : public quillona::DeferredWork {
  public:
    void RunLater(std::chrono::milliseconds, std::function<void()>) override {}
};

// One keystroke in the find box over 10,000 accounts titled "服务器 N" at "host-N.example.com",
// with row 1 selected. The text decides how far the search goes.
void FindKeystroke(benchmark::State& state, const std::u16string& text) {
    clsAccounts store(u"");
    for (int i = 1; i <= kAccounts; ++i) {
        const std::u16string n = Text(std::to_string(i));
        store.Add(static_cast<std::int16_t>(i), u"服务器 " + n, u"host-" + n + u".example.com",
                  u"Administrator", u"", 1280, 1024, 1, u"CORP", 1, u"2008/6/1/9:5", false,
                  static_cast<std::int16_t>(i % 5), 0);
    }
    SilentPrompt prompt;
    NoWork later;
    quillona::LaunchHost host(store, prompt, later);
    quillona::forms::frmMainModel main(host);
    quillona::forms::frmFindModel find(main, store, prompt);
    main.Form_Load();
    main.RefreshAccounts();
    find.Form_Load();
    find.txtFind.Text = text;
    for (auto _ : state) {
        main.lvAccounts_SelectionChanged(1);
        find.txtFind_Change();
        benchmark::DoNotOptimize(main.SelectedRow);
    }
}

// A match on the selected row itself.
void BM_FindKeystroke_AtOnce(benchmark::State& state) {
    FindKeystroke(state, u"HOST-1.");
}
BENCHMARK(BM_FindKeystroke_AtOnce)->Unit(benchmark::kMicrosecond);

// The only match is the last row.
void BM_FindKeystroke_LastRow(benchmark::State& state) {
    FindKeystroke(state, u"HOST-10000.");
}
BENCHMARK(BM_FindKeystroke_LastRow)->Unit(benchmark::kMicrosecond);

// No account matches: every title and address is read.
void BM_FindKeystroke_NoMatch(benchmark::State& state) {
    FindKeystroke(state, u"nowhere");
}
BENCHMARK(BM_FindKeystroke_NoMatch)->Unit(benchmark::kMicrosecond);

// 1,000 connection files in UTF-16 as mstsc saves them (with a password blob the import leaves
// alone), imported from their folder into an empty list and saved once.
void BM_Import1000RdpFiles(benchmark::State& state) {
    Folder files;
    for (int i = 1; i <= kFiles; ++i) {
        const std::u16string n = Text(std::to_string(i));
        const std::u16string text =
            u"screen mode id:i:1\r\nuse multimon:i:0\r\ndesktopwidth:i:1280\r\n"
            u"desktopheight:i:1024\r\nsession bpp:i:32\r\nwinposstr:s:0,1,0,0,800,600\r\n"
            u"compression:i:1\r\nkeyboardhook:i:2\r\naudiocapturemode:i:0\r\n"
            u"videoplaybackmode:i:1\r\nconnection type:i:7\r\nnetworkautodetect:i:1\r\n"
            u"bandwidthautodetect:i:1\r\ndisplayconnectionbar:i:1\r\n"
            u"enableworkspacereconnect:i:0\r\ndisable wallpaper:i:0\r\n"
            u"allow font smoothing:i:0\r\nallow desktop composition:i:0\r\n"
            u"full address:s:host-" +
            n +
            u".example.com\r\naudiomode:i:0\r\nredirectprinters:i:1\r\n"
            u"authentication level:i:2\r\nprompt for credentials:i:0\r\n"
            u"negotiate security layer:i:1\r\nusername:s:CORP\\admin\r\n"
            u"password 51:b:01000000D08C9DDF0115D1118C7A00C04FC297EB0100000012345678\r\n";
        std::string bytes = "\xFF\xFE";
        for (const char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        std::ofstream(files.path / ("server " + std::to_string(i) + ".rdp"), std::ios::binary)
            << bytes;
    }
    std::int64_t added = 0;
    for (auto _ : state) {
        Folder profile;
        clsAccounts store(profile.Text());
        const quillona::forms::ImportReport report =
            quillona::forms::ImportAccounts(store, {files.Text()}, quillona::SystemClock());
        benchmark::DoNotOptimize(store.SaveAccounts().ok);
        added = report.added;
    }
    state.counters["added"] = static_cast<double>(added);
}
BENCHMARK(BM_Import1000RdpFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

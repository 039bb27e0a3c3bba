// SPDX-License-Identifier: GPL-3.0-or-later
// Starting accounts on Windows: the command lines and window states handed to the system, and
// what the real process service does when the client is not there (under Wine there is no
// mstsc.exe).
#include <gtest/gtest.h>

#include <filesystem>

#include "launch/Launcher.h"
#include "launch/launch_support.h"
#include "support/host.h"

namespace quillona {

// The system's data protection binds blobs to the machine itself.
bool testing::MachineHasIdentity() {
    return true;
}

namespace {

namespace fs = std::filesystem;
using testing::AccountSpec;
using testing::AddAccount;

TEST(LaunchWin32Test, CommandLinesAndWindowStates) {
    testing::Profile p;
    testing::RecordingPrompt prompt;
    testing::StandInProcesses processes;
    testing::QueuedWork later;
    testing::FixedClock clock;
    LaunchHost host(p.accounts, prompt, later, processes, clock);

    AccountSpec rdp;
    rdp.title = u"web1";
    rdp.address = u"10.0.0.5";
    rdp.user = u"admin";
    rdp.password = u"s3cret";
    rdp.domain = u"CORP";
    const auto first = AddAccount(p.accounts, rdp);
    ASSERT_TRUE(ConnectSelected(host, first));
    ASSERT_EQ(processes.starts.size(), 1u);
    const std::u16string file = platform::FromNativePath(p.profiles / "web1.rdp");
    EXPECT_EQ(processes.starts[0].commandLine, u"mstsc.exe \"" + file + u"\"");
    EXPECT_EQ(processes.starts[0].window, platform::WindowState::kNormal);
    EXPECT_TRUE(processes.starts[0].input.empty()) << "the password stays in the file's blob";
    EXPECT_GT(fs::file_size(p.profiles / "web1.rdp"), 0u);
    later.RunUntilIdle();  // a client that never gets ready: the file goes after kClientReadTime
    EXPECT_EQ(fs::file_size(p.profiles / "web1.rdp"), 0u);
    EXPECT_EQ(p.accounts.GetLastLoginDateByPosition(first), testing::kFixedStamp);

    const fs::path qq = p.dir.path() / "Tencent QQ" / "qq.exe";
    fs::create_directories(qq.parent_path());
    testing::WriteBytes(qq, "");
    p.accounts.QQPath(platform::FromNativePath(qq));
    AccountSpec m;
    m.title = u"m";
    m.address = u"12345";
    m.password = u"pw";
    m.types = kTypeQQ;
    m.icons = 1;
    const auto second = AddAccount(p.accounts, m);
    ASSERT_TRUE(ConnectSelected(host, second));
    ASSERT_EQ(processes.starts.size(), 2u);
    // The path goes unquoted, as the messenger clients expect it.
    EXPECT_EQ(processes.starts[1].commandLine,
              platform::FromNativePath(qq) +
                  u" /START QQUIN:12345 PWDHASH:j+TBFFEoHAlKZXjm3b9e7Q== /STAT:40");
    EXPECT_EQ(processes.starts[1].window, platform::WindowState::kMinimized);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(LaunchWin32Test, AClientThatDoesNotStartIsReportedAndItsFileGoesAtOnce) {
    testing::Profile p;
    testing::RecordingPrompt prompt;
    testing::QueuedWork later;
    LaunchHost host(p.accounts, prompt, later);
    p.accounts.Settings().IsSaveRdpFile = true;
    AccountSpec rdp;
    rdp.title = u"web1";
    rdp.address = u"10.0.0.5";
    rdp.password = u"s3cret";
    const auto position = AddAccount(p.accounts, rdp);

    EXPECT_FALSE(ConnectSelected(host, position));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, std::u16string(kStartFailedMessage) + u"mstsc.exe");
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::kError);
    EXPECT_FALSE(fs::exists(p.profiles / "web1.rdp")) << "no blob left for a client never started";
    EXPECT_TRUE(later.pending.empty());
    EXPECT_EQ(p.accounts.GetLastLoginDateByPosition(position), u"2001/1/1/1:1");
}

// The connection file stays while mstsc.exe starts up and goes once it is ready for input,
// before it ends. The stand-in reads the file a second and a half in, just before it is ready.
TEST(LaunchWin32Test, TheConnectionFileGoesOnceTheClientIsReadyForInput) {
    testing::StandInClientOnPath client;
    testing::Profile p;
    testing::RecordingPrompt prompt;
    testing::TimedWork later;
    testing::RecordingProcesses processes;
    testing::FixedClock clock;
    LaunchHost host(p.accounts, prompt, later, processes, clock);
    AccountSpec rdp;
    rdp.title = u"web1";
    rdp.address = u"10.0.0.5";
    rdp.password = u"s3cret";
    const auto position = AddAccount(p.accounts, rdp);

    ASSERT_TRUE(ConnectSelected(host, position)) << "the stand-in is not on PATH";
    ASSERT_TRUE(processes.pids[0].has_value());
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(*processes.pids[0]));
    ASSERT_NE(process, nullptr);
    later.RunAll();
    EXPECT_EQ(fs::file_size(p.profiles / "web1.rdp"), 0u);
    EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the file went with the client's end, not once it was ready";
    const auto seen = testing::SplitCrLf(testing::ReadBytes(p.profiles / "web1.rdp.seen"));
    EXPECT_EQ(seen.size(), 28u) << "the client read the file whole";
    EXPECT_EQ(processes.released, std::vector<std::int64_t>{*processes.pids[0]});
    EXPECT_TRUE(prompt.shown.empty());
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
}

}  // namespace
}  // namespace quillona

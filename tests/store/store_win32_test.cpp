// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the store: saves killed halfway, and a save onto a full disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/files.h"
#include "platform/program_folder.h"
#include "save_loop_stores.h"
#include "store/clsAccounts.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::Utf8;

// A handle of the system, closed when it goes.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    HANDLE* put() {
        Close();
        return &h_;
    }
    void Close() {
        if (h_ != nullptr && h_ != INVALID_HANDLE_VALUE) {
            CloseHandle(h_);
        }
        h_ = nullptr;
    }

  private:
    HANDLE h_ = nullptr;
};

// The exit code given to a killed helper, unlike any it returns by itself.
constexpr UINT kKilled = 0xDEAD;

// The system's own text for an error code, as the platform layer puts it into its messages.
std::u16string SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (n > 0 && buffer != nullptr) {
        text.assign(reinterpret_cast<const char16_t*>(buffer), n);
    }
    if (buffer != nullptr) {
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) {
        text.pop_back();
    }
    return text;
}

std::size_t FilesIn(const fs::path& folder) {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++files;
    }
    return files;
}

TEST(SaveCrashWin32Test, AKilledSaveNeverLosesTheAccountsOrTheBackup) {
    TempDir dir;
    const std::u16string profile = platform::FromNativePath(dir.path());
    clsAccounts small(profile);
    clsAccounts large(profile);
    testing::FillSaveLoopStore(small, testing::kSmallStoreAccounts);
    testing::FillSaveLoopStore(large, testing::kLargeStoreAccounts);
    const std::string smallBytes = small.AccountsBytes();
    const std::string largeBytes = large.AccountsBytes();
    // One round of the helper's loop (a large save, then a small one) takes about this long;
    // the kills are spread over a few rounds, whatever the speed of the machine.
    const auto roundStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(large.SaveAccounts().ok);
    ASSERT_TRUE(small.SaveAccounts().ok);
    const auto round = std::chrono::steady_clock::now() - roundStart;
    const auto window =
        std::max<std::chrono::steady_clock::duration>(3 * round, std::chrono::milliseconds(1));

    // The helper is built beside this program. It runs in the profile folder and is given ".",
    // so that no path has to pass through the command line's code page.
    const std::wstring helper =
        platform::ToNativePath(platform::ProgramFolder()).native() + L"\\save_loop_helper.exe";
    const std::wstring folder = dir.path().native();

    std::mt19937 random(2468);
    int sawSmall = 0;
    int sawLarge = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 300; ++round) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(25)) {
            break;
        }
        // The helper says "ready" on its standard output just before its first save.
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        Handle readEnd;
        Handle writeEnd;
        ASSERT_TRUE(CreatePipe(readEnd.put(), writeEnd.put(), &inheritable, 0));
        ASSERT_TRUE(SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = writeEnd.get();
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::wstring commandLine = L"save_loop_helper.exe .";
        PROCESS_INFORMATION info{};
        // Wine now and then fails a start right after a kill with an internal error; a second
        // try starts the helper.
        bool started = false;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            started = CreateProcessW(helper.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                     nullptr, folder.c_str(), &startup, &info) != 0;
            if (!started && GetLastError() == ERROR_INTERNAL_ERROR) {
                Sleep(100);
                continue;
            }
            break;
        }
        ASSERT_TRUE(started) << "cannot start " << Utf8(platform::FromNativePath(helper)) << ": "
                             << GetLastError();
        const Handle process(info.hProcess);
        const Handle thread(info.hThread);
        writeEnd.Close();
        char ready = 0;
        DWORD got = 0;
        ASSERT_TRUE(ReadFile(readEnd.get(), &ready, 1, &got, nullptr) && got == 1)
            << "the helper ended before it saved";

        // The kill falls at a random moment of the helper's saves; a busy wait, because a sleep
        // of the system is far coarser than one save.
        const auto killAt = std::chrono::steady_clock::now() +
                            std::chrono::steady_clock::duration(random() % window.count());
        while (std::chrono::steady_clock::now() < killAt) {
        }
        ASSERT_TRUE(TerminateProcess(process.get(), kKilled));
        ASSERT_EQ(WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0);
        DWORD code = 0;
        ASSERT_TRUE(GetExitCodeProcess(process.get(), &code));
        ASSERT_EQ(code, kKilled) << "the helper stopped by itself";

        const std::string bytes = ReadBytes(dir.path() / "Accounts.dat");
        ASSERT_TRUE(bytes == smallBytes || bytes == largeBytes)
            << "round " << round << ": Accounts.dat has " << bytes.size() << " bytes";
        ++(bytes == smallBytes ? sawSmall : sawLarge);
        // The backup, where there is one at this moment, is a whole earlier file.
        if (fs::exists(dir.path() / "Accounts.dat.bak")) {
            const std::string backup = ReadBytes(dir.path() / "Accounts.dat.bak");
            ASSERT_TRUE(backup == smallBytes || backup == largeBytes)
                << "round " << round << ": Accounts.dat.bak has " << backup.size() << " bytes";
        }
        clsAccounts back(profile);
        back.ReadAccounts(u"", u"");
        ASSERT_EQ(back.TotalAccounts(), bytes == smallBytes ? testing::kSmallStoreAccounts
                                                            : testing::kLargeStoreAccounts);
    }
    // Both files came to stand, so the kills fell while saves were running.
    EXPECT_GT(sawSmall, 0);
    EXPECT_GT(sawLarge, 0);
}

// Needs a folder on a small file system, named by QUILLONA_SMALL_DISK; the CTest test
// store_full_disk mounts one for the run and names it.
TEST(SaveFailureWin32Test, AFullDiskLeavesTheOldFile) {
    const wchar_t* small = _wgetenv(L"QUILLONA_SMALL_DISK");
    if (small == nullptr || *small == L'\0') {
        GTEST_SKIP() << "no small disk named by QUILLONA_SMALL_DISK";
    }
    const fs::path folder = fs::path(small) / L"Profiles";
    fs::create_directory(folder);
    const std::u16string profile = platform::FromNativePath(folder);
    clsAccounts smallStore(profile);
    testing::FillSaveLoopStore(smallStore, testing::kSmallStoreAccounts);
    ASSERT_TRUE(smallStore.SaveAccounts().ok);
    const std::string before = ReadBytes(folder / "Accounts.dat");
    ASSERT_FALSE(before.empty());

    clsAccounts largeStore(profile);
    testing::FillSaveLoopStore(largeStore, testing::kLargeStoreAccounts);
    ASSERT_GT(largeStore.AccountsBytes().size(), 64u * 1024u);
    const SaveResult result = largeStore.SaveAccounts();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Message().rfind(u"无法保存账号文件：", 0), 0u) << Utf8(result.Message());
    const std::u16string diskFull = SystemText(ERROR_DISK_FULL);
    ASSERT_FALSE(diskFull.empty());
    EXPECT_NE(result.Message().find(diskFull), std::u16string::npos) << Utf8(result.Message());
    EXPECT_TRUE(ReadBytes(folder / "Accounts.dat") == before) << "the old file was changed";
    // The first save had no file to back up; the failed one left no temporary file behind.
    EXPECT_EQ(FilesIn(folder), 1u);
}

}  // namespace
}  // namespace quillona

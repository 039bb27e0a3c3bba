// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the launcher's tests: a store in a throw-away folder, a prompt that records
// what it was asked to show, and a process service that records each request before the real
// one carries it out.
#pragma once

#include <filesystem>

#ifdef _WIN32
// Its MessageBox macro would rename the prompt's.
#include <windows.h>
#undef MessageBox
#endif
#include <optional>
#include <string>
#include <vector>

#include "app/Prompt.h"
#include "crypto/basMD5.h"
#include "crypto/clsAES.h"
#include "platform/data_protection.h"
#include "platform/files.h"
#include "platform/process.h"
#include "store/clsAccounts.h"
#include "support/temp_dir.h"

namespace quillona::testing {

struct AccountSpec {
    std::u16string title;
    std::u16string address;
    std::u16string user;
    std::u16string password;  // plain; stored as the editor stores it
    std::int16_t width = 1024;
    std::int16_t height = 768;
    std::int16_t screen = 1;
    std::u16string domain;
    std::int16_t auth = 0;
    std::int16_t types = kTypeRemoteDesktop;
    std::int16_t icons = 0;
};

// Adds the account at the next position, its password enciphered as the editor does: the
// password itself for Remote Desktop, its 32-digit digest for the other types.
inline std::int16_t AddAccount(clsAccounts& accounts, const AccountSpec& a) {
    clsAES aes;
    const std::u16string plain =
        a.types == kTypeRemoteDesktop ? a.password : basMD5::MD5Digest(a.password, 32);
    const std::u16string stored = aes.EncryptString(plain, kAccountPasswordKey);
    const auto position = static_cast<std::int16_t>(accounts.TotalAccounts() + 1);
    accounts.Add(position, a.title, a.address, a.user, stored, a.width, a.height, a.screen,
                 a.domain, a.auth, u"2001/1/1/1:1", false, a.types, a.icons);
    return position;
}

// A throw-away Profiles folder with its store, and a machine identity of the test's own.
struct Profile {
    TempDir dir;
    std::filesystem::path profiles = dir.path() / "Profiles";
    platform::MachineBinding binding;
    clsAccounts accounts;

    Profile()
        : accounts(
              (std::filesystem::create_directories(profiles), platform::FromNativePath(profiles))) {
        binding.identityFile = dir.path() / "machine-id";
        WriteBytes(binding.identityFile, "0123456789abcdef0123456789abcdef\n");
    }
};

struct Shown {
    std::u16string text;
    std::u16string title;
    PromptIcon icon;
};

class RecordingPrompt final : public Prompt {
  public:
    PromptAnswer MessageBox(const std::u16string& text, const std::u16string& title,
                            PromptIcon icon, PromptButtons) override {
        shown.push_back({text, title, icon});
        return PromptAnswer::kOk;
    }
    std::vector<Shown> shown;
};

class RecordingProcesses final : public platform::ProcessService {
  public:
    std::optional<std::int64_t> Start(const platform::StartRequest& request) override {
        starts.push_back(request);
        auto pid = platform::SystemProcesses().Start(request);
        pids.push_back(pid);
        return pid;
    }
    bool OpenWithShell(std::u16string_view target) override {
        opened.emplace_back(target);
        return platform::SystemProcesses().OpenWithShell(target);
    }
    std::optional<platform::ProcessEnd> Ended(std::int64_t pid) override {
        return platform::SystemProcesses().Ended(pid);
    }
    bool ReadyForInput(std::int64_t pid) override {
        return platform::SystemProcesses().ReadyForInput(pid);
    }
    void Release(std::int64_t pid) override {
        released.push_back(pid);
        platform::SystemProcesses().Release(pid);
    }
    std::vector<platform::StartRequest> starts;
    std::vector<std::optional<std::int64_t>> pids;
    std::vector<std::int64_t> released;
    std::vector<std::u16string> opened;
};

// Records each request and reports it started, without starting anything: for machines where
// the programs asked for do not exist.
class StandInProcesses final : public platform::ProcessService {
  public:
    std::optional<std::int64_t> Start(const platform::StartRequest& request) override {
        starts.push_back(request);
        return 4242;
    }
    bool OpenWithShell(std::u16string_view target) override {
        opened.emplace_back(target);
        return true;
    }
    std::vector<platform::StartRequest> starts;
    std::vector<std::u16string> opened;
};

// Whether the request names `text` in its command line or among its arguments.
inline bool Names(const platform::StartRequest& request, std::u16string_view text) {
    if (request.commandLine.find(text) != std::u16string::npos) {
        return true;
    }
    for (const auto& a : request.argv) {
        if (a.find(text) != std::u16string::npos) {
            return true;
        }
    }
    return false;
}

#if defined(_WIN32) && defined(QUILLONA_MSTSC_DIR)
// The stand-in mstsc.exe first on PATH while it lives. The build names its folder as the
// machine that ran it does: a Linux path under Wine, whose drive Z: is the root.
class StandInClientOnPath {
  public:
    StandInClientOnPath() {
        wchar_t old[32768];
        const DWORD n = GetEnvironmentVariableW(L"PATH", old, 32768);
        old_.assign(old, n < 32768 ? n : 0);
        std::wstring dir;
        for (const char* c = QUILLONA_MSTSC_DIR; *c != '\0'; ++c) {
            dir += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
        }
        if (!dir.empty() && dir[0] == L'\\') {
            dir = L"Z:" + dir;
        }
        SetEnvironmentVariableW(L"PATH", (dir + L";" + old_).c_str());
    }
    ~StandInClientOnPath() { SetEnvironmentVariableW(L"PATH", old_.c_str()); }
    StandInClientOnPath(const StandInClientOnPath&) = delete;
    StandInClientOnPath& operator=(const StandInClientOnPath&) = delete;

  private:
    std::wstring old_;
};
#endif

// Whether this machine has the identity that data protection binds its blobs to, judged by the
// tests themselves rather than by the protection code: on Linux a /etc/machine-id or
// /var/lib/dbus/machine-id that is not blank; Windows binds blobs to the machine itself, which
// always has one. Defined beside each platform's own launch tests.
bool MachineHasIdentity();

// The lines of a CR LF text; a text ending in CR LF gives a last empty element.
inline std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

}  // namespace quillona::testing

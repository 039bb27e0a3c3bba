// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <string>
#include <thread>

#include "platform/file_lock.h"
#include "platform/files.h"

namespace quillona::platform {
namespace {

// Pause between attempts, both to reopen the lock file and to retry a held lock.
constexpr std::chrono::milliseconds kRetryInterval{50};

// Gives a message of the form "<path>: error <code>", with the code in decimal.
std::u16string ErrorText(const std::filesystem::path& file, DWORD code) {
    const std::wstring number = std::to_wstring(code);
    return FromNativePath(file) + u": error " + std::u16string(number.begin(), number.end());
}

// Whether the lock file's name still names the open file (same volume and file index): a lock
// file deleted or replaced while it was being locked leaves a lock nobody else will see.
bool NamesOpenFile(HANDLE open, const std::filesystem::path& file) {
    BY_HANDLE_FILE_INFORMATION held{};
    BY_HANDLE_FILE_INFORMATION named{};
    if (!GetFileInformationByHandle(open, &held)) {
        return false;
    }
    HANDLE h = CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const BOOL ok = GetFileInformationByHandle(h, &named);
    CloseHandle(h);
    return ok && held.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
           held.nFileIndexHigh == named.nFileIndexHigh && held.nFileIndexLow == named.nFileIndexLow;
}

}  // namespace

FileLock::FileLock(std::filesystem::path lockFile) : file_(std::move(lockFile)) {}

FileLock::~FileLock() {
    Release();
}

// Returns kLocked at once if this object already holds the lock, without checking it again.
// Otherwise it loops until the lock is taken or the deadline passes; a wait of zero still makes
// one attempt at each step.
FileLock::Result FileLock::Acquire(std::chrono::milliseconds wait) {
    if (handle_ != nullptr) {
        return Result::kLocked;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // OPEN_ALWAYS creates the lock file if it is missing. Sharing read, write and delete lets
        // other holders open it, and lets it be deleted while it is open.
        HANDLE h =
            CreateFileW(file_.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            // A lock file being deleted cannot be opened until its last holder lets it go.
            if (code == ERROR_ACCESS_DENIED && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(kRetryInterval);
                continue;
            }
            error_ = ErrorText(file_, code);
            return Result::kFailed;
        }
        for (;;) {
            OVERLAPPED at{};
            // Takes an exclusive lock on the first byte only and fails at once if it is held, so
            // waiting is done by polling here rather than by blocking.
            if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
                if (NamesOpenFile(h, file_)) {
                    handle_ = h;
                    return Result::kLocked;
                }
                break;  // the file went from under the lock: open the one there now
            }
            const DWORD code = GetLastError();
            // A lock violation or pending I/O means another holder has the lock; any other error
            // ends the attempt with kFailed and the error text.
            if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
                error_ = ErrorText(file_, code);
                CloseHandle(h);
                return Result::kFailed;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                CloseHandle(h);
                return Result::kBusy;
            }
            std::this_thread::sleep_for(kRetryInterval);
        }
        // The handle on the replaced file is dropped and, if time remains, the file now under the
        // name is opened.
        CloseHandle(h);
        if (std::chrono::steady_clock::now() >= deadline) {
            return Result::kBusy;
        }
    }
}

// True only while a lock is held and the path still names the locked file; a deleted or replaced
// lock file gives false.
bool FileLock::StillHeld() const {
    return handle_ != nullptr && NamesOpenFile(static_cast<HANDLE>(handle_), file_);
}

void FileLock::Release() {
    if (handle_ != nullptr) {
        OVERLAPPED at{};
        // The unlock range matches the one byte taken in Acquire. The handle is cleared, so a
        // second Release, as from the destructor, does nothing.
        UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &at);
        CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
}

}  // namespace quillona::platform

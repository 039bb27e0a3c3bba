#include <windows.h>

#include <string>
#include <thread>

#include "platform/file_lock.h"
#include "platform/files.h"

namespace quillona::platform {
namespace {

constexpr std::chrono::milliseconds kRetryInterval{50};

std::u16string ErrorText(const std::filesystem::path& file, DWORD code) {
    const std::wstring number = std::to_wstring(code);
    return FromNativePath(file) + u": error " + std::u16string(number.begin(), number.end());
}

}  // namespace

FileLock::FileLock(std::filesystem::path lockFile) : file_(std::move(lockFile)) {}

FileLock::~FileLock() {
    Release();
}

FileLock::Result FileLock::Acquire(std::chrono::milliseconds wait) {
    if (handle_ != nullptr) {
        return Result::kLocked;
    }
    HANDLE h =
        CreateFileW(file_.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error_ = ErrorText(file_, GetLastError());
        return Result::kFailed;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        OVERLAPPED at{};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            handle_ = h;
            return Result::kLocked;
        }
        const DWORD code = GetLastError();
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
}

void FileLock::Release() {
    if (handle_ != nullptr) {
        OVERLAPPED at{};
        UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &at);
        CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
}

}  // namespace quillona::platform

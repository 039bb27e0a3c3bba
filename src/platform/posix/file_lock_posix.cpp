// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/utf.h"

namespace quillona::platform {
namespace {

constexpr std::chrono::milliseconds kRetryInterval{50};

int Fd(void* handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)) - 1;
}
void* Handle(int fd) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1);
}

// Whether the lock file's name still names the open file: a lock file deleted or replaced
// while it was being locked leaves a lock on a file that nobody else will open again.
bool NamesOpenFile(int fd, const std::filesystem::path& file) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(file.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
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
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            error_ = FromNativePath(file_) + u": " + Utf8ToUtf16(std::strerror(errno));
            return Result::kFailed;
        }
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                if (NamesOpenFile(fd, file_)) {
                    handle_ = Handle(fd);
                    return Result::kLocked;
                }
                break;  // the file went from under the lock: open the one there now
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error_ = FromNativePath(file_) + u": " + Utf8ToUtf16(std::strerror(errno));
                ::close(fd);
                return Result::kFailed;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ::close(fd);
                return Result::kBusy;
            }
            std::this_thread::sleep_for(kRetryInterval);
        }
        ::close(fd);
    }
}

bool FileLock::StillHeld() const {
    return handle_ != nullptr && NamesOpenFile(Fd(handle_), file_);
}

void FileLock::Release() {
    if (handle_ != nullptr) {
        ::close(Fd(handle_));  // closing the only descriptor ends the lock
        handle_ = nullptr;
    }
}

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
// An exclusive lock on a file, between processes: the way one program at a time becomes the
// writer of a file that others may read. The lock is a separate small file beside what it
// guards; the lock goes with the lock object, or with the process that held it, however the
// process ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace quillona::platform {

class FileLock {
  public:
    enum class Result { kLocked, kBusy, kFailed };

    // The lock file is created when missing, readable by its owner only; it is never followed
    // when it is a symbolic link.
    explicit FileLock(std::filesystem::path lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock, trying again until `wait` has passed while another holder has it.
    // kBusy when it stayed taken, kFailed (with Error()) when the lock file cannot be used.
    Result Acquire(std::chrono::milliseconds wait);
    void Release();
    bool Held() const { return handle_ != nullptr; }
    // Whether the lock file's name still names the file this lock is on: a lock file deleted
    // or replaced since it was taken lets another holder in.
    bool StillHeld() const;

    const std::u16string& Error() const { return error_; }

  private:
    std::filesystem::path file_;
    std::u16string error_;
    void* handle_ = nullptr;  // the open lock file while the lock is held; platform-specific
};

}  // namespace quillona::platform

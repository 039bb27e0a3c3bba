// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/utf.h"

namespace quillona::platform {
namespace {

int Fd(void* handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)) - 1;
}
void* Handle(int fd) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1);
}

std::u16string ErrnoText() {
    return Utf8ToUtf16(std::strerror(errno));
}

// Makes a rename within a folder durable: the folder's entry is flushed too.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// File names are bytes; those that are not UTF-8 pass through the core's text unchanged.
std::filesystem::path ToNativePath(std::u16string_view path) {
    return std::filesystem::path(TextToBytes(path));
}

std::u16string FromNativePath(const std::filesystem::path& path) {
    return BytesToText(path.native());
}

FileRead ReadFileBytes(const std::filesystem::path& path) {
    FileRead result;
    // Without blocking, so that a FIFO in the file's place cannot hang the reader at the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadStatus::kMissing : ReadStatus::kFailed;
        result.error = FromNativePath(path) + u": " + ErrnoText();
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.status = ReadStatus::kFailed;
        result.error = FromNativePath(path) + u": " + ErrnoText();
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::kFailed;
        result.error = FromNativePath(path) + u": " + kNotRegularFile;
        ::close(fd);
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.status = ReadStatus::kFailed;
            result.error = FromNativePath(path) + u": " + ErrnoText();
            result.bytes.clear();
            break;
        }
        if (n == 0) {
            result.status = ReadStatus::kOk;
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

FileStamp StampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool CanWriteFile(const std::filesystem::path& file) {
    return ::access(file.c_str(), W_OK) == 0 || errno == ENOENT;
}

bool IsRegularOrMissing(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(info.st_mode);
}

FileReplacement::FileReplacement(std::filesystem::path destination)
    : destination_(std::move(destination)) {}

FileReplacement::~FileReplacement() {
    Discard();
}

void FileReplacement::Fail(std::u16string_view what) {
    error_ = std::u16string(what) + u": " + ErrnoText();
}

bool FileReplacement::Open() {
    std::string pattern = destination_.native() + kTemporarySuffix + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(Utf8ToUtf16(pattern));
        return false;
    }
    // mkstemp makes the file private to its owner, as every new file should be; a file that
    // takes the place of an existing one keeps that one's permissions.
    struct stat old {};
    if (::lstat(destination_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The owner and group first: a change of owner may clear the set-id bits.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
        }
        ::fchmod(fd, old.st_mode & 07777);
    }
    temporary_ = pattern;
    handle_ = Handle(fd);
    return true;
}

bool FileReplacement::Write(const void* data, std::size_t size) {
    if (handle_ == nullptr) {
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(Fd(handle_), p, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(FromNativePath(temporary_));
            Discard();
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
#ifdef __linux__
    // A large file is sent to the disk while it is being written, so that Commit's flush has
    // only the last part left to wait for instead of the whole file.
    constexpr std::uint64_t kWritebackStep = 8 << 20;
    if (written_ - writebackStart_ >= kWritebackStep) {
        ::sync_file_range(Fd(handle_), static_cast<off_t>(writebackStart_),
                          static_cast<off_t>(written_ - writebackStart_), SYNC_FILE_RANGE_WRITE);
        writebackStart_ = written_;
    }
#endif
    return true;
}

bool FileReplacement::FlushAndClose() {
    if (handle_ == nullptr) {
        return false;
    }
    const int fd = Fd(handle_);
    if (::fsync(fd) != 0) {
        Fail(FromNativePath(temporary_));
        Discard();
        return false;
    }
    ::close(fd);
    handle_ = nullptr;
    return true;
}

bool FileReplacement::Commit(const std::filesystem::path* backup,
                             const std::function<bool()>& proceed) {
    if (!FlushAndClose()) {
        return false;
    }
    if (proceed && !proceed()) {
        abandoned_ = true;
        Discard();
        return false;
    }
    if (backup != nullptr) {
        // A hard link keeps the previous file under the backup name without copying it; where
        // the file system has no hard links, a copy does the same.
        ::unlink(backup->c_str());
        if (::link(destination_.c_str(), backup->c_str()) != 0 && errno != ENOENT) {
            std::error_code ec;
            std::filesystem::copy_file(destination_, *backup,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
        Fail(FromNativePath(destination_));
        Discard();
        return false;
    }
    committed_ = true;
    SyncFolder(destination_.parent_path());
    return true;
}

bool FileReplacement::CommitAsNew() {
    if (!FlushAndClose()) {
        return false;
    }
    // A rename that refuses to replace; where the file system has no such rename, a hard link
    // refuses the same, and the temporary name then goes.
    bool placed = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, destination_.c_str(),
                              RENAME_NOREPLACE) == 0;
    if (!placed && (errno == EINVAL || errno == ENOSYS)) {
        placed = ::link(temporary_.c_str(), destination_.c_str()) == 0;
        if (placed) {
            ::unlink(temporary_.c_str());
        }
    }
    if (!placed) {
        nameTaken_ = errno == EEXIST;
        if (!nameTaken_) {
            Fail(FromNativePath(destination_));
        }
        Discard();
        return false;
    }
    committed_ = true;
    SyncFolder(destination_.parent_path());
    return true;
}

void FileReplacement::Discard() {
    if (handle_ != nullptr) {
        ::close(Fd(handle_));
        handle_ = nullptr;
    }
    if (!committed_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace quillona::platform

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

std::filesystem::path ToNativePath(std::u16string_view path) {
    return std::filesystem::path(Utf16ToUtf8(path));
}

std::u16string FromNativePath(const std::filesystem::path& path) {
    return Utf8ToUtf16(path.native());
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
    std::string pattern = destination_.native() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        Fail(Utf8ToUtf16(pattern));
        return false;
    }
    // mkstemp makes the file private to its owner; a replaced file gets ordinary permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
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
    }
    return true;
}

bool FileReplacement::Commit(const std::filesystem::path* backup) {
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

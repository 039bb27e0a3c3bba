// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/files.h"

namespace quillona::platform {
namespace {

// Must run straight after the failing call, since it reads GetLastError itself. The system message
// loses its trailing CR and LF; when there is no message, the text is "error <code>".
std::u16string LastErrorText() {
    const DWORD code = GetLastError();
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (n > 0 && buffer != nullptr) {
        text.assign(reinterpret_cast<const char16_t*>(buffer), n);
        while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) {
            text.pop_back();
        }
    } else {
        const std::wstring number = std::to_wstring(code);
        text = u"error " + std::u16string(number.begin(), number.end());
    }
    if (buffer != nullptr) {
        LocalFree(buffer);
    }
    return text;
}

}  // namespace

// wchar_t is 16 bits on Windows, so the units are copied one for one with no conversion;
// FromNativePath does the reverse.
std::filesystem::path ToNativePath(std::u16string_view path) {
    return std::filesystem::path(std::wstring(path.begin(), path.end()));
}

std::u16string FromNativePath(const std::filesystem::path& path) {
    const std::wstring& w = path.native();
    return std::u16string(w.begin(), w.end());
}

// Reads the whole file in 64 KiB blocks. A missing file or folder gives kMissing and any other
// open failure gives kFailed; each failure carries "<path>: <message>" in error.
FileRead ReadFileBytes(const std::filesystem::path& path) {
    FileRead result;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        result.status = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                            ? ReadStatus::kMissing
                            : ReadStatus::kFailed;
        // LastErrorText reads the error again here, before GetFileAttributesW can change it.
        result.error = FromNativePath(path) + u": " + LastErrorText();
        // A folder in the file's place is refused with "access denied"; say what it is.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (result.status == ReadStatus::kFailed && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            result.error = FromNativePath(path) + u": " + kNotRegularFile;
        }
        return result;
    }
    // Pipes, consoles and other handles that are not disk files are refused, so the read loop only
    // sees ordinary files.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        result.status = ReadStatus::kFailed;
        result.error = FromNativePath(path) + u": " + kNotRegularFile;
        CloseHandle(h);
        return result;
    }
    char buffer[64 * 1024];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
            result.status = ReadStatus::kFailed;
            result.error = FromNativePath(path) + u": " + LastErrorText();
            // A read error keeps no partial content: bytes is emptied.
            result.bytes.clear();
            break;
        }
        // ReadFile reporting zero bytes marks the end of the file.
        if (n == 0) {
            result.status = ReadStatus::kOk;
            break;
        }
        result.bytes.append(buffer, n);
    }
    CloseHandle(h);
    return result;
}

// True for a missing file or a missing parent folder. False for any other failure to read
// attributes, and false for a folder, a device or a reparse point such as a symbolic link.
bool IsRegularOrMissing(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    }
    return (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

FileReplacement::FileReplacement(std::filesystem::path destination)
    : destination_(std::move(destination)) {}

// FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well as a file, and any failure returns a
// value-initialised stamp. Each 64-bit value joins two 32-bit halves, so high 1 and low 2 give
// 0x100000002; the write time is the raw FILETIME count.
FileStamp StampOf(const std::filesystem::path& path) {
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok) {
        return {};
    }
    const auto join = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    return {true, info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
            join(info.nFileSizeHigh, info.nFileSizeLow),
            static_cast<std::int64_t>(
                join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime))};
}

// A missing file counts as writable; otherwise only the read-only attribute is tested.
bool CanWriteFile(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

FileReplacement::~FileReplacement() {
    Discard();
}

void FileReplacement::Fail(std::u16string_view what) {
    error_ = std::u16string(what) + u": " + LastErrorText();
}

// The temporary name is built from the destination, the suffix, the process id and a counter
// shared by every FileReplacement in the process. CREATE_NEW refuses an existing name, so a taken
// name moves on to the next counter value, for up to 100 tries; any other error stops at once.
bool FileReplacement::Open() {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name =
            destination_.native() +
            std::wstring(kTemporarySuffix, kTemporarySuffix + sizeof kTemporarySuffix - 1) +
            std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
        // Share mode 0 keeps anyone else from opening the temporary file while it is written.
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            temporary_ = name;
            handle_ = h;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            Fail(FromNativePath(name));
            return false;
        }
    }
    Fail(FromNativePath(destination_));
    return false;
}

bool FileReplacement::Write(const void* data, std::size_t size) {
    if (handle_ == nullptr) {
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // WriteFile takes a DWORD count, so data goes out in pieces of at most 0x40000000 bytes,
        // and a short write continues from where it stopped.
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(handle_), p, chunk, &written, nullptr)) {
            Fail(FromNativePath(temporary_));
            // A failed write deletes the temporary file, so Write, FlushAndClose and Commit all
            // fail after it.
            Discard();
            return false;
        }
        p += written;
        size -= written;
    }
    return true;
}

bool FileReplacement::FlushAndClose() {
    if (handle_ == nullptr) {
        return false;
    }
    // The data must be on disk before the rename in Commit, so a failed flush abandons the
    // replacement.
    if (!FlushFileBuffers(static_cast<HANDLE>(handle_))) {
        Fail(FromNativePath(temporary_));
        Discard();
        return false;
    }
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    return true;
}

// The steps run in this order: flush and close, ask proceed (which may refuse, and so delete the
// temporary file), make the backup, then move the temporary file over the destination.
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
        // A hard link keeps the previous file under the backup name without copying it, so
        // that a backup is whole at every moment and the destination never goes missing. Where
        // the file system has no hard links, a copy under another name is moved into place.
        DeleteFileW(backup->c_str());
        // A missing destination means there is nothing to back up. Failures in the backup steps
        // are not reported, and the replacement goes ahead.
        if (!CreateHardLinkW(backup->c_str(), destination_.c_str(), nullptr) &&
            GetLastError() != ERROR_FILE_NOT_FOUND) {
            const std::wstring part = backup->native() + L".part";
            if (CopyFileW(destination_.c_str(), part.c_str(), FALSE)) {
                MoveFileExW(part.c_str(), backup->c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            }
            DeleteFileW(part.c_str());
        }
    }
    if (!MoveFileExW(temporary_.c_str(), destination_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail(FromNativePath(destination_));
        Discard();
        return false;
    }
    // committed_ stops Discard, which the destructor runs, from deleting anything afterwards.
    committed_ = true;
    return true;
}

bool FileReplacement::CommitAsNew() {
    if (!FlushAndClose()) {
        return false;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
    if (!MoveFileExW(temporary_.c_str(), destination_.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // A taken name is reported through nameTaken_ alone, and error_ is left unset.
        nameTaken_ = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
        if (!nameTaken_) {
            Fail(FromNativePath(destination_));
        }
        Discard();
        return false;
    }
    committed_ = true;
    return true;
}

// Can run any number of times, because the handle and the temporary name are cleared once handled.
// A committed replacement's file is kept.
void FileReplacement::Discard() {
    if (handle_ != nullptr) {
        CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
    if (!committed_ && !temporary_.empty()) {
        DeleteFileW(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace quillona::platform

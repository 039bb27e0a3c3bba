// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the machine, named by the core's UTF-16 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillona::platform {

// The native path for a path text (UTF-16 on Windows, UTF-8 bytes on Linux).
std::filesystem::path ToNativePath(std::u16string_view path);
std::u16string FromNativePath(const std::filesystem::path& path);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Reading a file whose absence means something else than a failure to read it.
enum class ReadStatus { kOk, kMissing, kFailed };
struct FileRead {
    ReadStatus status = ReadStatus::kFailed;
    std::string bytes;     // the whole content, when kOk
    std::u16string error;  // the path and what went wrong, in the machine's words
};
// Reads the whole file. kMissing only when nothing exists under that name; anything that is
// there but cannot be read (no permission, a folder, a device or pipe, an I/O error) is kFailed.
// Never waits on a pipe.
FileRead ReadFileBytes(const std::filesystem::path& path);

// The reason given for a path that names something other than a regular file.
inline constexpr char16_t kNotRegularFile[] = u"不是普通文件";

// True when the path names a regular file itself (not a link to one) or nothing at all.
bool IsRegularOrMissing(const std::filesystem::path& path);

// What tells, without reading it, whether a file is still the one seen before: the file itself
// (device and inode, or volume and file index), its size and its last write time. A file
// replaced by a rename is another file, even within one tick of the clock. A link is followed.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // in the platform's own ticks

    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::filesystem::path& path);

// False when the file is there and this process may not write it (IsWritableFolder tells the
// same of a folder).
bool CanWriteFile(const std::filesystem::path& file);

// The file that a save of `path` replaces: the target of a link in its place (followed to the
// end), else the path itself. A link stays a link.
std::filesystem::path ReplacementTarget(const std::filesystem::path& path);

// Writes a file so that it is replaced whole or not at all: the bytes go into a temporary file
// beside the destination, which is flushed to the disk and renamed over the destination on
// Commit. Until then, and after any failure, the destination keeps its old content; an
// uncommitted temporary file is removed when the writer goes. The rename replaces a link in the
// destination's place rather than writing through it. A new file is readable by its owner only;
// a replaced file keeps the permissions it had. Temporary files are named after the destination
// followed by kTemporarySuffix and a unique part.
inline constexpr char kTemporarySuffix[] = ".tmp-";

class FileReplacement {
  public:
    explicit FileReplacement(std::filesystem::path destination);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file. False (with Error()) when the folder cannot take it.
    bool Open();
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Flushes the data to the disk and puts the file in place of the destination. With a
    // backup path, the previous destination (when there was one) is kept under that name.
    // `proceed`, when given, is asked last, just before the destination is touched: false
    // abandons the replacement (Abandoned(), no error), leaving the destination as it was.
    bool Commit(const std::filesystem::path* backup = nullptr,
                const std::function<bool()>& proceed = nullptr);
    bool Abandoned() const { return abandoned_; }
    // Flushes the data and puts the file under the destination's name only when nothing has
    // that name: a file that appeared there since the name was chosen is never replaced. False
    // with NameTaken() when something had it, else with Error().
    bool CommitAsNew();
    bool NameTaken() const { return nameTaken_; }

    // What went wrong, in the machine's words; empty while nothing has.
    const std::u16string& Error() const { return error_; }

  private:
    void Fail(std::u16string_view what);
    void Discard();
    // Sends the data to the disk and closes the temporary file, which both commits begin
    // with; false (the temporary file gone, Error() set) when it could not be.
    bool FlushAndClose();

    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    std::u16string error_;
    void* handle_ = nullptr;  // the open temporary file; platform-specific
    bool committed_ = false;
    bool abandoned_ = false;
    bool nameTaken_ = false;
    std::uint64_t written_ = 0;         // bytes written so far
    std::uint64_t writebackStart_ = 0;  // where the bytes not yet sent to the disk begin
};

}  // namespace quillona::platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Picking a file: the rules around the platform's open and save dialogs, without a display.
// The windows ask a FilePicker; the program's picker builds the dialog's request from the
// caller's filter and initial path, shows the platform dialog through the FileDialog seam, and
// asks before an existing file is chosen for saving. Tests answer either seam.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Prompt.h"

namespace quillona::forms {

inline constexpr char16_t kAllFilesName[] = u"所有文件(*.*)";
inline constexpr char16_t kAllFilesPattern[] = u"*.*";
inline constexpr char16_t kOverwriteQuestion[] = u"文件已存在，是否覆盖？";
inline constexpr char16_t kOverwriteTitle[] = u"文件存在";

// One choice of the dialog's type list: the text shown and its pattern ("*.exe").
struct FileFilter {
    std::u16string name;
    std::u16string pattern;
    bool operator==(const FileFilter&) const = default;
};

// What the platform dialog is asked to show.
struct FileDialogRequest {
    bool openMode = true;  // open: an existing file; save: any name in an existing folder
    std::u16string title;
    std::vector<FileFilter> filters;
    // The folder the dialog opens in, or the file it opens on (then selected).
    std::u16string initialPath;
};

// The platform's file dialog: the chosen path, or nothing when it was cancelled or failed.
class FileDialog {
  public:
    virtual ~FileDialog() = default;
    virtual std::optional<std::u16string> Show(const FileDialogRequest& request) = 0;
};

// What the windows call: the chosen full path, or "" when nothing was chosen.
class FilePicker {
  public:
    virtual ~FilePicker() = default;
    virtual std::u16string BrowseForFile(bool openMode, const std::u16string& title,
                                         const std::u16string& filter,
                                         const std::u16string& initialPath) = 0;
};

// The filter text "name|pattern|name|pattern" as its pairs; a blank text gives the one choice
// "所有文件(*.*)". A name without a pattern is dropped.
std::vector<FileFilter> ParseFilter(const std::u16string& filter);

// The dialog's starting point: the initial path without NUL characters when a file exists
// there, else the program folder.
std::u16string InitialFolder(const std::u16string& initialPath,
                             const std::u16string& programFolder);

// The program's picker over a platform dialog. In save mode a new file name is accepted, and
// an existing file only after "文件已存在，是否覆盖？" (title "文件存在", warning, No as the
// default) is answered Yes.
class DialogFilePicker final : public FilePicker {
  public:
    DialogFilePicker(FileDialog& dialog, Prompt& prompt, std::u16string programFolder)
        : dialog_(dialog), prompt_(prompt), programFolder_(std::move(programFolder)) {}

    std::u16string BrowseForFile(bool openMode, const std::u16string& title,
                                 const std::u16string& filter,
                                 const std::u16string& initialPath) override;

  private:
    FileDialog& dialog_;
    Prompt& prompt_;
    std::u16string programFolder_;
};

}  // namespace quillona::forms

// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/FilePicker.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace quillona::forms {
namespace {

// Blank means empty or made only of U+0020 spaces; a tab or other white space counts as text.
bool IsBlank(const std::u16string& text) {
    return text.find_first_not_of(u' ') == std::u16string::npos;
}

// Removes every NUL character wherever it stands, not only a trailing one; the text is taken by
// value and returned changed.
std::u16string WithoutNul(std::u16string text) {
    std::erase(text, u'\0');
    return text;
}

}  // namespace

std::vector<FileFilter> ParseFilter(const std::u16string& filter) {
    if (IsBlank(filter)) {
        return {{kAllFilesName, kAllFilesPattern}};
    }
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    // Splits at every bar and keeps empty pieces; on the last piece `bar` is npos, and substr with
    // that length takes the rest of the text.
    for (;;) {
        const std::size_t bar = filter.find(u'|', start);
        parts.push_back(filter.substr(start, bar - start));
        if (bar == std::u16string::npos) {
            break;
        }
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        filters.push_back({parts[i], parts[i + 1]});
    }
    // A text with no bar, such as "Programs", yields no pair and falls back to the all-files
    // choice.
    if (filters.empty()) {
        filters.push_back({kAllFilesName, kAllFilesPattern});
    }
    return filters;
}

std::u16string InitialFolder(const std::u16string& initialPath,
                             const std::u16string& programFolder) {
    if (!IsBlank(initialPath)) {
        const std::u16string path = WithoutNul(initialPath);
        std::error_code ec;
        // A file-system error is held in ec and makes the test false. A path naming an existing
        // folder also fails the test, so the dialog then opens in the program folder.
        if (!path.empty() && std::filesystem::is_regular_file(platform::ToNativePath(path), ec)) {
            return path;
        }
    }
    return programFolder;
}

std::u16string DialogFilePicker::BrowseForFile(bool openMode, const std::u16string& title,
                                               const std::u16string& filter,
                                               const std::u16string& initialPath) {
    FileDialogRequest request;
    request.openMode = openMode;
    request.title = title;
    request.filters = ParseFilter(filter);
    request.initialPath = InitialFolder(initialPath, programFolder_);
    const std::optional<std::u16string> chosen = dialog_.Show(request);
    if (!chosen) {
        return {};
    }
    const std::u16string path = WithoutNul(*chosen);
    if (path.empty()) {
        return {};
    }
    // Only save mode asks. An existence check that errors counts as no file, so no question is
    // shown. Any answer but Yes gives "", as a cancel would.
    if (!openMode) {
        std::error_code ec;
        if (std::filesystem::exists(platform::ToNativePath(path), ec) &&
            prompt_.MessageBox(kOverwriteQuestion, kOverwriteTitle, PromptIcon::kWarning,
                               PromptButtons::kYesNo) != PromptAnswer::kYes) {
            return {};
        }
    }
    return path;
}

}  // namespace quillona::forms

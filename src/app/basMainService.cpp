// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/basMainService.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/ansi.h"
#include "platform/files.h"
#include "platform/process.h"

namespace quillona::basMainService {
namespace {

char16_t Separator(platform::PathStyle style) {
    return style == platform::PathStyle::kWindows ? u'\\' : u'/';
}

}  // namespace

bool IsAbsolute(std::u16string_view path, platform::PathStyle style) {
    if (style == platform::PathStyle::kWindows) {
        // Only a colon anywhere is looked for, so "C:\x" is absolute while "\\server\share" and
        // "dir\x" are not.
        return path.find(u':') != std::u16string_view::npos;
    }
    return !path.empty() && path.front() == u'/';
}

std::u16string NumberText(long long n, int digits) {
    // The magnitude is taken in unsigned arithmetic so that the most negative long long negates
    // without overflow.
    const unsigned long long magnitude =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string text = std::to_string(magnitude);
    if (text.size() < static_cast<std::size_t>(digits)) {
        // Padding counts digits only and the sign goes in front afterwards: NumberText(-5, 3)
        // gives "-005".
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    if (n < 0) {
        text.insert(text.begin(), '-');
    }
    return std::u16string(text.begin(), text.end());
}

std::u16string StampOf(const std::tm& time) {
    // tm_year counts from 1900 and tm_mon from 0; the zeroed tm returned when the local time
    // cannot be read stamps as "1900/1/0/0:0".
    return NumberText(time.tm_year + 1900) + u"/" + NumberText(time.tm_mon + 1) + u"/" +
           NumberText(time.tm_mday) + u"/" + NumberText(time.tm_hour) + u":" +
           NumberText(time.tm_min);
}

std::u16string NowStamp(const Clock& clock) {
    return StampOf(clock.Now());
}

std::int32_t AnsiByteLength(std::u16string_view text) {
    return static_cast<std::int32_t>(platform::ToAnsi(text).size());
}

std::u16string WithTrailingBackslash(std::u16string_view text, platform::PathStyle style) {
    const char16_t separator = Separator(style);
    std::u16string result(text);
    // An empty text stays empty, so an empty folder never turns into the root "/".
    if (!result.empty() && result.back() != separator) {
        result += separator;
    }
    return result;
}

std::u16string ResolveAppPath(std::u16string_view path, std::u16string_view programFolder,
                              platform::PathStyle style) {
    const char16_t separator = Separator(style);
    const char16_t other = style == platform::PathStyle::kWindows ? u'/' : u'\\';
    std::u16string full;
    if (IsAbsolute(path, style)) {
        full = path;
    } else {
        // The folder and path are joined with one separator; if the folder already ends in one,
        // the doubled pair is folded below.
        full = std::u16string(programFolder) + separator + std::u16string(path);
    }
    for (char16_t& c : full) {
        if (c == other) {
            c = separator;
        }
    }
    std::u16string folded;
    folded.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        folded += full[i];
        // Trace of "a///b": the first "/" is kept and the second skipped, then the third is kept,
        // giving "a//b".
        if (full[i] == separator && i + 1 < full.size() && full[i + 1] == separator) {
            ++i;  // the pair becomes one; scanning goes on after it
        }
    }
    return folded;
}

void WriteTextFile(std::u16string_view text, std::u16string_view path, bool append,
                   std::u16string_view programFolder, platform::PathStyle style) {
    std::u16string full(path);
    if (!IsAbsolute(path, style)) {
        // Unlike ResolveAppPath, no separators are converted or folded here; an empty program
        // folder leaves the path relative to the current directory.
        full = WithTrailingBackslash(programFolder, style) + full;
    }
    // Returning before anything is opened leaves an existing file untouched, even in replace mode.
    if (text.empty()) {
        return;
    }
    // The line always ends in CR LF, whatever the path style.
    const std::string bytes = platform::ToAnsi(text) + "\r\n";
    if (!append) {
        // A whole file is replaced whole, never written through a link in its place.
        platform::FileReplacement out(platform::ToNativePath(full));
        // Commit is reached only when both Open and Write succeed; any failure returns without a
        // report.
        if (out.Open() && out.Write(bytes)) {
            out.Commit();
        }
        return;
    }
    // Binary mode keeps the CR LF from being translated again on Windows; opening for append
    // creates the file when it is missing.
    std::ofstream out(platform::ToNativePath(full), std::ios::binary | std::ios::app);
    if (out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

bool PathExists(std::u16string_view path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    // The error_code overload turns a failure into false instead of an exception.
    return std::filesystem::exists(platform::ToNativePath(path), ec);
}

void OpenWithShell(std::u16string_view target) {
    platform::SystemProcesses().OpenWithShell(target);
}

}  // namespace quillona::basMainService

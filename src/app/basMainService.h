// SPDX-License-Identifier: GPL-3.0-or-later
// Small services that many parts of the program share: the date stamp of accounts, the
// program's path rules, plain text files and opening a document with the desktop's handler.
//
// The path rules are pure functions of a path style, so that the Windows and the POSIX rules are
// both checked on either machine; the machine's own style is the default. The program folder is
// always given by the caller.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "app/Host.h"
#include "platform/path_style.h"

namespace quillona::basMainService {

// A whole number as decimal text ("-12"); with `digits`, zero-padded to at least that many.
std::u16string NumberText(long long n, int digits = 0);

// Year/month/day/hour:minute, each number without leading zeros: 2008/6/1/9:5.
std::u16string StampOf(const std::tm& time);
// The stamp of the clock's time now.
std::u16string NowStamp(const Clock& clock = SystemClock());

// The number of bytes the text takes in the ANSI code page.
std::int32_t AnsiByteLength(std::u16string_view text);

// The text followed by the style's separator ("\" or "/"), unless it is empty or already ends
// with one.
std::u16string WithTrailingBackslash(std::u16string_view text,
                                     platform::PathStyle style = platform::DefaultPathStyle());

// True for an absolute path: Windows: it holds ":"; POSIX: it starts with "/".
bool IsAbsolute(std::u16string_view path, platform::PathStyle style = platform::DefaultPathStyle());

// The full path for a path of the program: an absolute path stays (Windows: it holds ":";
// POSIX: it starts with "/"), any other is put after the program folder and a separator. Then
// the other style's separator becomes this style's, and doubled separators are folded in one
// left-to-right pass (three in a row become two).
std::u16string ResolveAppPath(std::u16string_view path, std::u16string_view programFolder,
                              platform::PathStyle style = platform::DefaultPathStyle());

// Writes the text as one line (its ANSI bytes and CR LF) to the file, replacing it (through the
// file replacement service) or appending to it. A path that is not absolute is taken inside the
// program folder. An empty text writes nothing; any failure is quiet.
void WriteTextFile(std::u16string_view text, std::u16string_view path, bool append,
                   std::u16string_view programFolder,
                   platform::PathStyle style = platform::DefaultPathStyle());

// True when a file or folder (hidden ones included) exists at the path; false for "".
bool PathExists(std::u16string_view path);

// Opens a document or web address with the desktop's handler; the outcome is not examined.
void OpenWithShell(std::u16string_view target);

}  // namespace quillona::basMainService

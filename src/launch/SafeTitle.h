// SPDX-License-Identifier: GPL-3.0-or-later
// Which account titles can name a connection file.
//
// The connection file is named after the title, inside the Profiles folder; a title holding a
// path separator, a drive colon or a character no file name may hold would put the file
// somewhere else or nowhere. The account editor refuses such titles, and the launcher refuses to
// write, start or delete a file for one that was read from an older accounts file.
#pragma once

#include <string_view>

namespace quillona {

// Shown (title "提示", information icon) for a title that cannot name a connection file.
inline constexpr char16_t kUnsafeTitleMessage[] = u"连接名称不能包含下列字符：\\ / : * ? \" < > |";

// False when the title holds any of \ / : * ? " < > | or a control character.
bool IsSafeTitle(std::u16string_view title);

}  // namespace quillona

// SPDX-License-Identifier: GPL-3.0-or-later
// Importing accounts from files: every account a file gives is typed into the account editor
// in add mode and its OK pressed, so that the editor's rules and messages apply to it as to an
// account typed by hand. quillona-cli import and files dropped on the main window both come
// here. The accounts of one import are one commit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/Prompt.h"
#include "store/AccountImport.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::forms {

inline constexpr char16_t kNotImported[] = u"未导入：";
inline constexpr char16_t kCannotReadFile[] = u"无法读取：";
inline constexpr char16_t kNotImportable[] = u"不是可以导入的文件（.rdp、.remmina、.csv）";

// A file, or one row of it, that gave no account.
struct ImportSkip {
    std::u16string file;  // as it was named (a file found in a named folder: folder and name)
    int line = 0;         // a CSV row's line; 0 for the whole file
    std::u16string reason;
};

struct ImportReport {
    int added = 0;
    std::vector<ImportSkip> skipped;
    std::u16string failure;  // the commit's message when nothing could be saved
};

// One account into the store through the editor: nothing when it was added, else the message
// the editor refused it with. The user name is the file's (empty when it gives none); a
// full-screen account keeps the file's width and height when both are sizes the editor takes.
std::optional<std::u16string> AddThroughEditor(clsAccounts& store, const ImportedAccount& account,
                                               const Clock& clock);

// Reads each named file (.rdp, .remmina or .csv by its extension, in any letter case) and adds
// its accounts at the end of the list, in order. A named folder stands for the files of those
// kinds in it, in the order of their names. A file that cannot be read or is of another kind,
// and every entry the reader or the editor refuses, is skipped with its reason; the rest are
// still added, in one commit. When that commit does not save, nothing was added and `failure`
// says why.
ImportReport ImportAccounts(clsAccounts& store, const std::vector<std::u16string>& paths,
                            const Clock& clock);

// "已导入 N 个账号。"
std::u16string ImportedText(int added);
// "FILE：reason", or "FILE 第 N 行：reason" for a row.
std::u16string SkipText(const ImportSkip& skip);
// The skips as lines to show: a run of skips in a row with one reason is one line with its
// count, "FILE 第 A 行至第 B 行（共 N 行）：reason" for rows of one file (A the first row's line,
// B the last one's) and "FILE 等 N 个文件：reason" for whole files (FILE the first); a skip
// alone is its SkipText. A full list refuses thousands of rows with one message.
std::vector<std::u16string> SkipLines(const ImportReport& report);
// The count, then "未导入：" and the skip lines.
std::u16string ReportText(const ImportReport& report);

// The message box that tells what an import of dropped files did.
struct ImportMessage {
    std::u16string text;
    PromptIcon icon = PromptIcon::kInformation;
};

// Files dropped on the main window: imported in one commit. The window rebuilds its list, then
// shows the message: the report (a warning when anything was skipped), or the commit's message
// when it did not save (nothing was added).
ImportMessage ImportDroppedFiles(clsAccounts& store, const std::vector<std::u16string>& paths,
                                 const Clock& clock);

}  // namespace quillona::forms

// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/AccountImporter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/basMainService.h"
#include "forms/frmNewAccountsModel.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "store/AccountRecord.h"
#include "store/ValueText.h"
#include "store/clsAccounts.h"

namespace quillona::forms {
namespace {

namespace fs = std::filesystem;
using basMainService::NumberText;

// The editor's message, kept instead of shown.
class KeptMessage final : public Prompt {
  public:
    PromptAnswer MessageBox(const std::u16string& text, const std::u16string&, PromptIcon,
                            PromptButtons buttons) override {
        message = text;
        return buttons == PromptButtons::kYesNo ? PromptAnswer::kNo : PromptAnswer::kOk;
    }
    std::u16string message;
};

enum class Kind { kNone, kRdp, kRemmina, kCsv };

Kind KindOf(const fs::path& file) {
    const std::u16string extension = LowerAscii(platform::FromNativePath(file.extension()));
    return extension == u".rdp"       ? Kind::kRdp
           : extension == u".remmina" ? Kind::kRemmina
           : extension == u".csv"     ? Kind::kCsv
                                      : Kind::kNone;
}

// The machine's reason without the path that FileRead puts before it.
std::u16string Reason(const platform::FileRead& read, const fs::path& file) {
    const std::u16string prefix = platform::FromNativePath(file) + u": ";
    return read.error.starts_with(prefix) ? read.error.substr(prefix.size()) : read.error;
}

// One entry of a file, in the order it stands there: an account to add, or what was refused.
struct Entry {
    std::u16string file;
    int line = 0;
    std::optional<ImportedAccount> account;
    std::u16string reason;
};

void ReadEntries(const std::u16string& name, const fs::path& file, std::vector<Entry>& entries) {
    const Kind kind = KindOf(file);
    if (kind == Kind::kNone) {
        entries.push_back({name, 0, std::nullopt, kNotImportable});
        return;
    }
    const platform::FileRead read = platform::ReadFileBytes(file);
    if (read.status != platform::ReadStatus::kOk) {
        entries.push_back({name, 0, std::nullopt, kCannotReadFile + Reason(read, file)});
        return;
    }
    // The title a connection file or a profile without a name gets: the file's own name.
    const std::u16string title = platform::FromNativePath(file.filename().replace_extension());
    ImportedFile imported = kind == Kind::kRdp       ? ReadRdpFile(read.bytes, title)
                            : kind == Kind::kRemmina ? ReadRemminaProfile(read.bytes, title)
                                                     : ReadCsvAccounts(read.bytes);
    std::size_t refused = 0;
    for (ImportedAccount& account : imported.accounts) {
        while (refused < imported.refused.size() && imported.refused[refused].line < account.line) {
            entries.push_back({name, imported.refused[refused].line, std::nullopt,
                               imported.refused[refused].reason});
            ++refused;
        }
        const int line = account.line;
        entries.push_back({name, line, std::move(account), {}});
    }
    for (; refused < imported.refused.size(); ++refused) {
        entries.push_back(
            {name, imported.refused[refused].line, std::nullopt, imported.refused[refused].reason});
    }
}

}  // namespace

std::optional<std::u16string> AddThroughEditor(clsAccounts& store, const ImportedAccount& a,
                                               const Clock& clock) {
    frmNewAccountsModel editor(store);
    editor.Form_Load();
    // The sample name, address and user are not the file's: a file that names no user gives
    // an empty user name.
    editor.txtTitle.Text.clear();
    editor.txtAddress.Text.clear();
    editor.txtUsername.Text.clear();
    // As quillona-cli add fills the editor: the type first (it relabels and refills boxes),
    // then the boxes, then full screen. The size boxes take the text as the file spells it, so
    // that OK refuses what is not a number.
    if (a.type) {
        editor.cmLinkType.ListIndex = *a.type;
        editor.cmLinkType_Click();
    }
    if (a.authentication) {
        editor.cbAuthentication.ListIndex = *a.authentication;
    }
    editor.txtTitle.Text = a.title;
    editor.txtAddress.Text = a.address;
    for (const auto& [value, box] :
         {std::pair{&a.username, &editor.txtUsername}, std::pair{&a.domain, &editor.txtDomain},
          std::pair{&a.width, &editor.txtDesktopWidth},
          std::pair{&a.height, &editor.txtDesktopHeight}}) {
        if (*value) {
            box->Text = **value;
        }
    }
    if (a.fullScreen) {
        editor.chkScreen.Value = *a.fullScreen;
        editor.chkScreen_Click();
    }
    KeptMessage prompt;
    if (!editor.cmdOK_Click(prompt, clock)) {
        return prompt.message;
    }
    // Full screen stores 1024 x 768 in the editor; a file that gives its full-screen size
    // keeps it (the connection file then asks for that size). This commit joins the import's.
    const auto size = [](const std::optional<std::u16string>& text) {
        return text ? frmNewAccountsModel::SizeValue(*text) : std::nullopt;
    };
    const auto width = size(a.width);
    const auto height = size(a.height);
    if (editor.chkScreen.Value && width && height) {
        store.CommitOn(editor.SavedPosition, [&](clsAccounts& s, std::int16_t at) {
            AccountRecord sized = *s.At(at);
            sized.DesktopWidth = *width;
            sized.DesktopHeight = *height;
            s.UpdateByPosition(at, sized);
        });
    }
    return std::nullopt;
}

ImportReport ImportAccounts(clsAccounts& store, const std::vector<std::u16string>& paths,
                            const Clock& clock) {
    // The files are read first; only the additions are made under the file's lock.
    std::vector<Entry> entries;
    for (const std::u16string& name : paths) {
        const fs::path path = platform::ToNativePath(name);
        std::error_code ec;
        if (!fs::is_directory(path, ec)) {
            ReadEntries(name, path, entries);
            continue;
        }
        std::vector<fs::path> files;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code entry;
            if (KindOf(it->path()) != Kind::kNone && !it->is_directory(entry)) {
                files.push_back(it->path().filename());
            }
        }
        if (ec) {
            entries.push_back(
                {name, 0, std::nullopt, kCannotReadFile + platform::Utf8ToUtf16(ec.message())});
            continue;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            ReadEntries(platform::FromNativePath(path / file), path / file, entries);
        }
    }
    ImportReport report;
    // One commit for the whole import: every account joins it through the editor's OK.
    const CommitResult result = store.Commit([&](clsAccounts& s) {
        report = {};
        for (const Entry& entry : entries) {
            if (!entry.account) {
                report.skipped.push_back({entry.file, entry.line, entry.reason});
            } else if (const auto message = AddThroughEditor(s, *entry.account, clock)) {
                report.skipped.push_back({entry.file, entry.line, *message});
            } else {
                ++report.added;
            }
        }
        return report.added > 0 ? ChangeStatus::kApplied : ChangeStatus::kNone;
    });
    if (!result.Saved()) {
        report.added = 0;
        report.failure = result.Message();
    }
    return report;
}

std::u16string ImportedText(int added) {
    return u"已导入 " + NumberText(added) + u" 个账号。";
}

std::u16string SkipText(const ImportSkip& skip) {
    std::u16string text = skip.file;
    if (skip.line > 0) {
        text += u" 第 " + NumberText(skip.line) + u" 行";
    }
    return text + u"：" + skip.reason;
}

std::vector<std::u16string> SkipLines(const ImportReport& report) {
    std::vector<std::u16string> lines;
    const std::vector<ImportSkip>& skips = report.skipped;
    for (std::size_t first = 0, end = 0; first < skips.size(); first = end) {
        // The run: the skips after the first with its reason, rows of its file or whole files.
        const ImportSkip& head = skips[first];
        const bool rows = head.line > 0;
        for (end = first + 1; end < skips.size(); ++end) {
            const ImportSkip& next = skips[end];
            if (next.reason != head.reason || (next.line > 0) != rows ||
                (rows && next.file != head.file)) {
                break;
            }
        }
        const auto count = static_cast<long long>(end - first);
        if (count == 1) {
            lines.push_back(SkipText(head));
        } else if (rows) {
            lines.push_back(head.file + u" 第 " + NumberText(head.line) + u" 行至第 " +
                            NumberText(skips[end - 1].line) + u" 行（共 " + NumberText(count) +
                            u" 行）：" + head.reason);
        } else {
            lines.push_back(head.file + u" 等 " + NumberText(count) + u" 个文件：" + head.reason);
        }
    }
    return lines;
}

std::u16string ReportText(const ImportReport& report) {
    std::u16string text = ImportedText(report.added);
    if (!report.skipped.empty()) {
        text += u"\n";
        text += kNotImported;
        for (const std::u16string& line : SkipLines(report)) {
            text += u"\n" + line;
        }
    }
    return text;
}

ImportMessage ImportDroppedFiles(clsAccounts& store, const std::vector<std::u16string>& paths,
                                 const Clock& clock) {
    const ImportReport report = ImportAccounts(store, paths, clock);
    if (!report.failure.empty()) {
        return {report.failure, PromptIcon::kError};
    }
    return {ReportText(report),
            report.skipped.empty() ? PromptIcon::kInformation : PromptIcon::kWarning};
}

}  // namespace quillona::forms

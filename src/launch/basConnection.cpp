// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/basConnection.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/basMainService.h"
#include "crypto/clsAES.h"
#include "launch/SafeTitle.h"
#include "launch/clsCryptData.h"
#include "platform/ansi.h"
#include "platform/files.h"
#include "store/clsAccounts.h"

namespace quillona::basConnection {
namespace {

using basMainService::NumberText;

// These are the connection file's lines in order. RdpText fills the $name$ placeholders from the
// account, and every other value is the same for all accounts.
constexpr const char16_t* kTemplateLines[] = {
    u"screen mode id:i:$screenmode$",
    u"desktopwidth:i:$desktopwidth$",
    u"desktopheight:i:$desktopheight$",
    u"session bpp:i:16",
    u"winposstr:s:2,3,0,0,800,600",
    u"full address:s:$fulladdress$",
    u"compression:i:1",
    u"keyboardhook:i:2",
    u"audiomode:i:0",
    u"redirectdrives:i:0",
    u"redirectprinters:i:0",
    u"redirectcomports:i:0",
    u"redirectsmartcards:i:0",
    u"displayconnectionbar:i:1",
    u"autoreconnection enabled:i:1",
    u"authentication level:i:$authentication$",
    u"username:s:$username$",
    u"domain:s:$domain$",
    u"alternate shell:s:",
    u"shell working directory:s:",
    u"password 51:b:$password$",
    u"disable wallpaper:i:1",
    u"disable full window drag:i:1",
    u"disable menu anims:i:1",
    u"disable themes:i:0",
    u"disable cursor setting:i:0",
    u"bitmapcachepersistenable:i:1",
};

// Every occurrence, in one left-to-right pass: a value is not searched again for the same
// placeholder, but later placeholders see it.
void ReplaceAll(std::u16string& text, std::u16string_view placeholder, std::u16string_view value) {
    std::size_t at = 0;
    while ((at = text.find(placeholder, at)) != std::u16string::npos) {
        text.replace(at, placeholder.size(), value);
        // Scanning resumes after the inserted value, so a value that holds the placeholder is not
        // replaced again and cannot loop forever. For example, replacing "$a$" with "x$a$" at 0
        // resumes the search at 4.
        at += value.size();
    }
}

bool HoldsAccount(const clsAccounts& accounts, std::int16_t position) {
    // Positions count from 1 up to TotalAccounts, so 0 and negative positions hold no account.
    return position >= 1 && position <= accounts.TotalAccounts();
}

}  // namespace

std::u16string RdpTemplate() {
    std::u16string text;
    for (const char16_t* line : kTemplateLines) {
        // The separator goes only between lines, so the text has no line end after the last one;
        // WriteRdpFile adds that final CR LF itself.
        if (!text.empty()) {
            text += u"\r\n";
        }
        text += line;
    }
    return text;
}

std::u16string RdpText(const AccountRecord& account, std::u16string_view password,
                       const platform::MachineBinding& binding) {
    // The password is turned into the machine-bound hex blob before the template is filled. If
    // protection fails, the blob is "" and the password line is left with an empty value.
    const std::u16string blob = clsCryptData(binding).EncryptString(std::u16string(password));
    std::u16string text = RdpTemplate();
    // Placeholders are filled in this order, and each pass searches the whole text, including
    // values already put in.
    ReplaceAll(text, u"$screenmode$", NumberText(account.ScreenMode));
    ReplaceAll(text, u"$desktopwidth$", NumberText(account.DesktopWidth));
    ReplaceAll(text, u"$desktopheight$", NumberText(account.DesktopHeight));
    ReplaceAll(text, u"$fulladdress$", account.Address);
    ReplaceAll(text, u"$username$", account.Username);
    ReplaceAll(text, u"$password$", blob);
    ReplaceAll(text, u"$domain$", account.Domain);
    ReplaceAll(text, u"$authentication$", NumberText(account.Authentication));
    return text;
}

std::u16string RdpFilePath(const AccountRecord& account, std::u16string_view connectionFolder) {
    const std::u16string title = account.ShownTitle();
    // An unsafe title gives "", which every caller here treats as no file: nothing is written,
    // emptied or deleted for it.
    if (!IsSafeTitle(title)) {
        return {};
    }
    // The folder made absolute, so that the file's path does not depend on where it is used.
    const std::filesystem::path given = platform::ToNativePath(connectionFolder);
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(given, ec);
    // If absolute fails, the folder is used as given, which may be relative.
    if (ec) {
        folder = given;
    }
    // A leading separator of either style is folded into the folder's own one.
    return basMainService::ResolveAppPath(u"\\" + title + u".rdp",
                                          platform::FromNativePath(folder));
}

RdpFileWrite WriteRdpFile(const AccountRecord& account, std::u16string_view password,
                          std::u16string_view connectionFolder,
                          const platform::MachineBinding& binding) {
    RdpFileWrite result;
    result.path = RdpFilePath(account, connectionFolder);
    if (result.path.empty()) {
        return result;
    }
    const std::filesystem::path file = platform::ToNativePath(result.path);
    // This check runs before the text is built, so no password blob is made for a file that will
    // not be written. A link or folder with the file's name is neither followed nor replaced.
    if (!platform::IsRegularOrMissing(file)) {
        result.error = kRdpFileWriteMessage + result.path + u": " + platform::kNotRegularFile;
        return result;
    }
    std::u16string text = RdpText(account, password, binding);
    // The file is written in the ANSI code page with a closing CR LF, and characters the code page
    // cannot hold become "?".
    std::string bytes = platform::ToAnsi(text) + "\r\n";
    // Both copies of the filled text hold the password blob, so each is overwritten with zeros of
    // the same length once it has been used.
    text.assign(text.size(), u'\0');
    platform::FileReplacement out(file);
    // Open, Write and Commit run in order and stop at the first failure; out.Error() then supplies
    // the rest of the message.
    result.ok = out.Open() && out.Write(bytes) && out.Commit();
    bytes.assign(bytes.size(), '\0');
    if (!result.ok) {
        result.error = kRdpFileWriteMessage + out.Error();
    }
    return result;
}

std::u16string RdpText(const clsAccounts& accounts, std::int16_t position,
                       const platform::MachineBinding& binding) {
    const AccountRecord* account = accounts.At(position);
    const AccountRecord none;
    std::u16string password =
        account != nullptr ? WithoutZeroPadding(accounts.PasswordOf(*account)) : u"";
    // A position that holds no account still gives a filled template, made from a default record
    // and an empty password, rather than "".
    std::u16string text = RdpText(account != nullptr ? *account : none, password, binding);
    password.assign(password.size(), u'\0');
    return text;
}

std::u16string RdpFilePath(const clsAccounts& accounts, std::int16_t position) {
    const AccountRecord* account = accounts.At(position);
    // At gives null for a missing account, and HoldsAccount also rejects any position outside
    // 1..TotalAccounts.
    if (account == nullptr || !HoldsAccount(accounts, position)) {
        return {};
    }
    return RdpFilePath(*account, accounts.ConnectionFolder());
}

RdpFileWrite WriteRdpFile(const clsAccounts& accounts, std::int16_t position,
                          const platform::MachineBinding& binding) {
    const AccountRecord* account = accounts.At(position);
    if (account == nullptr || !HoldsAccount(accounts, position)) {
        // The default result has ok false and an empty path and error, the same outcome as an
        // unsafe title.
        return {};
    }
    // The deciphered password lives only in this local string and is zeroed after the write,
    // whether or not the write succeeded.
    std::u16string password = WithoutZeroPadding(accounts.PasswordOf(*account));
    RdpFileWrite result = WriteRdpFile(*account, password, accounts.ConnectionFolder(), binding);
    password.assign(password.size(), u'\0');
    return result;
}

void RetireRdpFile(const std::u16string& path, bool remove) {
    const std::filesystem::path file = platform::ToNativePath(path);
    std::error_code ec;
    if (path.empty() ||
        std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::regular) {
        return;
    }
    if (remove) {
        // Errors from remove are kept in ec and not reported, so a file that cannot be deleted
        // stays where it is without notice.
        std::filesystem::remove(file, ec);
        return;
    }
    // Committing a replacement that was opened but never written leaves an empty file in place of
    // the old one.
    platform::FileReplacement empty(file);
    if (!(empty.Open() && empty.Commit())) {
        std::filesystem::remove(file, ec);  // a file that cannot be emptied goes
    }
}

void AccountRemoval::Apply(clsAccounts& accounts, std::int16_t position) {
    // The path is taken before Remove, while the position still names this account; after Remove
    // the position may name another account or none.
    file_ = RdpFilePath(accounts, position);
    accounts.Remove(position);
}

void AccountRemoval::Finish() const {
    // An empty file_ (an unsafe title, no account, or Apply never called) deletes nothing.
    DeleteRdpFileAt(file_);
}

void RetireRenamedRdpFile(const std::u16string& oldFile, const std::u16string& newFile) {
    std::error_code ec;
    // The old file goes only when the new name is free. When both paths are the same existing
    // file, it stays; an error from exists counts as the file being absent.
    if (!oldFile.empty() && !newFile.empty() &&
        !std::filesystem::exists(platform::ToNativePath(newFile), ec)) {
        DeleteRdpFileAt(oldFile);
    }
}

void DeleteRdpFile(const clsAccounts& accounts, std::int16_t position) {
    DeleteRdpFileAt(RdpFilePath(accounts, position));
}

void DeleteRdpFileAt(const std::u16string& path) {
    if (path.empty()) {
        return;
    }
    // The file is deleted rather than emptied, and only if it is a regular file.
    RetireRdpFile(path, true);
}

}  // namespace quillona::basConnection

// SPDX-License-Identifier: GPL-3.0-or-later
// The account and settings commands: list, find, show, password, add, import, edit, remove, up,
// down, check, settings, set, set-password, clear-password.
//
// Each command loads Profiles/Accounts.dat, passes the management password gate when a password
// is set, does its work with the account editor's and the advanced settings' rules, and saves
// the file the way the program saves it.
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/basMainService.h"
#include "cli/cli.h"
#include "cli/store_gate.h"
#include "crypto/clsAES.h"
#include "forms/AccountImporter.h"
#include "forms/frmAdvancedModel.h"
#include "forms/frmFindModel.h"
#include "forms/frmLoginModel.h"
#include "forms/frmMenuModel.h"
#include "forms/frmNewAccountsModel.h"
#include "launch/basConnection.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "store/LiveAccounts.h"
#include "store/ValueText.h"
#include "store/clsAccounts.h"

namespace quillona::cli {
namespace {

using basMainService::NumberText;

constexpr char16_t kNoSuchPosition[] = u"没有这个位置的账号：";
constexpr char16_t kNoSuchTitle[] = u"没有这个名称的账号：";
constexpr char16_t kSharedTitle[] = u"有多个账号使用这个名称：";

std::u16string_view BooleanText(bool value) {
    return value ? u"True" : u"False";
}

// One line of the command's input, without its line break; "" at the end of input.
std::u16string ReadInputLine(Invocation& inv) {
    std::string line;
    if (!std::getline(inv.in, line)) {
        return {};
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return platform::Utf8ToUtf16(line);
}

// A secret: the next input line, or typed at the terminal without echo.
std::u16string ReadSecret(Invocation& inv, bool fromInput, const std::string& prompt) {
    if (fromInput) {
        return ReadInputLine(inv);
    }
    std::string line;
    if (!platform::ReadSecretLine(prompt, line)) {
        return {};
    }
    return platform::Utf8ToUtf16(line);
}

// Loads the accounts and, when a management password is set, asks for it. Nothing when the
// command may go on; else its exit status.
std::optional<int> Open(Invocation& inv, clsAccounts& store, Access access) {
    ReadResult read;
    if (access == Access::kWrite) {
        inv.live = std::make_shared<LiveAccounts>(store, inv.defaultProfile);
        read = inv.live->Open();
    } else {
        read = store.ReadAccounts();
    }
    if (!read.ok) {
        return inv.Fail(read.Message());
    }
    if (read.Lossy()) {
        // A writer keeps the file as it was before its save drops the lines; a reader only
        // tells.
        if (access == Access::kWrite && !inv.live->ReadOnly()) {
            const Outcome kept = store.KeepSkippedOriginal(SystemClock().Now());
            if (!kept.ok) {
                return inv.Fail(kept.Message());
            }
        }
        inv.Fail(store.SkippedLinesMessage());
    }
    std::u16string given;
    if (inv.adminPasswordStdin) {
        given = ReadInputLine(inv);  // read even when no password is set, so input lines agree
    }
    if (!store.Settings().HasManagementPassword()) {
        return std::nullopt;
    }
    if (!inv.adminPasswordStdin) {
        given = ReadSecret(inv, false, "管理密码：");
    }
    if (!forms::PasswordOpensGate(store.Settings(), given)) {
        return inv.Fail(forms::kGateMessage);
    }
    return std::nullopt;
}

// Commits `apply` on the account at position `p` as this command read it, wherever the file
// has it at the moment of the commit.
int CommitOn(Invocation& inv, clsAccounts& store, std::int16_t p,
             const std::function<void(clsAccounts&, std::int16_t)>& apply) {
    StderrPrompt prompt(inv);
    return ReportCommit(prompt, store.CommitOn(p, apply)) ? static_cast<int>(kSuccess)
                                                          : static_cast<int>(kFailed);
}

// A position argument: decimal digits.
bool IsPositionText(std::u16string_view text) {
    return !text.empty() && text.find_first_not_of(u"0123456789") == std::u16string_view::npos;
}

// The position that the digits name, when an account holds it.
std::optional<std::int16_t> HeldPosition(const clsAccounts& store, std::u16string_view text) {
    const auto n = TextToInt16(text);
    if (!n || *n < 1 || *n > store.TotalAccounts()) {
        return std::nullopt;
    }
    return n;
}

int NoSuchAccount(Invocation& inv, std::u16string_view position) {
    return inv.Fail(kNoSuchPosition + std::u16string(position));
}

// One line of `list`: position, title, address, type code, checked, separated by tabs.
std::u16string ListLine(const clsAccounts& store, std::int16_t p) {
    const AccountRecord* held = store.At(p);
    const AccountRecord a = held != nullptr ? *held : AccountRecord();
    return NumberText(p) + u"\t" + a.ShownTitle() + u"\t" + a.Address + u"\t" +
           NumberText(a.Types) + u"\t" + std::u16string(BooleanText(a.Checked));
}

int List(Invocation& inv) {
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kRead)) {
        return *refused;
    }
    for (std::int16_t p = 1; p > 0 && p <= store.TotalAccounts(); ++p) {
        inv.Print(ListLine(store, p));
    }
    return kSuccess;
}

// find TEXT: the accounts whose title or address holds the text, ASCII letters in either case,
// as `list` shows them.
int Find(Invocation& inv) {
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kRead)) {
        return *refused;
    }
    for (std::int16_t p = 1; p > 0 && p <= store.TotalAccounts(); ++p) {
        if (forms::AccountMatches(store, p, inv.args.positional[0])) {
            inv.Print(ListLine(store, p));
        }
    }
    return kSuccess;
}

// recent: the accounts of the tray's "最近连接", most recently used first, as `list` shows them.
int Recent(Invocation& inv) {
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kRead)) {
        return *refused;
    }
    for (const std::int16_t p : forms::RecentAccounts(store)) {
        inv.Print(ListLine(store, p));
    }
    return kSuccess;
}

int Show(Invocation& inv, clsAccounts& s, std::int16_t p) {
    const AccountRecord* held = s.At(p);
    const AccountRecord a = held != nullptr ? *held : AccountRecord();
    inv.Print(u"Index: " + NumberText(p));
    inv.Print(u"Title: " + a.ShownTitle());
    inv.Print(u"Address: " + a.Address);
    inv.Print(u"Username: " + a.Username);
    inv.Print(u"Password: ********");
    inv.Print(u"DesktopWidth: " + NumberText(a.DesktopWidth));
    inv.Print(u"DesktopHeight: " + NumberText(a.DesktopHeight));
    inv.Print(u"ScreenMode: " + NumberText(a.ScreenMode));
    inv.Print(u"Domain: " + a.Domain);
    inv.Print(u"LastDate: " + a.LastDate);
    inv.Print(u"Checked: " + std::u16string(BooleanText(a.Checked)));
    inv.Print(u"Authentication: " + NumberText(a.Authentication));
    inv.Print(u"Types: " + NumberText(a.Types));
    inv.Print(u"Icons: " + NumberText(a.Icons));
    return kSuccess;
}

int Password(Invocation& inv, clsAccounts& s, std::int16_t p) {
    const AccountRecord* a = s.At(p);
    inv.Print(a != nullptr ? WithoutZeroPadding(s.PasswordOf(*a)) : u"");
    return kSuccess;
}

std::optional<int> SmallCode(const std::u16string& text, int highest) {
    if (text.size() != 1 || text[0] < u'0' || text[0] > u'0' + highest) {
        return std::nullopt;
    }
    return text[0] - u'0';
}

// Whether the options can be given together, and their codes are in range.
bool OptionsValid(const ParsedArgs& a) {
    if ((a.Has("--fullscreen") && a.Has("--windowed")) ||
        (a.Has("--mode2") && a.Has("--no-mode2")) ||
        (a.Value("--password") && a.Has("--password-stdin"))) {
        return false;
    }
    const auto type = a.Value("--type");
    const auto auth = a.Value("--auth");
    return (!type || SmallCode(*type, 4)) && (!auth || SmallCode(*auth, 2));
}

// Types into the open editor what the options give, as a person would: the type first (which
// may relabel and refill boxes), then the boxes, the check boxes and the password. The size
// boxes take the text as given, so that OK refuses what is not a number.
void FillEditor(Invocation& inv, const ParsedArgs& a, forms::frmNewAccountsModel& editor) {
    if (const auto type = a.Value("--type")) {
        editor.cmLinkType.ListIndex = *SmallCode(*type, 4);
        editor.cmLinkType_Click();
    }
    if (const auto auth = a.Value("--auth")) {
        editor.cbAuthentication.ListIndex = *SmallCode(*auth, 2);
    }
    for (const auto& [option, box] :
         {std::pair{"--title", &editor.txtTitle}, std::pair{"--address", &editor.txtAddress},
          std::pair{"--user", &editor.txtUsername}, std::pair{"--domain", &editor.txtDomain},
          std::pair{"--width", &editor.txtDesktopWidth},
          std::pair{"--height", &editor.txtDesktopHeight}}) {
        if (const auto text = a.Value(option)) {
            box->Text = *text;
        }
    }
    if (a.Has("--fullscreen") || a.Has("--windowed")) {
        editor.chkScreen.Value = a.Has("--fullscreen");
        editor.chkScreen_Click();
    }
    if (a.Has("--mode2") || a.Has("--no-mode2")) {
        editor.chkIcons.Value = a.Has("--mode2");
    }
    if (a.Value("--password") || a.Has("--password-stdin")) {
        editor.txtPassword_GotFocus();  // in modify mode: the password is being changed
        editor.txtPassword.Text =
            a.Has("--password-stdin") ? ReadInputLine(inv) : *a.Value("--password");
    }
}

// The editor's OK, which commits. The exit status.
int PressOK(Invocation& inv, forms::frmNewAccountsModel& editor) {
    StderrPrompt prompt(inv);
    return editor.cmdOK_Click(prompt, SystemClock()) ? kSuccess : kFailed;
}

int Add(Invocation& inv) {
    if (!OptionsValid(inv.args)) {
        return inv.Usage();
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kWrite)) {
        return *refused;
    }
    forms::frmNewAccountsModel editor(store);
    editor.Form_Load();
    // A script names the account and its address itself: the sample ones are not wanted.
    editor.txtTitle.Text.clear();
    editor.txtAddress.Text.clear();
    FillEditor(inv, inv.args, editor);
    const int status = PressOK(inv, editor);
    if (status == kSuccess) {
        inv.Print(NumberText(editor.SavedPosition));
    }
    return status;
}

int Edit(Invocation& inv) {
    const ParsedArgs& a = inv.args;
    if (!IsPositionText(a.positional[0]) || !OptionsValid(a)) {
        return inv.Usage();
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kWrite)) {
        return *refused;
    }
    const auto position = HeldPosition(store, a.positional[0]);
    if (!position) {
        return NoSuchAccount(inv, a.positional[0]);
    }
    forms::frmNewAccountsModel editor(store);
    editor.Form_Load();
    editor.FillFromAccount(*position);
    editor.Form_Activate();
    FillEditor(inv, a, editor);
    return PressOK(inv, editor);
}

// import FILE...: every account the files give, through the editor's OK, in one commit. What
// was skipped goes to standard error (a run of skips with one reason once, with its count), the
// count to standard output after the commit. The status tells a script what changed: 0 all
// was imported (or there was nothing), 3 some accounts were saved and others skipped, 1 none
// was imported (all skipped, or the commit did not save).
int Import(Invocation& inv) {
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kWrite)) {
        return *refused;
    }
    const forms::ImportReport report =
        forms::ImportAccounts(store, inv.args.positional, SystemClock());
    for (const std::u16string& line : forms::SkipLines(report)) {
        inv.Fail(line);
    }
    if (!report.failure.empty()) {
        return inv.Fail(report.failure);
    }
    inv.Print(forms::ImportedText(report.added));
    if (report.skipped.empty()) {
        return kSuccess;
    }
    return report.added > 0 ? kPartlyDone : kFailed;
}

int RemoveAccount(Invocation& inv, clsAccounts& s, std::int16_t p) {
    basConnection::AccountRemoval removal;
    const int status = CommitOn(
        inv, s, p, [&removal](clsAccounts& store, std::int16_t at) { removal.Apply(store, at); });
    if (status == kSuccess) {
        removal.Finish();
    }
    return status;
}

int Up(Invocation& inv, clsAccounts& s, std::int16_t p) {
    return CommitOn(inv, s, p, [](clsAccounts& store, std::int16_t at) { store.UpPositon(at); });
}

int Down(Invocation& inv, clsAccounts& s, std::int16_t p) {
    return CommitOn(inv, s, p, [](clsAccounts& store, std::int16_t at) { store.DownPosition(at); });
}

int Check(Invocation& inv) {
    const ParsedArgs& a = inv.args;
    if (a.positional[1] != u"on" && a.positional[1] != u"off") {
        return inv.Usage();
    }
    return WithPosition(inv, Access::kWrite, [](Invocation& i, clsAccounts& s, std::int16_t p) {
        const bool on = i.args.positional[1] == u"on";
        return CommitOn(i, s, p,
                        [on](clsAccounts& store, std::int16_t at) { store.UpdateChecked(at, on); });
    });
}

int ShowSettings(Invocation& inv) {
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kRead)) {
        return *refused;
    }
    const quillona::Settings& s = store.Settings();
    inv.Print(std::u16string(u"LoginPwd=") + (s.HasManagementPassword() ? u"set" : u"not set"));
    inv.Print(u"IsCloseAfterRun=" + std::u16string(BooleanText(s.IsCloseAfterRun)));
    inv.Print(u"IsDblClkRun=" + std::u16string(BooleanText(s.IsDblClkRun)));
    inv.Print(u"IsSaveRdpFile=" + std::u16string(BooleanText(s.IsSaveRdpFile)));
    inv.Print(u"IsMinSysTray=" + std::u16string(BooleanText(s.IsMinSysTray)));
    inv.Print(u"IsWindowTop=" + std::u16string(BooleanText(s.IsWindowTop)));
    inv.Print(u"QQPath=" + store.QQPath());
    inv.Print(u"TMPath=" + store.TMPath());
    inv.Print(u"QQGamePath=" + store.QQGamePath());
    return kSuccess;
}

// The advanced settings' check box or path row that a `set` key names.
struct SettingTarget {
    forms::CheckBoxState* box = nullptr;
    std::u16string* path = nullptr;
};

SettingTarget Target(forms::frmAdvancedModel& dialog, std::u16string_view key) {
    const std::pair<std::u16string_view, forms::CheckBoxState*> boxes[] = {
        {u"IsCloseAfterRun", &dialog.chkCloseAfterRun},
        {u"IsDblClkRun", &dialog.chkDblClkRun},
        {u"IsSaveRdpFile", &dialog.chkSaveRdpFile},
        {u"IsMinSysTray", &dialog.chkMinSysTray},
        {u"IsWindowTop", &dialog.chkWindowTop}};
    for (const auto& [name, box] : boxes) {
        if (key == name) {
            return {box, nullptr};
        }
    }
    const std::u16string_view rows[] = {u"QQPath", u"TMPath", u"QQGamePath"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (key == rows[i]) {
            return {nullptr, &dialog.lvParameter[i].Path};
        }
    }
    return {};
}

// "True" or "False" in any letter case.
std::optional<bool> SwitchValue(std::u16string_view text) {
    const std::u16string word = LowerAscii(text);
    if (word == u"true" || word == u"false") {
        return word == u"true";
    }
    return std::nullopt;
}

// Opens the advanced settings on the store; `fill` changes what a person would change in it.
// Then OK, which commits. The exit status.
template <typename Fill>
int WithAdvancedSettings(Invocation& inv, Fill fill) {
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kWrite)) {
        return *refused;
    }
    forms::frmAdvancedModel dialog(store);
    dialog.Form_Load();
    if (const auto status = fill(dialog)) {
        return *status;
    }
    StderrPrompt prompt(inv);
    return dialog.cmdOK_Click(prompt) ? kSuccess : kFailed;
}

int Set(Invocation& inv) {
    const std::u16string& key = inv.args.positional[0];
    const std::u16string& value = inv.args.positional[1];
    const bool isPath = key == u"QQPath" || key == u"TMPath" || key == u"QQGamePath";
    const bool isSwitch = key == u"IsCloseAfterRun" || key == u"IsDblClkRun" ||
                          key == u"IsSaveRdpFile" || key == u"IsMinSysTray" ||
                          key == u"IsWindowTop";
    const std::optional<bool> switchValue = SwitchValue(value);
    if (!isPath && (!isSwitch || !switchValue)) {
        return inv.Usage();
    }
    return WithAdvancedSettings(inv, [&](forms::frmAdvancedModel& dialog) -> std::optional<int> {
        const SettingTarget target = Target(dialog, key);
        if (target.box) {
            target.box->Value = *switchValue;
        } else {
            *target.path = value;
        }
        return std::nullopt;
    });
}

int SetPassword(Invocation& inv) {
    const bool fromInput = inv.args.Has("--stdin");
    return WithAdvancedSettings(inv, [&](forms::frmAdvancedModel& dialog) -> std::optional<int> {
        // The panel opens in the set or the change state, as the password is.
        dialog.cmdSetPassword_Click();
        if (dialog.Panel == forms::PasswordPanel::kChangeOpen) {
            dialog.txtOldPassword.Text = ReadSecret(inv, fromInput, "旧的密码：");
        }
        dialog.txtNewPassword.Text = ReadSecret(inv, fromInput, "新的密码：");
        dialog.txtConfirm.Text = ReadSecret(inv, fromInput, "确认密码：");
        return std::nullopt;
    });
}

int ClearPassword(Invocation& inv) {
    const bool fromInput = inv.args.Has("--stdin");
    return WithAdvancedSettings(inv, [&](forms::frmAdvancedModel& dialog) -> std::optional<int> {
        if (dialog.Panel != forms::PasswordPanel::kChangeClosed) {
            return kSuccess;  // no password is set: nothing to clear
        }
        // The change panel with the old password and an empty new one.
        dialog.cmdSetPassword_Click();
        dialog.txtOldPassword.Text = ReadSecret(inv, fromInput, "旧的密码：");
        return std::nullopt;
    });
}

}  // namespace

int WithPosition(Invocation& inv, Access access,
                 int (*work)(Invocation&, clsAccounts&, std::int16_t)) {
    const ParsedArgs& a = inv.args;
    if (!IsPositionText(a.positional[0])) {
        return inv.Usage();
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, access)) {
        return *refused;
    }
    const auto position = HeldPosition(store, a.positional[0]);
    if (!position) {
        return NoSuchAccount(inv, a.positional[0]);
    }
    return work(inv, store, *position);
}

int WithAccount(Invocation& inv, Access access,
                int (*work)(Invocation&, clsAccounts&, std::int16_t)) {
    const ParsedArgs& a = inv.args;
    const auto title = a.Value("--by-title");
    if (!title && !IsPositionText(a.positional[0])) {
        return inv.Usage();
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, access)) {
        return *refused;
    }
    if (!title) {
        const auto position = HeldPosition(store, a.positional[0]);
        if (!position) {
            return NoSuchAccount(inv, a.positional[0]);
        }
        return work(inv, store, *position);
    }
    std::vector<std::int16_t> found;
    for (std::int16_t p = 1; p > 0 && p <= store.TotalAccounts(); ++p) {
        if (const AccountRecord* a = store.At(p); a != nullptr && a->ShownTitle() == *title) {
            found.push_back(p);
        }
    }
    if (found.empty()) {
        return inv.Fail(kNoSuchTitle + *title);
    }
    if (found.size() > 1) {
        std::u16string positions;
        for (const std::int16_t p : found) {
            positions += (positions.empty() ? u"" : u"、") + NumberText(p);
        }
        return inv.Fail(kSharedTitle + *title + u"，位置：" + positions);
    }
    return work(inv, store, found.front());
}

std::optional<int> OpenAccounts(Invocation& inv, clsAccounts& store, Access access) {
    return Open(inv, store, access);
}

const std::vector<Command>& StoreCommands() {
    using Need = OptionSpec::Need;
    using Shown = OptionSpec::Shown;
    // The account editor's boxes, as add and edit take them.
    const OptionSpec type = {
        .name = "--type",
        .value = "0..4",
        .help = "The type: 0 Remote Desktop, 1 web address, 2 QQ, 3 TM, 4 QQGame; the default 0."};
    const OptionSpec title = {.name = "--title", .value = "T", .help = "The name the list shows."};
    const OptionSpec address = {.name = "--address",
                                .value = "A",
                                .help = "The remote computer, web address or QQ number."};
    const OptionSpec user = {
        .name = "--user", .value = "U", .help = "The user name (a new account's: Administrator)."};
    const OptionSpec password = {.name = "--password", .value = "P", .help = "The password."};
    const OptionSpec passwordStdin = {
        .name = "--password-stdin",
        .help =
            "The password from the next line of standard input, after the management "
            "password's line when both are read.",
        .shown = Shown::kOrPrevious};
    const OptionSpec domain = {.name = "--domain", .value = "D", .help = "The domain."};
    const OptionSpec auth = {.name = "--auth",
                             .value = "0|1|2",
                             .help =
                                 "When the server's authentication fails: 0 connect all the "
                                 "same, 1 warn, 2 do not connect."};
    const OptionSpec width = {.name = "--width", .value = "W", .help = "The desktop's width."};
    const OptionSpec height = {.name = "--height", .value = "H", .help = "The desktop's height."};
    const OptionSpec fullscreen = {.name = "--fullscreen",
                                   .help = "Full screen; the size stored is then 1024 x 768."};
    const OptionSpec windowed = {
        .name = "--windowed", .help = "In a window.", .shown = Shown::kOrPrevious};
    const OptionSpec mode2 = {
        .name = "--mode2",
        .help = "Connection mode two; for QQ, TM and QQGame, an invisible login."};
    const OptionSpec noMode2 = {
        .name = "--no-mode2", .help = "Not connection mode two.", .shown = Shown::kOrPrevious};
    // The same option, needed or shown otherwise.
    const auto as = [](OptionSpec option, Need need, Shown shown) {
        option.need = need;
        option.shown = shown;
        return option;
    };
    static const std::vector<Command> commands = {
        {.name = "list",
         .summary = "One line per account in position order: position, title, address, type "
                    "code, checked (True/False), separated by tabs.",
         .run = List},
        {.name = "find",
         .arguments = {{"TEXT"}},
         .summary = "The accounts whose title or address contains TEXT, letter case ignored, as "
                    "list shows them.",
         .run = Find},
        {.name = "recent",
         .summary = "The accounts of the tray's recent list, most recently used first, as find "
                    "shows them.",
         .run = Recent},
        {.name = "show",
         .options = {kByTitle},
         .arguments = {{"N"}},
         .summary = "The account at N, one Field: value line per field, the password shown as "
                    "********.",
         .run = [](Invocation& i) { return WithAccount(i, Access::kRead, Show); }},
        {.name = "password",
         .options = {kByTitle},
         .arguments = {{"N"}},
         .summary = "The password of the account at N, in clear.",
         .run = [](Invocation& i) { return WithAccount(i, Access::kRead, Password); }},
        {.name = "add",
         // A new account is given its size or full screen.
         .options = {type, as(title, Need::kByRules, Shown::kApart),
                     as(address, Need::kByRules, Shown::kApart), user, password, passwordStdin,
                     domain, auth, width, as(height, Need::kOptional, Shown::kWithPrevious),
                     as(fullscreen, Need::kOptional, Shown::kOrPrevious), windowed, mode2, noMode2},
         .summary = "A new account at the end of the list, by the account editor's rules; prints "
                    "its position.",
         .run = Add},
        {.name = "import",
         .arguments = {{"FILE", ArgumentSpec::Count::kMany}},
         .summary = "One new account per connection file, Remmina profile or row of a CSV file; "
                    "prints how many were added.",
         .run = Import},
        {.name = "edit",
         .options = {title, address, user, password, passwordStdin, domain, auth, width, height,
                     fullscreen, windowed, mode2, noMode2},
         .arguments = {{"N"}},
         .summary = "Changes the account at N as the editor's modify mode does; the password "
                    "changes only when one is given.",
         .run = Edit},
        {.name = "remove",
         .arguments = {{"N"}},
         .summary = "Removes the account at N, its connection file first.",
         .run = [](Invocation& i) { return WithPosition(i, Access::kWrite, RemoveAccount); }},
        {.name = "up",
         .arguments = {{"N"}},
         .summary = "Moves the account at N up one place.",
         .run = [](Invocation& i) { return WithPosition(i, Access::kWrite, Up); }},
        {.name = "down",
         .arguments = {{"N"}},
         .summary = "Moves the account at N down one place.",
         .run = [](Invocation& i) { return WithPosition(i, Access::kWrite, Down); }},
        {.name = "check",
         .arguments = {{"N"}, {"on|off"}},
         .summary = "Ticks or clears the account at N.",
         .run = Check},
        {.name = "settings",
         .summary = "The settings, one Key=value line each, LoginPwd shown as set or not set.",
         .run = ShowSettings},
        {.name = "set",
         .arguments = {{"KEY"}, {"VALUE"}},
         .summary = "Changes one setting.",
         .forms = {"IsCloseAfterRun|IsDblClkRun|IsSaveRdpFile|IsMinSysTray|IsWindowTop True|False",
                   "QQPath|TMPath|QQGamePath PATH"},
         .run = Set},
        {.name = "set-password",
         .options = {{.name = "--stdin",
                      .help = "The passwords from the next lines of standard input."}},
         .summary = "Sets, changes or removes the management password.",
         .note = "asks for the old password when one is set, then the new one and its "
                 "confirmation: typed at the terminal without echo, or with --stdin the next "
                 "lines of standard input; an empty new password removes a password that is set",
         .run = SetPassword},
        {.name = "clear-password",
         .options = {{.name = "--stdin",
                      .help = "The old password from the next line of standard input."}},
         .summary = "Removes the management password.",
         .note = "asks for the old password, at the terminal or with --stdin on the next line of "
                 "standard input",
         .run = ClearPassword},
    };
    return commands;
}

}  // namespace quillona::cli

// The account and settings commands: list, show, password, add, edit, remove, up, down, check,
// settings, set, set-password, clear-password.
//
// Each command loads Profiles/Accounts.dat, passes the management password gate when a password
// is set, does its work with the account editor's and the advanced settings' rules, and saves
// the file the way the program saves it.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Host.h"
#include "app/basMainService.h"
#include "cli/cli.h"
#include "cli/store_gate.h"
#include "crypto/basMD5.h"
#include "crypto/clsAES.h"
#include "forms/frmLoginModel.h"
#include "launch/SafeTitle.h"
#include "launch/basConnection.h"
#include "platform/ansi.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "store/AccountFields.h"
#include "store/AccountsLock.h"
#include "store/ValueText.h"
#include "store/clsAccounts.h"

namespace quillona::cli {
namespace {

using basMainService::NumberText;

constexpr char16_t kNoTitle[] = u"好像忘了填连接名称！";
constexpr char16_t kNoAddress[] = u"好像忘了填远程计算机名！";
constexpr char16_t kBadSettings[] = u"请认真填写相关设置！";
constexpr char16_t kNoNewPassword[] = u"请输入程序启动密码!";
constexpr char16_t kPasswordsDiffer[] = u"两次输入的新密码不一致,请重新输入!";
constexpr char16_t kWrongOldPassword[] = u"旧的密码不正确,请重新输入!";
constexpr char16_t kPathLineBreak[] = u"程序路径中不能包含换行符！";
constexpr char16_t kPathUnsavable[] = u"程序路径中不能包含无法保存的字符：";
constexpr char16_t kNoSuchPosition[] = u"没有这个位置的账号：";
constexpr char16_t kListFull[] = u"账号数量已达上限。";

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
    if (access == Access::kWrite) {
        auto lock = std::make_shared<AccountsLock>(inv.profile);
        const SaveResult taken = lock->Take(kWriterWait);
        if (!taken.ok) {
            return inv.Fail(taken.error);
        }
        inv.lock = std::move(lock);
    }
    const ReadResult read = store.ReadAccounts();
    if (!read.ok) {
        return inv.Fail(read.error);
    }
    if (read.skippedLines > 0) {
        // A writer keeps the file as it was before its save drops the lines; a reader only
        // tells.
        if (access == Access::kWrite) {
            const SaveResult kept = store.KeepSkippedOriginal(SystemClock().Now());
            if (!kept.ok) {
                return inv.Fail(kept.error);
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

int Save(Invocation& inv, clsAccounts& store) {
    const SaveResult saved = store.SaveAccounts();
    return saved.ok ? static_cast<int>(kSuccess) : inv.Fail(saved.error);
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

int List(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {}, {});
    if (!a || !a->positional.empty()) {
        return inv.Usage("list");
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kRead)) {
        return *refused;
    }
    for (std::int16_t p = 1; p > 0 && p <= store.TotalAccounts(); ++p) {
        inv.Print(NumberText(p) + u"\t" + store.GetTitleByPosition(p) + u"\t" +
                  store.GetAddressByPosition(p) + u"\t" + NumberText(store.GetTypesByPosition(p)) +
                  u"\t" + std::u16string(BooleanText(store.GetCheckedByPosition(p))));
    }
    return kSuccess;
}

int Show(Invocation& inv, clsAccounts& s, std::int16_t p) {
    inv.Print(u"Index: " + NumberText(p));
    inv.Print(u"Title: " + s.GetTitleByPosition(p));
    inv.Print(u"Address: " + s.GetAddressByPosition(p));
    inv.Print(u"Username: " + s.GetUsernameByPosition(p));
    inv.Print(u"Password: ********");
    inv.Print(u"DesktopWidth: " + NumberText(s.GetWidthByPosition(p)));
    inv.Print(u"DesktopHeight: " + NumberText(s.GetHeightByPosition(p)));
    inv.Print(u"ScreenMode: " + NumberText(s.GetScreenByPosition(p)));
    inv.Print(u"Domain: " + s.GetDomainByPosition(p));
    inv.Print(u"LastDate: " + s.GetLastLoginDateByPosition(p));
    inv.Print(u"Checked: " + std::u16string(BooleanText(s.GetCheckedByPosition(p))));
    inv.Print(u"Authentication: " + NumberText(s.GetAuthenticationByPosition(p)));
    inv.Print(u"Types: " + NumberText(s.GetTypesByPosition(p)));
    inv.Print(u"Icons: " + NumberText(s.GetIconsByPosition(p)));
    return kSuccess;
}

int Password(Invocation& inv, clsAccounts& s, std::int16_t p) {
    inv.Print(WithoutZeroPadding(s.GetPasswordByPosition(p)));
    return kSuccess;
}

// What the account editor holds when OK is pressed.
struct EditorValues {
    std::int16_t types = kTypeRemoteDesktop;
    std::u16string title;
    std::u16string address;
    std::u16string username = u"Administrator";
    std::u16string domain;
    std::int16_t authentication = 0;
    std::u16string width = u"1024";
    std::u16string height = u"768";
    bool fullScreen = false;
    std::int16_t icons = 0;
    std::optional<std::u16string> password;  // typed; nothing keeps the stored one
};

constexpr const char* kAddUsage =
    "add [--type 0..4] --title T --address A [--user U] [--password P | --password-stdin] "
    "[--domain D] [--auth 0|1|2] [--width W --height H | --fullscreen | --windowed] "
    "[--mode2 | --no-mode2]";
constexpr const char* kEditUsage =
    "edit [--title T] [--address A] [--user U] [--password P | --password-stdin] [--domain D] "
    "[--auth 0|1|2] [--width W] [--height H] [--fullscreen | --windowed] "
    "[--mode2 | --no-mode2] N";

std::optional<std::int16_t> SmallCode(const std::u16string& text, std::int16_t highest) {
    if (text.size() != 1 || text[0] < u'0' || text[0] > u'0' + highest) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(text[0] - u'0');
}

// Applies the options to the editor's values; false on bad usage.
bool ApplyOptions(const ParsedArgs& a, EditorValues& v) {
    if ((a.Has("--fullscreen") && a.Has("--windowed")) ||
        (a.Has("--mode2") && a.Has("--no-mode2")) ||
        (a.Value("--password") && a.Has("--password-stdin"))) {
        return false;
    }
    if (const auto t = a.Value("--type")) {
        const auto code = SmallCode(*t, 4);
        if (!code) {
            return false;
        }
        v.types = *code;
    }
    if (const auto t = a.Value("--auth")) {
        const auto code = SmallCode(*t, 2);
        if (!code) {
            return false;
        }
        v.authentication = *code;
    }
    for (const auto& [option, field] :
         {std::pair{"--title", &v.title}, std::pair{"--address", &v.address},
          std::pair{"--user", &v.username}, std::pair{"--domain", &v.domain},
          std::pair{"--width", &v.width}, std::pair{"--height", &v.height}}) {
        if (const auto t = a.Value(option)) {
            *field = *t;
        }
    }
    if (a.Has("--fullscreen")) {
        v.fullScreen = true;
    } else if (a.Has("--windowed")) {
        v.fullScreen = false;
    }
    if (a.Has("--mode2")) {
        v.icons = 1;
    } else if (a.Has("--no-mode2")) {
        v.icons = 0;
    }
    if (const auto p = a.Value("--password")) {
        v.password = *p;
    }
    return true;
}

// A size box's text as the editor reads it: the box holds digits only, read as a 16-bit number.
std::optional<std::int16_t> SizeBox(const std::u16string& text) {
    if (text.empty() || text.find_first_not_of(u"0123456789") != std::u16string::npos) {
        return std::nullopt;
    }
    return TextToInt16(text);
}

// The editor's OK: checks the values and stores them, at `position` (modify) or as a new
// account (add). The exit status.
int StoreEditorValues(Invocation& inv, clsAccounts& store, const EditorValues& v,
                      std::optional<std::int16_t> position) {
    std::int16_t width = 1024;
    std::int16_t height = 768;
    std::int16_t screenMode = 2;
    if (!v.fullScreen) {
        const auto w = SizeBox(v.width);
        const auto h = SizeBox(v.height);
        if (!w || !h) {
            return inv.Fail(kBadSettings);
        }
        width = *w;
        height = *h;
        screenMode = 1;
    }
    if (v.title.empty()) {
        return inv.Fail(kNoTitle);
    }
    if (v.address.empty()) {
        return inv.Fail(kNoAddress);
    }
    if (const auto refused = CheckAccountFields(v.title, v.address, v.username, v.domain)) {
        return inv.Fail(*refused);
    }
    if (const auto refused = CheckSavableCharacters(v.title, v.address, v.username, v.domain,
                                                    v.password.value_or(u""))) {
        return inv.Fail(*refused);
    }
    // The title names the connection file: nothing that leads out of the Profiles folder.
    if (!IsSafeTitle(v.title)) {
        return inv.Fail(kUnsafeTitleMessage);
    }
    clsAES aes;
    std::u16string stored;
    if (v.password) {
        stored = aes.EncryptString(
            v.types == kTypeRemoteDesktop ? *v.password : basMD5::MD5Digest(*v.password, 32),
            kAccountPasswordKey);
    } else {
        stored = aes.EncryptString(store.GetPasswordByPosition(*position), kAccountPasswordKey);
    }
    const std::u16string now = basMainService::NowStamp(SystemClock());
    if (position) {
        const std::u16string oldFile = basConnection::RdpFilePath(store, *position);
        store.UpdateByPosition(*position, v.title, v.address, v.username, stored, width, height,
                               screenMode, v.domain, v.authentication, now, false, v.types,
                               v.icons);
        // The connection file saved under the old name goes, unless one has the new name.
        const std::u16string newFile = basConnection::RdpFilePath(store, *position);
        std::error_code ec;
        if (!oldFile.empty() && !newFile.empty() &&
            std::filesystem::exists(platform::ToNativePath(oldFile), ec) &&
            !std::filesystem::exists(platform::ToNativePath(newFile), ec)) {
            std::filesystem::remove(platform::ToNativePath(oldFile), ec);
        }
        return Save(inv, store);
    }
    if (store.TotalAccounts() == INT16_MAX) {
        return inv.Fail(kListFull);
    }
    const auto added = static_cast<std::int16_t>(store.TotalAccounts() + 1);
    store.Add(added, v.title, v.address, v.username, stored, width, height, screenMode, v.domain,
              v.authentication, now, false, v.types, v.icons);
    const int status = Save(inv, store);
    if (status == kSuccess) {
        inv.Print(NumberText(added));
    }
    return status;
}

const std::set<std::string> kEditorFlags = {"--fullscreen", "--windowed", "--mode2", "--no-mode2",
                                            "--password-stdin"};

int Add(Invocation& inv) {
    const auto a = ParseArgs(inv.args, kEditorFlags,
                             {"--type", "--title", "--address", "--user", "--password", "--domain",
                              "--auth", "--width", "--height"});
    EditorValues v;
    v.password = u"";
    if (!a || !a->positional.empty() || !ApplyOptions(*a, v)) {
        return inv.Usage(kAddUsage);
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kWrite)) {
        return *refused;
    }
    if (a->Has("--password-stdin")) {
        v.password = ReadInputLine(inv);
    }
    return StoreEditorValues(inv, store, v, std::nullopt);
}

int Edit(Invocation& inv) {
    const auto a = ParseArgs(inv.args, kEditorFlags,
                             {"--title", "--address", "--user", "--password", "--domain", "--auth",
                              "--width", "--height"});
    if (!a || a->positional.size() != 1 || !IsPositionText(a->positional[0])) {
        return inv.Usage(kEditUsage);
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kWrite)) {
        return *refused;
    }
    const auto position = HeldPosition(store, a->positional[0]);
    if (!position) {
        return NoSuchAccount(inv, a->positional[0]);
    }
    // The editor opened on the account: what it shows, then the changes.
    const std::int16_t p = *position;
    EditorValues v;
    v.types = store.GetTypesByPosition(p);
    v.title = store.GetTitleByPosition(p);
    v.address = store.GetAddressByPosition(p);
    v.username = store.GetUsernameByPosition(p);
    v.domain = store.GetDomainByPosition(p);
    v.authentication = store.GetAuthenticationByPosition(p);
    v.width = NumberText(store.GetWidthByPosition(p));
    v.height = NumberText(store.GetHeightByPosition(p));
    v.fullScreen = store.GetScreenByPosition(p) == 2;
    v.icons = store.GetIconsByPosition(p) == 1 ? 1 : 0;
    if (!ApplyOptions(*a, v)) {
        return inv.Usage(kEditUsage);
    }
    if (a->Has("--password-stdin")) {
        v.password = ReadInputLine(inv);
    }
    return StoreEditorValues(inv, store, v, p);
}

int RemoveAccount(Invocation& inv, clsAccounts& s, std::int16_t p) {
    basConnection::DeleteRdpFile(s, p);  // the title is still needed to name the file
    s.Remove(p);
    return Save(inv, s);
}

int Up(Invocation& inv, clsAccounts& s, std::int16_t p) {
    s.UpPositon(p);
    return Save(inv, s);
}

int Down(Invocation& inv, clsAccounts& s, std::int16_t p) {
    s.DownPosition(p);
    return Save(inv, s);
}

int Check(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {}, {});
    if (!a || a->positional.size() != 2 || !IsPositionText(a->positional[0]) ||
        (a->positional[1] != u"on" && a->positional[1] != u"off")) {
        return inv.Usage("check N on|off");
    }
    return WithPosition(inv, "check N on|off", 1, Access::kWrite,
                        [](Invocation& i, clsAccounts& s, std::int16_t p) {
                            s.UpdateChecked(p, ParseArgs(i.args, {}, {})->positional[1] == u"on");
                            return Save(i, s);
                        });
}

int ShowSettings(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {}, {});
    if (!a || !a->positional.empty()) {
        return inv.Usage("settings");
    }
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

constexpr const char* kSetUsage =
    "set IsCloseAfterRun|IsDblClkRun|IsSaveRdpFile|IsMinSysTray|IsWindowTop True|False, "
    "or set QQPath|TMPath|QQGamePath PATH";

int Set(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {}, {});
    if (!a || a->positional.size() != 2) {
        return inv.Usage(kSetUsage);
    }
    const std::u16string& key = a->positional[0];
    const std::u16string& value = a->positional[1];
    const bool isPath = key == u"QQPath" || key == u"TMPath" || key == u"QQGamePath";
    std::optional<bool> switchValue;
    if (!isPath) {
        std::u16string word = value;
        for (char16_t& c : word) {
            c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
        }
        if (word == u"true" || word == u"false") {
            switchValue = word == u"true";
        }
        const bool known = key == u"IsCloseAfterRun" || key == u"IsDblClkRun" ||
                           key == u"IsSaveRdpFile" || key == u"IsMinSysTray" ||
                           key == u"IsWindowTop";
        if (!known || !switchValue) {
            return inv.Usage(kSetUsage);
        }
    } else if (HasLineBreak(value)) {
        return inv.Fail(kPathLineBreak);
    } else if (const std::size_t at = platform::FirstUnitNotInAnsi(value);
               at != std::u16string::npos) {
        return inv.Fail(kPathUnsavable + value.substr(at, 1));
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kWrite)) {
        return *refused;
    }
    quillona::Settings& s = store.Settings();
    if (key == u"QQPath") {
        store.QQPath(value);
    } else if (key == u"TMPath") {
        store.TMPath(value);
    } else if (key == u"QQGamePath") {
        store.QQGamePath(value);
    } else {
        bool& target = key == u"IsCloseAfterRun" ? s.IsCloseAfterRun
                       : key == u"IsDblClkRun"   ? s.IsDblClkRun
                       : key == u"IsSaveRdpFile" ? s.IsSaveRdpFile
                       : key == u"IsMinSysTray"  ? s.IsMinSysTray
                                                 : s.IsWindowTop;
        target = *switchValue;
    }
    return Save(inv, store);
}

constexpr const char* kSetPasswordUsage =
    "set-password [--stdin]  (asks for the old password when one is set, then the new one and "
    "its confirmation: typed at the terminal without echo, or with --stdin the next lines of "
    "standard input; an empty new password removes a password that is set)";
constexpr const char* kClearPasswordUsage =
    "clear-password [--stdin]  (asks for the old password, at the terminal or with --stdin on "
    "the next line of standard input)";

int SetPassword(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {"--stdin"}, {});
    if (!a || !a->positional.empty()) {
        return inv.Usage(kSetPasswordUsage);
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kWrite)) {
        return *refused;
    }
    const bool fromInput = a->Has("--stdin");
    quillona::Settings& s = store.Settings();
    const bool change = s.HasManagementPassword();
    if (change && basMD5::MD5Digest(ReadSecret(inv, fromInput, "旧的密码："), 32) != s.LoginPwd) {
        return inv.Fail(kWrongOldPassword);
    }
    const std::u16string next = ReadSecret(inv, fromInput, "新的密码：");
    const std::u16string confirm = ReadSecret(inv, fromInput, "确认密码：");
    if (!change && next.empty()) {
        return inv.Fail(kNoNewPassword);
    }
    if (confirm != next) {
        return inv.Fail(kPasswordsDiffer);
    }
    s.LoginPwd = basMD5::MD5Digest(next, 32);
    return Save(inv, store);
}

int ClearPassword(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {"--stdin"}, {});
    if (!a || !a->positional.empty()) {
        return inv.Usage(kClearPasswordUsage);
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, Access::kWrite)) {
        return *refused;
    }
    quillona::Settings& s = store.Settings();
    if (!s.HasManagementPassword()) {
        return kSuccess;
    }
    if (basMD5::MD5Digest(ReadSecret(inv, a->Has("--stdin"), "旧的密码："), 32) != s.LoginPwd) {
        return inv.Fail(kWrongOldPassword);
    }
    s.LoginPwd = basMD5::MD5Digest(u"", 32);
    return Save(inv, store);
}

}  // namespace

int WithPosition(Invocation& inv, const char* usage, std::size_t extra, Access access,
                 int (*work)(Invocation&, clsAccounts&, std::int16_t)) {
    const auto a = ParseArgs(inv.args, {}, {});
    if (!a || a->positional.size() != 1 + extra || !IsPositionText(a->positional[0])) {
        return inv.Usage(usage);
    }
    clsAccounts store(inv.profile);
    if (const auto refused = Open(inv, store, access)) {
        return *refused;
    }
    const auto position = HeldPosition(store, a->positional[0]);
    if (!position) {
        return NoSuchAccount(inv, a->positional[0]);
    }
    return work(inv, store, *position);
}

std::optional<int> OpenAccounts(Invocation& inv, clsAccounts& store, Access access) {
    return Open(inv, store, access);
}

int SaveAccounts(Invocation& inv, clsAccounts& store) {
    return Save(inv, store);
}

const std::vector<Command>& StoreCommands() {
    static const std::vector<Command> commands = {
        {"list", "", List},
        {"show", "N",
         [](Invocation& i) { return WithPosition(i, "show N", 0, Access::kRead, Show); }},
        {"password", "N",
         [](Invocation& i) { return WithPosition(i, "password N", 0, Access::kRead, Password); }},
        {"add", kAddUsage + 4, Add},
        {"edit", kEditUsage + 5, Edit},
        {"remove", "N",
         [](Invocation& i) {
             return WithPosition(i, "remove N", 0, Access::kWrite, RemoveAccount);
         }},
        {"up", "N", [](Invocation& i) { return WithPosition(i, "up N", 0, Access::kWrite, Up); }},
        {"down", "N",
         [](Invocation& i) { return WithPosition(i, "down N", 0, Access::kWrite, Down); }},
        {"check", "N on|off", Check},
        {"settings", "", ShowSettings},
        {"set", "KEY VALUE", Set},
        {"set-password", kSetPasswordUsage + 13, SetPassword},
        {"clear-password", kClearPasswordUsage + 15, ClearPassword},
    };
    return commands;
}

}  // namespace quillona::cli

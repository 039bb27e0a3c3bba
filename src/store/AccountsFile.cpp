// SPDX-License-Identifier: GPL-3.0-or-later
// Accounts.dat: the settings and the accounts as a sectioned ANSI text, RC4-enciphered whole.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/basMainService.h"
#include "crypto/clsRC4.h"
#include "platform/ansi.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "store/ValueText.h"
#include "store/clsAccounts.h"

namespace quillona {
namespace {

using basMainService::NumberText;

constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::u16string_view kSettingSection = u"[Setting]";
constexpr std::u16string_view kUserSection = u"[User]";

std::u16string_view BooleanText(bool value) {
    return value ? u"True" : u"False";
}

// The text of a line holding bytes that spell no character, decoded field by field: a first
// byte of a pair just before a comma must not take the comma with it as its second byte, as
// some decoders do. No code page has a comma as the second byte of a pair.
std::u16string DecodeByFields(std::string_view line) {
    std::u16string text;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        text += platform::FromAnsi(
            line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) {
            return text;
        }
        text += u',';
        start = comma + 1;
    }
}

bool FileExists(const std::u16string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(platform::ToNativePath(path), ec);
}

// A messenger program beside its install folder as the registry names it; "" without one.
std::u16string ProgramPath(std::u16string_view folder, std::u16string_view file) {
    if (folder.empty()) {
        return {};
    }
    std::u16string path = platform::LocalMachinePath(std::u16string(folder) + std::u16string(file));
    return FileExists(path) ? path : std::u16string();
}

}  // namespace

std::u16string GetQQInstallDir() {
    return platform::ReadLocalMachineText(u"Software\\TENCENT\\QQ", u"Install");
}

std::u16string GetQQGameHallDir() {
    return platform::ReadLocalMachineText(u"Software\\TENCENT\\QQGame\\SYS", u"HallDirectory");
}

std::u16string clsAccounts::AccountsText() const {
    std::u16string text;
    text.reserve(512 + slots_.size() * 128);
    auto line = [&text](std::u16string_view key, std::u16string_view value) {
        text += key;
        text += value;
        text += kLineBreak;
    };
    text += kSettingSection;
    text += kLineBreak;
    line(u"LoginPwd=", settings_.LoginPwd);
    line(u"IsCloseAfterRun=", BooleanText(settings_.IsCloseAfterRun));
    line(u"IsDblClkRun=", BooleanText(settings_.IsDblClkRun));
    line(u"IsSaveRdpFile=", BooleanText(settings_.IsSaveRdpFile));
    line(u"IsMinSysTray=", BooleanText(settings_.IsMinSysTray));
    line(u"IsWindowTop=", BooleanText(settings_.IsWindowTop));
    line(u"QQPath=", qqPath_);
    line(u"TMPath=", tmPath_);
    line(u"QQGamePath=", qqGamePath_);
    text += kUserSection;
    // Every occupied slot in slot order, whatever its address; each line after a line break,
    // so that the last line has none.
    for (const AccountRecord& r : slots_) {
        if (r.Address.empty()) {
            continue;
        }
        text += kLineBreak;
        text += NumberText(r.Index);
        for (const std::u16string_view field :
             {std::u16string_view(r.Title), std::u16string_view(r.Address),
              std::u16string_view(r.Username), std::u16string_view(r.Password)}) {
            text += u',';
            text += field;
        }
        text += u',' + NumberText(r.DesktopWidth) + u',' + NumberText(r.DesktopHeight) + u',' +
                NumberText(r.ScreenMode) + u',';
        text += r.Domain;
        text += u',' + NumberText(r.Authentication) + u',';
        text += r.LastDate;
        text += u',';
        text += BooleanText(r.Checked);
        text += u',' + NumberText(r.Types) + u',' + NumberText(r.Icons);
    }
    return text;
}

std::string clsAccounts::AccountsBytes() const {
    std::string bytes = platform::ToAnsi(AccountsText());
    clsRC4 rc4;
    rc4.EncryptByte(bytes, kAccountsFileKey);
    return bytes;
}

bool clsAccounts::ParseSettingLine(std::u16string_view line) {
    const std::size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) {
        return false;
    }
    const std::u16string_view key = line.substr(0, equals);
    const std::u16string_view value = line.substr(equals + 1);
    if (key == u"LoginPwd") {
        settings_.LoginPwd = value;
    } else if (key == u"QQPath") {
        qqPath_ = value;
    } else if (key == u"TMPath") {
        tmPath_ = value;
    } else if (key == u"QQGamePath") {
        qqGamePath_ = value;
    } else {
        bool* target = key == u"IsCloseAfterRun" ? &settings_.IsCloseAfterRun
                       : key == u"IsDblClkRun"   ? &settings_.IsDblClkRun
                       : key == u"IsSaveRdpFile" ? &settings_.IsSaveRdpFile
                       : key == u"IsMinSysTray"  ? &settings_.IsMinSysTray
                       : key == u"IsWindowTop"   ? &settings_.IsWindowTop
                                                 : nullptr;
        const auto b = target != nullptr ? TextToBoolean(value) : std::nullopt;
        if (!b) {
            return false;
        }
        *target = *b;
    }
    return true;
}

bool clsAccounts::ParseUserLine(std::u16string_view line) {
    if (line.find(u',') == std::u16string_view::npos) {
        return false;
    }
    // Twelve fields are enough: the type and the icon flag then read as 0.
    std::u16string_view fields[14];
    std::size_t count = 0;
    std::size_t start = 0;
    while (count < 14) {
        const std::size_t comma = line.find(u',', start);
        fields[count++] =
            line.substr(start, comma == std::u16string_view::npos ? comma : comma - start);
        if (comma == std::u16string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    if (count < 12) {
        return false;
    }
    for (std::size_t i = count; i < 14; ++i) {
        fields[i] = u"0";
    }
    std::int16_t numbers[14] = {};
    for (const std::size_t i : {0, 5, 6, 7, 9, 12, 13}) {
        const auto n = TextToInt16(fields[i]);
        if (!n) {
            return false;
        }
        numbers[i] = *n;
    }
    const auto checked = TextToBoolean(fields[11]);
    if (!checked) {
        return false;
    }
    const std::int16_t before = totalAccounts_;
    Add(numbers[0], fields[1], fields[2], fields[3], fields[4], numbers[5], numbers[6], numbers[7],
        fields[8], numbers[9], fields[10], *checked, numbers[12], numbers[13]);
    return totalAccounts_ != before;
}

clsAccounts::LineUse clsAccounts::ParseLine(std::u16string_view line, ParseState& state) {
    if (line.empty()) {
        return LineUse::kIgnored;
    }
    const bool header = line == kSettingSection || line == kUserSection;
    LineUse use = header ? LineUse::kIgnored : LineUse::kSkipped;
    if (state.section == ParseState::Section::kSetting) {
        // A setting that is unknown, in another letter case or not a switch is left alone: the
        // writer puts every setting back from the store.
        use = ParseSettingLine(line) ? LineUse::kTaken : LineUse::kIgnored;
    } else if (state.section == ParseState::Section::kUser && !header) {
        use = ParseUserLine(line) ? LineUse::kTaken : LineUse::kSkipped;
    }
    // A line before any section is counted too: a file of nothing but such lines is no accounts
    // file this program wrote, and must not be saved over unkept.
    if (use == LineUse::kSkipped) {
        ++state.skipped;
    }
    // The section changes after its line has been handled as a line of the old one.
    if (line == kSettingSection) {
        state.section = ParseState::Section::kSetting;
    } else if (line == kUserSection) {
        state.section = ParseState::Section::kUser;
    }
    return use;
}

int clsAccounts::ParseAccountsText(std::u16string_view text) {
    ParseState state;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(kLineBreak, start);
        ParseLine(text.substr(start, end == std::u16string_view::npos ? end : end - start), state);
        if (end == std::u16string_view::npos) {
            break;
        }
        start = end + kLineBreak.size();
    }
    Renumber();
    return state.skipped;
}

std::optional<int> clsAccounts::LoadAccountsBytes(std::string_view bytes) {
    std::string plain(bytes);
    const auto read = LoadDecipheredBytes(plain);
    return read ? std::optional<int>(read->skipped) : std::nullopt;
}

std::optional<clsAccounts::ParseState> clsAccounts::LoadDecipheredBytes(std::string& plain) {
    clsRC4 rc4;
    rc4.DecryptByte(plain, kAccountsFileKey);
    // Room for a slot per line at once, rather than a move of every slot at each growth.
    const auto lines = static_cast<std::size_t>(std::count(plain.begin(), plain.end(), '\n'));
    slots_.reserve(slots_.size() + lines);
    next_.reserve(next_.size() + lines);
    // Line by line: a carriage return and a line feed are never the second byte of a pair in
    // the code page, so the bytes split where the text would, and no copy of the whole text
    // is made.
    ParseState state;
    const std::string_view all(plain);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = all.find("\r\n", start);
        const std::string_view line =
            all.substr(start, end == std::string_view::npos ? end : end - start);
        bool exact = true;
        std::u16string text = platform::FromAnsi(line, exact);
        if (text.empty() && !line.empty()) {
            return std::nullopt;  // the code page conversion failed
        }
        if (!exact) {
            text = DecodeByFields(line);
        }
        // A line taken with bytes that spell no character holds a stand-in for them, which the
        // next save would write instead.
        if (ParseLine(text, state) == LineUse::kTaken && !exact) {
            ++state.undecodable;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 2;
    }
    Renumber();
    return state;
}

void clsAccounts::Renumber() {
    // Most files hold the positions 1 to n once each: nothing to do.
    const auto total = static_cast<std::size_t>(std::max<std::int16_t>(totalAccounts_, 0));
    std::vector<bool> seen(total + 1, false);
    bool whole = true;
    std::vector<std::int32_t> order;
    order.reserve(total);
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        const AccountRecord& r = slots_[s];
        if (r.Address.empty()) {
            continue;
        }
        order.push_back(static_cast<std::int32_t>(s));
        if (r.Index < 1 || static_cast<std::size_t>(r.Index) > total || seen[r.Index]) {
            whole = false;
        } else {
            seen[r.Index] = true;
        }
    }
    if (whole && order.size() == total) {
        return;
    }
    // A hole (a line that could not be read) or a position given twice: the accounts take the
    // positions 1 to n in the order of theirs, and in the file's order where two are the same.
    std::stable_sort(order.begin(), order.end(), [this](std::int32_t a, std::int32_t b) {
        return slots_[static_cast<std::size_t>(a)].Index <
               slots_[static_cast<std::size_t>(b)].Index;
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
        slots_[static_cast<std::size_t>(order[i])].Index = static_cast<std::int16_t>(i + 1);
    }
    totalAccounts_ = static_cast<std::int16_t>(order.size());
    Reindex();
}

ReadResult clsAccounts::ReadAccounts() {
    return ReadAccounts(GetQQInstallDir(), GetQQGameHallDir());
}

ReadResult clsAccounts::ReadAccounts(std::u16string_view qqInstallDir,
                                     std::u16string_view qqGameHallDir) {
    settings_ = quillona::Settings::Defaults();
    qqPath_ = ProgramPath(qqInstallDir, u"qq.exe");
    tmPath_ = ProgramPath(qqInstallDir, u"TMShell.exe");
    qqGamePath_ = ProgramPath(qqGameHallDir, u"QQGame.exe");
    skippedLines_ = 0;
    undecodableLines_ = 0;
    skippedOriginal_.clear();
    keptOriginal_.clear();
    platform::FileRead file = platform::ReadFileBytes(platform::ToNativePath(AccountsFilePath()));
    if (file.status == platform::ReadStatus::kMissing) {
        return Outcome::Success();
    }
    if (file.status == platform::ReadStatus::kFailed) {
        return Outcome::Failure(kUnreadableFileMessage, file.error);
    }
    // Deciphered where it lies: the file's bytes are not needed again but when lines were
    // skipped, and the cipher, run again, gives them back.
    const auto read = LoadDecipheredBytes(file.bytes);
    if (!read) {
        return Outcome::Failure(kUnreadableFileMessage,
                                AccountsFilePath() + u": " + kCodePageFailure);
    }
    skippedLines_ = read->skipped;
    undecodableLines_ = read->undecodable;
    if (skippedLines_ > 0 || undecodableLines_ > 0) {
        clsRC4 rc4;
        rc4.EncryptByte(file.bytes, kAccountsFileKey);
        skippedOriginal_ = std::move(file.bytes);
    }
    ReadResult result = Outcome::Success();
    result.skippedLines = skippedLines_;
    result.undecodableLines = undecodableLines_;
    return result;
}

SaveResult clsAccounts::KeepSkippedOriginal(const std::tm& now) {
    if ((skippedLines_ == 0 && undecodableLines_ == 0) || !keptOriginal_.empty()) {
        return Outcome::Success();
    }
    // Accounts.dat.unreadable-20261212-0930, with -2, -3... when that name is taken. A copy
    // kept before, even one made a moment ago by another writer, is never replaced.
    const std::u16string stamp = NumberText(now.tm_year + 1900, 4) + NumberText(now.tm_mon + 1, 2) +
                                 NumberText(now.tm_mday, 2) + u"-" + NumberText(now.tm_hour, 2) +
                                 NumberText(now.tm_min, 2);
    const std::u16string base = AccountsFilePath() + u".unreadable-" + stamp;
    constexpr int kNames = 10000;
    for (int n = 1; n < kNames; ++n) {
        const std::u16string name = n == 1 ? base : base + u"-" + NumberText(n);
        std::error_code ec;
        if (std::filesystem::symlink_status(platform::ToNativePath(name), ec).type() !=
            std::filesystem::file_type::not_found) {
            continue;
        }
        platform::FileReplacement out(platform::ToNativePath(name));
        if (out.Open() && out.Write(skippedOriginal_) && out.CommitAsNew()) {
            keptOriginal_ = name;
            return Outcome::Success();
        }
        if (!out.NameTaken()) {
            return Outcome::Failure(kSaveFailedMessage, out.Error());
        }
    }
    return Outcome::Failure(kSaveFailedMessage, base);
}

std::u16string clsAccounts::SkippedLinesMessage() const {
    std::u16string text;
    if (skippedLines_ > 0) {
        text = u"有 " + NumberText(skippedLines_) + u" 行账号无法读取";
    }
    if (undecodableLines_ > 0) {
        text += (text.empty() ? u"有 " : u"，有 ") + NumberText(undecodableLines_) +
                u" 行账号含有无法识别的字符";
    }
    if (!keptOriginal_.empty()) {
        text += u"，原文件已另存为：" + keptOriginal_;
    } else {
        text += u"。";
    }
    return text;
}

SaveResult clsAccounts::SaveAccounts(const std::function<bool()>& proceed) {
    // The lines a read could not take are gone from the store; the file that held them is kept
    // aside before anything replaces it.
    const SaveResult kept = KeepSkippedOriginal(SystemClock().Now());
    if (!kept.ok) {
        return kept;
    }
    // A link in the file's place stays a link: the file it leads to is replaced.
    const std::filesystem::path file =
        platform::ReplacementTarget(platform::ToNativePath(AccountsFilePath()));
    const std::filesystem::path backup = std::filesystem::path(file) += ".bak";
    platform::FileReplacement out(file);
    if (out.Open() && out.Write(AccountsBytes()) && out.Commit(&backup, proceed)) {
        return Outcome::Success();
    }
    SaveResult failed = Outcome::Failure(kSaveFailedMessage, out.Error());
    failed.abandoned = out.Abandoned();
    return failed;
}

}  // namespace quillona

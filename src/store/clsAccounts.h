// SPDX-License-Identifier: GPL-3.0-or-later
// The account store: every account of the user in memory, addressed by position (1-based, the
// main list's row number), with the settings and the messenger program paths, and the reading
// and writing of Profiles/Accounts.dat.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/Outcome.h"
#include "crypto/clsAES.h"
#include "store/AccountRecord.h"
#include "store/AccountsChange.h"
#include "store/Settings.h"

namespace quillona {

namespace platform {
class ProcessService;
}
class LiveAccounts;

// The key under which account passwords are enciphered (clsAES) in the store.
inline constexpr char16_t kAccountPasswordKey[] = u"9A3B7C1D5E2F40618273A4B5C6D7E8F0";
// The RC4 key of the whole accounts file.
inline constexpr char16_t kAccountsFileKey[] = u"5D2E8A41F7C093B6";

// The outcome of a save: ok, or why not (prefix kSaveFailedMessage).
struct SaveResult : Outcome {
    bool abandoned = false;  // the caller's condition said no just before the file was replaced

    SaveResult() = default;
    SaveResult(Outcome outcome) : Outcome(std::move(outcome)) {}
};

// The outcome of reading Accounts.dat. A file that is not there reads as an empty list; one
// that is there but cannot be read is not ok (prefix kUnreadableFileMessage), loads nothing,
// and must not be saved over.
struct ReadResult : Outcome {
    ReadResult() = default;
    ReadResult(Outcome outcome) : Outcome(std::move(outcome)) {}

    int skippedLines = 0;  // account lines of the file that the reader could not take
    // Lines taken with bytes that spell no character of the code page: the next save would
    // write a stand-in ("?") in their place.
    int undecodableLines = 0;
    // The next save would lose part of what the file holds: it is kept aside first.
    bool Lossy() const { return skippedLines > 0 || undecodableLines > 0; }
};

inline constexpr char16_t kUnreadableFileMessage[] = u"无法读取账号文件：";
inline constexpr char16_t kSaveFailedMessage[] = u"无法保存账号文件：";
inline constexpr char16_t kCodePageFailure[] = u"无法转换代码页";

class clsAccounts {
  public:
    // The store works on `profileFolder`/Accounts.dat; the program passes its folder followed
    // by Profiles.
    explicit clsAccounts(std::u16string profileFolder);
    // A copy or a moved store is attached to no file (FileLink).
    clsAccounts(const clsAccounts&) = default;
    clsAccounts(clsAccounts&&) = default;
    clsAccounts& operator=(const clsAccounts&) = default;
    clsAccounts& operator=(clsAccounts&&) = default;
    ~clsAccounts();

    std::int16_t TotalAccounts() const;
    void TotalAccounts(std::int16_t value);
    const std::u16string& QQPath() const;
    void QQPath(std::u16string value);
    const std::u16string& TMPath() const;
    void TMPath(std::u16string value);
    const std::u16string& QQGamePath() const;
    void QQGamePath(std::u16string value);

    void Add(std::int16_t mIndex, std::u16string_view mTitle, std::u16string_view mAddress,
             std::u16string_view mUsername, std::u16string_view mPassWord,
             std::int16_t mDesktopWidth, std::int16_t mDesktopHeight, std::int16_t mScreenMode,
             std::u16string_view mDomain, std::int16_t mAuthentication,
             std::u16string_view mLastDate, bool mChecked, std::int16_t mTypes,
             std::int16_t mIcons);
    void UpdateByPosition(std::int16_t mIndex, std::u16string_view mTitle,
                          std::u16string_view mAddress, std::u16string_view mUsername,
                          std::u16string_view mPassWord, std::int16_t mDesktopWidth,
                          std::int16_t mDesktopHeight, std::int16_t mScreenMode,
                          std::u16string_view mDomain, std::int16_t mAuthentication,
                          std::u16string_view mLastDate, bool mChecked, std::int16_t mTypes,
                          std::int16_t mIcons);
    // The same with one record: Add puts it at its Index; UpdateByPosition takes every field
    // but the Index.
    void Add(const AccountRecord& account);
    void UpdateByPosition(std::int16_t mIndex, const AccountRecord& account);
    void Remove(std::int16_t mIndex);
    void UpdateChecked(std::int16_t mIndex, bool value);
    void UpdateLastLoginDate(std::int16_t mIndex, std::u16string_view value);
    void UpPositon(std::int16_t mIndex);  // spelled so
    void DownPosition(std::int16_t mIndex);

    // The account at the position, as stored (the title untrimmed); nothing when none is there.
    const AccountRecord* At(std::int16_t position) const;
    std::optional<AccountIdentity> IdentityAt(std::int16_t position) const;
    // Where the account that was `seen` at `position` is now: at that position when it still
    // is, else at the nearest position that holds an account with its identity; nothing when
    // none has it (another writer removed it or changed what identifies it).
    std::optional<std::int16_t> Locate(std::int16_t position, const AccountIdentity& seen) const;

    // Commits one change. With the store attached to its file (LiveAccounts), the change is
    // applied to the file's present state and saved at once; a change committed while another
    // is being applied (an import's accounts, one by one) joins that one. Without a file the
    // change is applied in memory only.
    CommitResult Commit(const AccountsChange& change);
    // Commits `apply` on the account that was `seen` at `position`, at the position the file
    // has it when the commit is made (Locate); `apply` gets that position. Gone when no account
    // has that identity any more: nothing is applied.
    CommitResult CommitOn(std::int16_t position, const AccountIdentity& seen,
                          const std::function<void(clsAccounts&, std::int16_t)>& apply);
    // The same for the account this store holds at the position now.
    CommitResult CommitOn(std::int16_t position,
                          const std::function<void(clsAccounts&, std::int16_t)>& apply);
    LiveAccounts* Live() const { return link_.live; }
    // Counts the times the store was read again from its file: a list shown from an older
    // count shows accounts that may have moved.
    std::uint64_t Generation() const { return link_.generation; }

    // The deciphered password of an account record, its zero padding left in: what
    // GetPasswordByPosition gives for the account's position.
    std::u16string PasswordOf(const AccountRecord& account) const;

    std::u16string GetTitleByPosition(std::int16_t mIndex) const;  // trimmed of spaces
    std::u16string GetAddressByPosition(std::int16_t mIndex) const;
    std::u16string GetUsernameByPosition(std::int16_t mIndex) const;
    std::u16string GetLastLoginDateByPosition(std::int16_t mIndex) const;
    // The deciphered password, its zero padding (trailing U+0000) left in.
    std::u16string GetPasswordByPosition(std::int16_t mIndex) const;
    std::int16_t GetWidthByPosition(std::int16_t mIndex) const;
    std::int16_t GetHeightByPosition(std::int16_t mIndex) const;
    std::int16_t GetScreenByPosition(std::int16_t mIndex) const;
    std::u16string GetDomainByPosition(std::int16_t mIndex) const;
    std::int16_t GetAuthenticationByPosition(std::int16_t mIndex) const;
    std::int16_t GetTypesByPosition(std::int16_t mIndex) const;
    std::int16_t GetIconsByPosition(std::int16_t mIndex) const;
    bool GetCheckedByPosition(std::int16_t mIndex) const;

    // Starts the messenger client of the account (RunMode 2 QQ, 3 TM, 4 QQGame) with the login
    // command line, in a minimized window. False when RunMode is none of these or the client's
    // path is empty or names no file; false too, with the program's name in `failedProgram`,
    // when the program is there but could not be started. (clsAccounts_run.cpp)
    bool RunByPosition(std::int16_t position, std::int16_t RunMode,
                       platform::ProcessService& processes,
                       std::u16string* failedProgram = nullptr) const;
    // The same for an account record.
    bool RunAccount(const AccountRecord& account, std::int16_t RunMode,
                    platform::ProcessService& processes,
                    std::u16string* failedProgram = nullptr) const;

    // Writes Accounts.dat whole; on failure the old file stays and the result says why. The
    // file it replaces is kept as Accounts.dat.bak. When the last read skipped lines, the file
    // as it was read is first kept aside (KeepSkippedOriginal), and the save fails if it
    // cannot be.
    // `proceed`, when given, is asked just before the file is replaced: false leaves the file
    // as it was (not ok, abandoned, no error).
    SaveResult SaveAccounts(const std::function<bool()>& proceed = nullptr);
    // Sets every default, then reads Accounts.dat when there is one.
    ReadResult ReadAccounts();
    // The same with the messenger install folders given instead of read from the registry.
    ReadResult ReadAccounts(std::u16string_view qqInstallDir, std::u16string_view qqGameHallDir);

    // Keeps the file as the last read found it, once, beside it as
    // Accounts.dat.unreadable-YYYYMMDD-HHMM (the time given; -2, -3... when the name is
    // taken), when that read was lossy (ReadResult::Lossy): the next save drops what the
    // reader could not take. Ok when there is nothing to keep.
    SaveResult KeepSkippedOriginal(const std::tm& now);
    // "有 N 行账号无法读取", "有 M 行账号含有无法识别的字符", and where the original was kept,
    // for what the last read could not take as it was.
    std::u16string SkippedLinesMessage() const;
    int SkippedLines() const { return skippedLines_; }

    // The plain text of the file as SaveAccounts writes it, and its enciphered bytes.
    std::u16string AccountsText() const;
    std::string AccountsBytes() const;
    // Reads the settings, the paths and the accounts from the plain text of a file, or from
    // its enciphered bytes, on top of what the store holds (no defaults are set). The number of
    // non-empty lines that could not be taken: an account line of a wrong shape or that Add
    // refuses, a line before any section (a setting that is unknown or not a switch is left
    // alone, uncounted). Nothing when the bytes cannot be turned into text. The accounts then
    // hold the positions 1 to n, in the order of the positions read (Renumber).
    int ParseAccountsText(std::u16string_view text);
    std::optional<int> LoadAccountsBytes(std::string_view bytes);

    // The one settings record, read and changed directly by the windows.
    quillona::Settings& Settings() { return settings_; }
    const quillona::Settings& Settings() const { return settings_; }

    const std::u16string& ProfileFolder() const { return profileFolder_; }
    // Where the connection files go: the profile folder, unless it is there and takes no files
    // (a read-only profile, which still connects): then <the user's data folder>/quillona/
    // Connections, made when missing.
    std::u16string ConnectionFolder() const;
    std::u16string AccountsFilePath() const;
    // The slots in array order (free ones included), as the file writer visits them.
    const std::vector<AccountRecord>& Slots() const { return slots_; }

  private:
    friend class LiveAccounts;
    // Takes over everything `other` read; the link to this store's file stays (FileLink).
    void TakeContents(clsAccounts&& other);

    const AccountRecord* Find(std::int16_t position) const;
    AccountRecord* Find(std::int16_t position);
    void Link(std::int32_t slot);
    void Unlink(std::int32_t slot);
    void Reindex();
    // Where a reader of the file's lines stands: the section it is in, and the lines it could
    // not take.
    struct ParseState {
        enum class Section { kNone, kSetting, kUser } section = Section::kNone;
        int skipped = 0;
        int undecodable = 0;
    };
    // What became of a line: taken into the store, left alone by the format's rules, or
    // skipped (counted: its content is lost at the next save).
    enum class LineUse { kTaken, kIgnored, kSkipped };
    LineUse ParseLine(std::u16string_view line, ParseState& state);
    // LoadAccountsBytes on bytes it may decipher in place.
    std::optional<ParseState> LoadDecipheredBytes(std::string& bytes);
    // After a read: the accounts take the positions 1 to n in the order of the positions the
    // file gave, ties in file order, so that a hole or a position given twice leaves no account
    // out of reach.
    void Renumber();
    bool ParseSettingLine(std::u16string_view line);
    bool ParseUserLine(std::u16string_view line);

    std::u16string profileFolder_;
    quillona::Settings settings_ = quillona::Settings::Defaults();
    std::vector<AccountRecord> slots_;
    // The position index: for every position (as its 16-bit pattern), the first occupied slot
    // that holds it, and for every slot the next occupied slot with the same position, in
    // slot order; -1 ends a chain. A lookup takes the chain's head, as a scan from slot 0 would.
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> next_;
    std::set<std::int32_t> free_;  // the free slots, lowest first, as Add takes them
    mutable clsAES aes_;
    std::int16_t totalAccounts_ = 0;
    std::u16string qqPath_;
    std::u16string tmPath_;
    std::u16string qqGamePath_;
    int skippedLines_ = 0;
    int undecodableLines_ = 0;
    std::string skippedOriginal_;  // the file's bytes, when its read was lossy
    std::u16string keptOriginal_;  // where they were kept aside
    // How the store stands to its file, not what it read from it: the file it is kept in step
    // with (when attached), whether a change is being applied inside a commit, and the count of
    // reads. A copy of the store, or one assigned to it (a new read taking over), leaves this
    // as it is.
    struct FileLink {
        LiveAccounts* live = nullptr;
        bool committing = false;
        std::uint64_t generation = 0;
        FileLink() = default;
        FileLink(const FileLink&) {}
        FileLink& operator=(const FileLink&) { return *this; }
    } link_;
};

// The arguments that log a messenger client in to the account: "/START", "QQUIN:" and its
// number, "PWDHASH:" and the Base64 of its password digest (`digest`, the deciphered stored
// text) followed by "==", and "/STAT:" with 40 for an invisible login (Icons 1), else 41.
std::vector<std::u16string> MessengerLoginArguments(const AccountRecord& account,
                                                    std::u16string_view digest);

// The messenger install folders from the registry (HKEY_LOCAL_MACHINE), or "".
std::u16string GetQQInstallDir();
std::u16string GetQQGameHallDir();

}  // namespace quillona

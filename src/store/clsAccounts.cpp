// SPDX-License-Identifier: GPL-3.0-or-later
// The account list: slots in array order, addressed by position through an index.
#include "store/clsAccounts.h"

#include <filesystem>
#include <limits>

#include "platform/files.h"
#include "platform/program_folder.h"
#include "store/Dates.h"
#include "store/LiveAccounts.h"

namespace quillona {
namespace {

// Marks the end of a chain in head_ and next_, and a position that no slot holds; real slot
// numbers are 0 or more.
constexpr std::int32_t kNone = -1;
// The array grows by this many slots when Add finds none free, and the constructor starts with the
// same count, so a new store has slots 0 to 4, all free.
constexpr std::size_t kSlotsPerGrowth = 5;
// One head entry for every 16-bit pattern, so every int16_t position, negatives included, has its
// own entry and needs no bounds check.
constexpr std::size_t kPositionPatterns = 65536;

// Maps a position to its head_ entry through its unsigned pattern: 1 gives 1, -1 gives 65535 and
// -32768 gives 32768, so every value lands in 0 to 65535.
std::size_t Key(std::int16_t position) {
    return static_cast<std::uint16_t>(position);
}

// A slot as a new store has it, and as a removal leaves it.
AccountRecord FreshSlot(const std::u16string& now) {
    // Remove puts this record in place of each account it removes, with the removal's time as
    // LastDate, and adds the slot to free_.
    AccountRecord r;
    r.LastDate = now;
    return r;
}

// A slot added when the array grows: empty texts, zeros and false.
AccountRecord ZeroSlot() {
    // Unlike FreshSlot, this sets the desktop size and screen mode to 0 and leaves LastDate as the
    // record's default has it.
    AccountRecord r;
    r.DesktopWidth = 0;
    r.DesktopHeight = 0;
    r.ScreenMode = 0;
    return r;
}

// A slot counts as an account only by its non-empty Address; Add and UpdateByPosition refuse an
// empty address to keep this true.
bool Occupied(const AccountRecord& r) {
    return !r.Address.empty();
}

// Five fields make the identity; password, desktop size, dates and position are not compared, so
// an account changed only in those still matches.
bool IsAccount(const AccountRecord& r, const AccountIdentity& seen) {
    return r.Title == seen.Title && r.Address == seen.Address && r.Username == seen.Username &&
           r.Domain == seen.Domain && r.Types == seen.Types;
}

}  // namespace

// Every head_ entry starts at kNone; the first five slots share one timestamp and all go into
// free_, while totalAccounts_ stays 0.
clsAccounts::clsAccounts(std::u16string profileFolder)
    : profileFolder_(std::move(profileFolder)), head_(kPositionPatterns, kNone) {
    slots_.assign(kSlotsPerGrowth, FreshSlot(dates::NowDateTimeText()));
    next_.assign(kSlotsPerGrowth, kNone);
    for (std::size_t s = 0; s < kSlotsPerGrowth; ++s) {
        free_.insert(static_cast<std::int32_t>(s));
    }
}

std::int16_t clsAccounts::TotalAccounts() const {
    return totalAccounts_;
}
// Sets the count as given, without touching slots or index; Add and DownPosition read this count.
void clsAccounts::TotalAccounts(std::int16_t value) {
    totalAccounts_ = value;
}
const std::u16string& clsAccounts::QQPath() const {
    return qqPath_;
}
void clsAccounts::QQPath(std::u16string value) {
    qqPath_ = std::move(value);
}
const std::u16string& clsAccounts::TMPath() const {
    return tmPath_;
}
void clsAccounts::TMPath(std::u16string value) {
    tmPath_ = std::move(value);
}
const std::u16string& clsAccounts::QQGamePath() const {
    return qqGamePath_;
}
void clsAccounts::QQGamePath(std::u16string value) {
    qqGamePath_ = std::move(value);
}

// An existing read-only profile folder is the only case that leads to the per-user folder.
// Owner-only permissions are set only when create_directories made the folder now; errors are
// swallowed through ec, and the path is returned even if it could not be made.
std::u16string clsAccounts::ConnectionFolder() const {
    std::error_code ec;
    if (!std::filesystem::is_directory(platform::ToNativePath(profileFolder_), ec) ||
        platform::IsWritableFolder(profileFolder_)) {
        return profileFolder_;
    }
    const std::filesystem::path own =
        platform::ToNativePath(platform::UserDataFolder()) / "quillona" / "Connections";
    if (std::filesystem::create_directories(own, ec)) {
        std::filesystem::permissions(own, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    return platform::FromNativePath(own);
}

std::u16string clsAccounts::AccountsFilePath() const {
    return platform::FromNativePath(platform::ToNativePath(profileFolder_) / "Accounts.dat");
}

// One lookup in head_, with no scan: the chain's first entry is the lowest occupied slot at that
// position.
const AccountRecord* clsAccounts::Find(std::int16_t position) const {
    const std::int32_t slot = head_[Key(position)];
    return slot == kNone ? nullptr : &slots_[static_cast<std::size_t>(slot)];
}

AccountRecord* clsAccounts::Find(std::int16_t position) {
    const std::int32_t slot = head_[Key(position)];
    return slot == kNone ? nullptr : &slots_[static_cast<std::size_t>(slot)];
}

// Walks the chain of the slot's position past lower slot numbers and splices the slot in there,
// keeping each chain in ascending slot order: chain 2→7 with slot 4 becomes 2→4→7. The slot's
// Index must already be set.
void clsAccounts::Link(std::int32_t slot) {
    std::int32_t* link = &head_[Key(slots_[static_cast<std::size_t>(slot)].Index)];
    while (*link != kNone && *link < slot) {
        link = &next_[static_cast<std::size_t>(*link)];
    }
    next_[static_cast<std::size_t>(slot)] = *link;
    *link = slot;
}

// Searches the chain of the slot's current Index, so that Index must not change before the call; a
// slot not found there is left as it is.
void clsAccounts::Unlink(std::int32_t slot) {
    std::int32_t* link = &head_[Key(slots_[static_cast<std::size_t>(slot)].Index)];
    while (*link != kNone && *link != slot) {
        link = &next_[static_cast<std::size_t>(*link)];
    }
    if (*link == slot) {
        *link = next_[static_cast<std::size_t>(slot)];
        next_[static_cast<std::size_t>(slot)] = kNone;
    }
}

// Rebuilds every chain; walking slots from last to first and pushing each occupied one on the
// front leaves each chain in ascending slot order, as Link keeps it. Free slots end with kNone.
void clsAccounts::Reindex() {
    std::fill(head_.begin(), head_.end(), kNone);
    for (std::size_t s = slots_.size(); s-- > 0;) {
        next_[s] = kNone;
        if (Occupied(slots_[s])) {
            std::int32_t& head = head_[Key(slots_[s].Index)];
            next_[s] = head;
            head = static_cast<std::int32_t>(s);
        }
    }
}

// The position is not checked against existing accounts: a second account at a taken position is
// linked by slot number, and Find then returns whichever of the two has the lower slot.
void clsAccounts::Add(std::int16_t mIndex, std::u16string_view mTitle, std::u16string_view mAddress,
                      std::u16string_view mUsername, std::u16string_view mPassWord,
                      std::int16_t mDesktopWidth, std::int16_t mDesktopHeight,
                      std::int16_t mScreenMode, std::u16string_view mDomain,
                      std::int16_t mAuthentication, std::u16string_view mLastDate, bool mChecked,
                      std::int16_t mTypes, std::int16_t mIcons) {
    // An empty address is the mark of a free slot: such an account could not be found again
    // and the next Add would overwrite it. The count cannot pass its 16-bit range either.
    if (mAddress.empty() || totalAccounts_ == std::numeric_limits<std::int16_t>::max()) {
        return;
    }
    // Growth keeps every earlier slot number, so head_ and existing next_ entries stay valid; only
    // the new slots need next_ entries.
    if (free_.empty()) {
        const std::size_t old = slots_.size();
        slots_.resize(old + kSlotsPerGrowth, ZeroSlot());
        next_.resize(old + kSlotsPerGrowth, kNone);
        for (std::size_t s = old; s < slots_.size(); ++s) {
            free_.insert(static_cast<std::int32_t>(s));
        }
    }
    // A std::set iterates in ascending order, so this takes the lowest free slot.
    const std::int32_t slot = *free_.begin();
    free_.erase(free_.begin());
    AccountRecord& r = slots_[static_cast<std::size_t>(slot)];
    r.Index = mIndex;
    r.Title = mTitle;
    r.Address = mAddress;
    r.Username = mUsername;
    r.Password = mPassWord;
    r.DesktopWidth = mDesktopWidth;
    r.DesktopHeight = mDesktopHeight;
    r.ScreenMode = mScreenMode;
    r.Domain = mDomain;
    r.LastDate = mLastDate;
    r.Checked = mChecked;
    r.Authentication = mAuthentication;
    r.Types = mTypes;
    r.Icons = mIcons;
    // Link reads r.Index, so it must follow the field copy.
    Link(slot);
    ++totalAccounts_;
}

void clsAccounts::UpdateByPosition(std::int16_t mIndex, std::u16string_view mTitle,
                                   std::u16string_view mAddress, std::u16string_view mUsername,
                                   std::u16string_view mPassWord, std::int16_t mDesktopWidth,
                                   std::int16_t mDesktopHeight, std::int16_t mScreenMode,
                                   std::u16string_view mDomain, std::int16_t mAuthentication,
                                   std::u16string_view mLastDate, bool mChecked,
                                   std::int16_t mTypes, std::int16_t mIcons) {
    // Every field but Index is overwritten, so the index needs no update.
    AccountRecord* r = Find(mIndex);
    // An empty address would turn the account into a free slot that still holds a position.
    if (r == nullptr || mAddress.empty()) {
        return;
    }
    r->Title = mTitle;
    r->Address = mAddress;
    r->Username = mUsername;
    r->Password = mPassWord;
    r->DesktopWidth = mDesktopWidth;
    r->DesktopHeight = mDesktopHeight;
    r->ScreenMode = mScreenMode;
    r->Domain = mDomain;
    r->Authentication = mAuthentication;
    r->LastDate = mLastDate;
    r->Checked = mChecked;
    r->Types = mTypes;
    r->Icons = mIcons;
}

void clsAccounts::Add(const AccountRecord& a) {
    Add(a.Index, a.Title, a.Address, a.Username, a.Password, a.DesktopWidth, a.DesktopHeight,
        a.ScreenMode, a.Domain, a.Authentication, a.LastDate, a.Checked, a.Types, a.Icons);
}

void clsAccounts::UpdateByPosition(std::int16_t mIndex, const AccountRecord& a) {
    UpdateByPosition(mIndex, a.Title, a.Address, a.Username, a.Password, a.DesktopWidth,
                     a.DesktopHeight, a.ScreenMode, a.Domain, a.Authentication, a.LastDate,
                     a.Checked, a.Types, a.Icons);
}

const AccountRecord* clsAccounts::At(std::int16_t position) const {
    return Find(position);
}

std::optional<AccountIdentity> clsAccounts::IdentityAt(std::int16_t position) const {
    const AccountRecord* r = Find(position);
    if (r == nullptr) {
        return std::nullopt;
    }
    return AccountIdentity::Of(*r);
}

std::optional<std::int16_t> clsAccounts::Locate(std::int16_t position,
                                                const AccountIdentity& seen) const {
    // The fast path: the account is still where it was seen.
    if (const AccountRecord* r = Find(position); r != nullptr && IsAccount(*r, seen)) {
        return position;
    }
    // The nearest holder: others' additions and removals shift an account by a few places.
    std::optional<std::int16_t> best;
    int bestDistance = 0;
    for (const AccountRecord& r : slots_) {
        if (!Occupied(r) || !IsAccount(r, seen)) {
            continue;
        }
        // The difference of two int16_t values fits in int, so the distance cannot overflow.
        const int distance = r.Index > position ? r.Index - position : position - r.Index;
        if (!best || distance < bestDistance || (distance == bestDistance && r.Index < *best)) {
            best = r.Index;
            bestDistance = distance;
        }
    }
    return best;
}

clsAccounts::~clsAccounts() {
    // Clears the attached LiveAccounts' pointer back to this store as it goes away.
    if (link_.live != nullptr) {
        link_.live->store_ = nullptr;
    }
}

CommitResult clsAccounts::Commit(const AccountsChange& change) {
    // Attached and not already inside a commit: the LiveAccounts object applies and saves.
    // Otherwise, with no file or nested inside a running commit, the change is applied to this
    // store at once.
    if (link_.live != nullptr && !link_.committing) {
        return link_.live->Commit(change);
    }
    const ChangeStatus status = change(*this);
    // Only kGone reports gone; any other status of the change reports saved.
    return {status == ChangeStatus::kGone ? CommitStatus::kGone : CommitStatus::kSaved, {}, false};
}

CommitResult clsAccounts::CommitOn(std::int16_t position, const AccountIdentity& seen,
                                   const std::function<void(clsAccounts&, std::int16_t)>& apply) {
    return Commit([&](clsAccounts& s) {
        // The search runs on `s`, the store the change is applied to, so the position is the one
        // that state has for the account.
        const auto at = s.Locate(position, seen);
        if (!at) {
            return ChangeStatus::kGone;
        }
        apply(s, *at);
        return ChangeStatus::kApplied;
    });
}

CommitResult clsAccounts::CommitOn(std::int16_t position,
                                   const std::function<void(clsAccounts&, std::int16_t)>& apply) {
    // The identity is taken from this store now; an empty position returns gone without starting a
    // commit.
    const auto seen = IdentityAt(position);
    if (!seen) {
        return {CommitStatus::kGone, {}, false};
    }
    return CommitOn(position, *seen, apply);
}

void clsAccounts::TakeContents(clsAccounts&& other) {
    *this = std::move(other);
    ++link_.generation;
}

// Frees every slot at the position, duplicates included, and lowers each higher position by one to
// close the gap: positions 1, 2, 3 with 2 removed become 1, 2. The index is rebuilt whole because
// many Index values change.
void clsAccounts::Remove(std::int16_t mIndex) {
    // Only a position that an account holds: lowering the positions above a gap that is not
    // there would break the numbering.
    if (Find(mIndex) == nullptr) {
        return;
    }
    // All slots freed by one removal share this one timestamp.
    const std::u16string now = dates::NowDateTimeText();
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        AccountRecord& r = slots_[s];
        if (!Occupied(r)) {
            continue;
        }
        if (r.Index == mIndex) {
            r = FreshSlot(now);
            free_.insert(static_cast<std::int32_t>(s));
            --totalAccounts_;
        } else if (r.Index > mIndex) {
            --r.Index;
        }
    }
    Reindex();
}

void clsAccounts::UpdateChecked(std::int16_t mIndex, bool value) {
    if (AccountRecord* r = Find(mIndex)) {
        r->Checked = value;
    }
}

void clsAccounts::UpdateLastLoginDate(std::int16_t mIndex, std::u16string_view value) {
    if (AccountRecord* r = Find(mIndex)) {
        r->LastDate = value;
    }
}

// Swaps the accounts at mIndex-1 and mIndex; position 1 cannot move up. Only the chain heads move:
// further accounts at either position stay.
void clsAccounts::UpPositon(std::int16_t mIndex) {
    if (mIndex <= 1) {
        return;
    }
    const std::int32_t upper = head_[Key(static_cast<std::int16_t>(mIndex - 1))];
    const std::int32_t lower = head_[Key(mIndex)];
    // Both places must be held; moving one account alone would leave two on one place.
    if (upper == kNone || lower == kNone) {
        return;
    }
    // Unlink looks up the chain by the current Index, so both unlinks must come before the Index
    // values change.
    Unlink(upper);
    Unlink(lower);
    slots_[static_cast<std::size_t>(upper)].Index = mIndex;
    slots_[static_cast<std::size_t>(lower)].Index = static_cast<std::int16_t>(mIndex - 1);
    Link(upper);
    Link(lower);
}

void clsAccounts::DownPosition(std::int16_t mIndex) {
    // The upper bound keeps the swap within the counted accounts, and the max check keeps mIndex +
    // 1 from overflowing.
    if (mIndex >= totalAccounts_ || mIndex == std::numeric_limits<std::int16_t>::max()) {
        return;
    }
    const std::int32_t upper = head_[Key(mIndex)];
    const std::int32_t lower = head_[Key(static_cast<std::int16_t>(mIndex + 1))];
    if (upper == kNone || lower == kNone) {
        return;
    }
    Unlink(upper);
    Unlink(lower);
    slots_[static_cast<std::size_t>(upper)].Index = static_cast<std::int16_t>(mIndex + 1);
    slots_[static_cast<std::size_t>(lower)].Index = mIndex;
    Link(upper);
    Link(lower);
}

std::u16string clsAccounts::GetTitleByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    // An empty position gives an empty text; a held one gives ShownTitle, not the stored title.
    return r != nullptr ? r->ShownTitle() : std::u16string();
}

std::u16string clsAccounts::GetAddressByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? r->Address : std::u16string();
}

std::u16string clsAccounts::GetUsernameByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? r->Username : std::u16string();
}

std::u16string clsAccounts::GetLastLoginDateByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? r->LastDate : std::u16string();
}

std::u16string clsAccounts::GetPasswordByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? PasswordOf(*r) : std::u16string();
}

std::u16string clsAccounts::PasswordOf(const AccountRecord& account) const {
    // Deciphers with the fixed password key; aes_ is mutable so that this const method can use it.
    return aes_.DecryptString(account.Password, kAccountPasswordKey);
}

std::int16_t clsAccounts::GetWidthByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    // Each numeric getter has a fallback for an empty position: 1024 here, 768 for the height, 1
    // for the screen mode, 0 for the others.
    return r != nullptr ? r->DesktopWidth : std::int16_t{1024};
}

std::int16_t clsAccounts::GetHeightByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? r->DesktopHeight : std::int16_t{768};
}

std::int16_t clsAccounts::GetScreenByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? r->ScreenMode : std::int16_t{1};
}

std::u16string clsAccounts::GetDomainByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? r->Domain : std::u16string();
}

std::int16_t clsAccounts::GetAuthenticationByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? r->Authentication : std::int16_t{0};
}

std::int16_t clsAccounts::GetTypesByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? r->Types : std::int16_t{0};
}

std::int16_t clsAccounts::GetIconsByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    return r != nullptr ? r->Icons : std::int16_t{0};
}

bool clsAccounts::GetCheckedByPosition(std::int16_t mIndex) const {
    const AccountRecord* r = Find(mIndex);
    // False when no account holds the position.
    return r != nullptr && r->Checked;
}

}  // namespace quillona

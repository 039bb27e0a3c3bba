// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/LiveAccounts.h"

#include "platform/program_folder.h"

namespace quillona {

namespace {

// How many times a commit starts again when another writer got in beside it.
constexpr int kAttempts = 20;

}  // namespace

AccountsReadAhead::AccountsReadAhead(std::u16string profileFolder)
    : store_(std::move(profileFolder)) {
    thread_ = std::thread([this] {
        qqInstallDir_ = GetQQInstallDir();
        qqGameHallDir_ = GetQQGameHallDir();
        stamp_ = platform::StampOf(platform::ToNativePath(store_.AccountsFilePath()));
        read_ = store_.ReadAccounts(qqInstallDir_, qqGameHallDir_);
    });
}

AccountsReadAhead::~AccountsReadAhead() {
    Join();
}

void AccountsReadAhead::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

LiveAccounts::LiveAccounts(clsAccounts& store, bool makeParents)
    : store_(&store),
      lock_(store.ProfileFolder(), makeParents),
      profileFolder_(store.ProfileFolder()),
      filePath_(store.AccountsFilePath()) {
    store.link_.live = this;
}

LiveAccounts::~LiveAccounts() {
    if (store_ != nullptr && store_->link_.live == this) {
        store_->link_.live = nullptr;
    }
}

std::filesystem::path LiveAccounts::FilePath() const {
    return platform::ToNativePath(filePath_);
}

ReadResult LiveAccounts::Open() {
    if (ahead_ != nullptr) {
        ahead_->Join();
        return Open(ahead_->qqInstallDir_, ahead_->qqGameHallDir_);
    }
    return Open(GetQQInstallDir(), GetQQGameHallDir());
}

ReadResult LiveAccounts::Open(std::u16string_view qqInstallDir, std::u16string_view qqGameHallDir) {
    qqInstallDir_ = qqInstallDir;
    qqGameHallDir_ = qqGameHallDir;
    const std::filesystem::path file = FilePath();
    if (!lock_.MakeFolder()) {
        return Outcome::Failure(kProfileFolderMessage, profileFolder_);
    }
    ReadResult read;
    if (ahead_ != nullptr && store_ != nullptr && ahead_->read_.ok &&
        ahead_->store_.ProfileFolder() == profileFolder_ &&
        ahead_->qqInstallDir_ == qqInstallDir_ && ahead_->qqGameHallDir_ == qqGameHallDir_ &&
        ahead_->stamp_ == platform::StampOf(file)) {
        read = ahead_->read_;
        seen_ = ahead_->stamp_;
        store_->TakeContents(std::move(ahead_->store_));
    } else {
        read = ReadFresh();
    }
    ahead_ = nullptr;
    if (!read.ok) {
        return read;
    }
    readOnly_ = !platform::IsWritableFolder(profileFolder_) ||
                !platform::CanWriteFile(platform::ReplacementTarget(file));
    return read;
}

bool LiveAccounts::ChangedOnDisk() const {
    return !(platform::StampOf(FilePath()) == seen_);
}

ReadResult LiveAccounts::ReadFresh() {
    // The stamp before the read: a change that lands during the read shows as a change later.
    if (store_ == nullptr) {
        return Outcome::Failure(kUnreadableFileMessage, filePath_);
    }
    const platform::FileStamp stamp = platform::StampOf(FilePath());
    clsAccounts fresh(profileFolder_);
    const ReadResult read = fresh.ReadAccounts(qqInstallDir_, qqGameHallDir_);
    if (read.ok) {
        store_->TakeContents(std::move(fresh));
        seen_ = stamp;
    }
    return read;
}

ReadResult LiveAccounts::Reload() {
    return ReadFresh();
}

CommitResult LiveAccounts::Commit(const AccountsChange& change) {
    if (readOnly_) {
        return {CommitStatus::kReadOnly, filePath_, false};
    }
    if (store_ == nullptr) {
        return {CommitStatus::kFailed, filePath_, false};
    }
    CommitResult result{CommitStatus::kSaved, {}, false};
    // A lock file deleted or replaced by hand lets a second writer in beside this one. Each
    // save therefore checks, just before it replaces the file, that the lock is still this
    // writer's and the file still the one it read; when not, the change is made again from
    // the start on what is there then.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Outcome locked = lock_.Take(wait, false);
        if (!locked.ok) {
            if (lock_.WasBusy()) {
                return {CommitStatus::kBusy, {}, result.reloaded};
            }
            pendingFailure_ = locked.reason;
            return {CommitStatus::kFailed, pendingFailure_, result.reloaded};
        }
        if (ChangedOnDisk()) {
            const ReadResult read = ReadFresh();
            if (!read.ok) {
                lock_.Release();
                pendingFailure_ = read.reason;
                return {CommitStatus::kFailed, pendingFailure_, result.reloaded};
            }
            result.reloaded = true;
        }
        store_->link_.committing = true;
        const ChangeStatus status = change(*store_);
        store_->link_.committing = false;
        if (status != ChangeStatus::kApplied) {
            lock_.Release();
            result.status =
                status == ChangeStatus::kGone ? CommitStatus::kGone : CommitStatus::kSaved;
            return result;
        }
        const platform::FileStamp read = seen_;
        const SaveResult saved = store_->SaveAccounts(
            [&] { return lock_.StillHeld() && platform::StampOf(FilePath()) == read; });
        if (saved.ok) {
            seen_ = platform::StampOf(FilePath());
            pendingFailure_.clear();
            lock_.Release();
            return result;
        }
        // Either way the store goes back to what the file holds: the change is not in it.
        ReadFresh();
        lock_.Release();
        result.reloaded = true;
        if (!saved.abandoned) {
            pendingFailure_ = saved.reason;
            result.status = CommitStatus::kFailed;
            result.reason = pendingFailure_;
            return result;
        }
    }
    return {CommitStatus::kBusy, {}, result.reloaded};
}

}  // namespace quillona

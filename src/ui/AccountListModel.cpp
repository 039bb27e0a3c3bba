// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccountListModel.h"

#include "forms/frmMainModel.h"
#include "store/clsAccounts.h"

namespace quillona::ui {

AccountListModel::AccountListModel(const clsAccounts& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {
    // The fifteen pictures are numbered with two digits, so i = 7 loads ":/icons/account07.svg".
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        icons_[i] = QIcon(QStringLiteral(":/icons/account%1.svg").arg(i, 2, 10, QChar(u'0')));
    }
}

int AccountListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has rows, one per stored account.
    return parent.isValid() ? 0 : store_.TotalAccounts();
}

int AccountListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

const QIcon& AccountListModel::Icon(int index) const {
    // Any index outside 1 to 14 falls back to picture 0.
    return icons_[static_cast<std::size_t>(index >= 1 && index <= 14 ? index : 0)];
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // The view's rows count from 0 and the store's positions from 1; a position the store no
    // longer has gives an empty value.
    const AccountRecord* account = store_.At(static_cast<std::int16_t>(index.row() + 1));
    if (account == nullptr) {
        return {};
    }
    // Column 0 carries the title, the check box and the icon; column 1 carries only the address as
    // text.
    if (index.column() == 0) {
        switch (role) {
            case Qt::DisplayRole:
                return QString::fromStdU16String(account->ShownTitle());
            case Qt::CheckStateRole:
                return account->Checked ? Qt::Checked : Qt::Unchecked;
            case Qt::DecorationRole:
                return Icon(forms::SmallIcon(account->Types, account->Icons));
            default:
                return {};
        }
    }
    if (role == Qt::DisplayRole) {
        return QString::fromStdU16String(account->Address);
    }
    return {};
}

QVariant AccountListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // Section 0 gets the first heading, and every other section gets the second.
    return section == 0 ? QStringLiteral("连接名称") : QStringLiteral("计算机名");
}

Qt::ItemFlags AccountListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0) {
        // Only the title column can be ticked.
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

bool AccountListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) {
        return false;
    }
    // The store is not changed here; the box shown comes from the record's Checked, read again
    // through data after dataChanged, so it shows the tick only once the window's form model has
    // stored it.
    emit ItemCheck(index.row() + 1, value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

void AccountListModel::Rebuild() {
    beginResetModel();
    // The generation is taken inside the reset, so rows and generation match when the view reads
    // again.
    generation_ = store_.Generation();
    endResetModel();
}

bool AccountListModel::Outdated() const {
    // True once the store's generation has moved on from the one recorded at the last Rebuild.
    return store_.Generation() != generation_;
}

}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// The account list as a Qt item model over the store: row i is the account at position i + 1,
// read from the store when the view asks, so that a list of thousands costs only what is on
// screen. Ticking a row is reported, not stored: the window passes it to its form model.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <cstdint>

namespace quillona {
class clsAccounts;
}

namespace quillona::ui {

class AccountListModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit AccountListModel(const clsAccounts& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Rebuilds every row from the store (RefreshAccounts).
    void Rebuild();
    // Whether the store was read again from its file since the last rebuild.
    bool Outdated() const;
    // The picture of a small-icon index (0: the fallback).
    const QIcon& Icon(int index) const;

  signals:
    // A row's check box was changed by the user; row counts from 1.
    void ItemCheck(int row, bool checked);

  private:
    const clsAccounts& store_;
    std::array<QIcon, 15> icons_;
    std::uint64_t generation_ = 0;  // the store's, at the last rebuild
};

}  // namespace quillona::ui

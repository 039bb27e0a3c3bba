// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/frmMenuModel.h"

#include <algorithm>
#include <array>

#include "forms/frmMainModel.h"
#include "store/clsAccounts.h"

namespace quillona::forms {
namespace {

// The numbers of a date text in order, the first six; nothing with fewer than three.
std::optional<std::array<long, 6>> DateKey(std::u16string_view date) {
    // Unfilled slots stay 0, so a date with three to five numbers compares as if its missing
    // fields were zero.
    std::array<long, 6> key{};
    std::size_t found = 0;
    // Any non-digit is a separator; the scan stops once six numbers are found, and the rest of the
    // text is ignored.
    for (std::size_t i = 0; i < date.size() && found < key.size();) {
        if (date[i] < u'0' || date[i] > u'9') {
            ++i;
            continue;
        }
        long n = 0;
        for (; i < date.size() && date[i] >= u'0' && date[i] <= u'9'; ++i) {
            // The clamp keeps a long digit run from overflowing; "a1b22c333" gives {1, 22, 333, 0,
            // 0, 0}.
            n = std::min(n * 10 + (date[i] - u'0'), 1000000L);
        }
        key[found++] = n;
    }
    if (found < 3) {
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::vector<std::int16_t> RecentAccounts(const clsAccounts& store, std::size_t count) {
    struct Dated {
        std::array<long, 6> key;
        std::int16_t position;
    };
    std::vector<Dated> dated;
    // The p > 0 test ends the loop should the int16_t position wrap past its maximum.
    for (std::int16_t p = 1; p > 0 && p <= store.TotalAccounts(); ++p) {
        const AccountRecord* account = store.At(p);
        if (account == nullptr) {
            continue;
        }
        if (const auto key = DateKey(account->LastDate)) {
            dated.push_back({*key, p});
        }
    }
    // std::array compares lexicographically, so greater keys (newer dates) come first; stable_sort
    // keeps store order among equal keys.
    std::stable_sort(dated.begin(), dated.end(),
                     [](const Dated& a, const Dated& b) { return a.key > b.key; });
    std::vector<std::int16_t> positions;
    // A count of 0 yields an empty list; fewer dated accounts than count yields all of them.
    for (std::size_t i = 0; i < dated.size() && i < count; ++i) {
        positions.push_back(dated[i].position);
    }
    return positions;
}

frmMenuModel::frmMenuModel() {
    mnuConnection.Caption = u"开始连接(&C)";
    mnuNewAccounts.Caption = u"新建连接(&N)";
    mnuSaveRDP.Caption = u"保存 RDP文件(&S)";
    mnuDelRDP.Caption = u"删除 RDP文件(&D)";
    mnuRemove.Caption = u"删除连接账号(&R)";
    mnuUpMove.Caption = u"向上移动(&U)";
    mnuDownMove.Caption = u"向下移动(&V)";
    mnuAttribute.Caption = u"属性(&A)";
    mnuMinimize.Caption = u"最小化到托盘(&N)";
    mnuMaximize.Caption = u"还原窗口(&R)";
    mnuAdvanced.Caption = u"高级设置(&O)";
    mnuTools.Caption = u"其它工具(&T)";
    mnuHomePage.Caption = u"主页(&H)";
    mnuAbout.Caption = u"关于Corvane登录工具(&A)";
    mnuExit.Caption = u"退出(&E)";
    mnuRecent.Caption = u"最近连接";
    mnuFindAccount.Caption = u"查找账号…";
}

void frmMenuModel::Form_Load(const Settings& settings) {
    mnuSaveRDP.Enabled = settings.IsSaveRdpFile;
}

// Over the window, restore is off, minimise and exit are on, and the recent submenu is hidden and
// emptied.
void frmMenuModel::FromWindow() {
    mnuMaximize.Enabled = false;
    mnuMinimize.Enabled = true;
    mnuExit.Enabled = true;
    RecentShown = false;
    RecentItems.clear();
}

void frmMenuModel::FromTray(const clsAccounts& store) {
    mnuMaximize.Enabled = true;
    mnuMinimize.Enabled = false;
    mnuExit.Enabled = false;
    RecentShown = true;
    RecentItems.clear();
    // The items are rebuilt on every tray popup; each position came from a non-null At on this
    // same store, so the dereferences below hold.
    for (const std::int16_t p : RecentAccounts(store)) {
        const AccountRecord* account = store.At(p);
        RecentItems.push_back({p, AccountIdentity::Of(*account), account->ShownTitle(),
                               SmallIcon(account->Types, account->Icons)});
    }
}

}  // namespace quillona::forms

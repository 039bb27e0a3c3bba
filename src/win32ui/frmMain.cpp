// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmMain.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/basMainService.h"
#include "store/clsAccounts.h"
#include "win32ui/ControlIds.h"
#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"
#include "win32ui/frmAbout.h"
#include "win32ui/frmAdvanced.h"
#include "win32ui/frmEncryption.h"
#include "win32ui/frmFind.h"
#include "win32ui/frmNewAccounts.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {
namespace {

constexpr UINT_PTR kSlideTimer = 1;
constexpr UINT kSlideInterval = 8;  // ms
// A change in the Profiles folder is looked at once the folder has been quiet this long.
constexpr UINT_PTR kSettleTimer = 2;
constexpr UINT kSettleTime = 150;  // ms
// Network folders may tell nothing: the file is looked at this often as well.
constexpr UINT_PTR kPollTimer = 3;
constexpr UINT kPollInterval = 2000;  // ms
// The list is rebuilt after the list's own notification has returned.
constexpr UINT kRebuildMessage = WM_APP + 1;
// What changes Accounts.dat: a save renames a new file over it.
constexpr DWORD kFolderChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;
constexpr int kFrameTopDlu = 49;
constexpr COLORREF kBannerColour = RGB(24, 56, 120);
constexpr COLORREF kPoweredHover = RGB(192, 192, 255);
constexpr int kColumnTitle = 1900;    // twips
constexpr int kColumnAddress = 2200;  // twips

// What follows the window's growth (Layout.h): the banner widens, its address and the bottom row
// keep to the right, the credit line widens and keeps to the bottom; in the list panel, the frame
// and the list take the growth and the button column keeps to the right.
constexpr Anchor kMainAnchors[] = {
    {IDC_Picture1, kGrowsWide},
    {IDC_lblHomePage, kMovesRight},
    {IDC_cmdConnection, kMovesRight | kMovesDown},
    {IDC_cmdCancel, kMovesRight | kMovesDown},
    {IDC_cmdAdvanced, kMovesRight | kMovesDown},
    {IDC_cmdOption, kMovesRight | kMovesDown},
    {IDC_lblPowered, kGrowsWide | kMovesDown},
};
constexpr Anchor kListPanelAnchors[] = {
    {IDC_Frame1, kGrowsWide | kGrowsTall},
    {IDC_lvAccounts, kGrowsWide | kGrowsTall},
    {IDC_cmdNewAccounts, kMovesRight},
    {IDC_cmdModify, kMovesRight},
    {IDC_cmdRemove, kMovesRight},
    {IDC_cmdUp, kMovesRight},
    {IDC_cmdDown, kMovesRight},
    {IDC_cmdHelp, kMovesRight},
    {IDC_cmdAbout, kMovesRight},
};

// Every button of the model's table has a control.
static_assert(EveryControlHasId(kMainControls, forms::kMainButtons),
              "a button of forms::kMainButtons has no control id in ControlIds.h");

// Twips to pixels of this window: through dialog units, so that the layout scales with the
// dialog's font and the screen's DPI as the resource does.
int TwipsX(HWND dialog, int twips) {
    RECT r{0, 0, twips * 2 / 45, 0};
    MapDialogRect(dialog, &r);
    return r.right;
}

HICON LoadIconSized(int id, int size) {
    return static_cast<HICON>(
        LoadImageW(Instance(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

frmMain::frmMain(LaunchHost& host, Prompt& prompt, std::u16string programFolder)
    : host_(host),
      prompt_(prompt),
      programFolder_(std::move(programFolder)),
      picker_(fileDialog_, prompt_, programFolder_),
      model_(host) {
    icon_ = LoadIconSized(ICO_APP, GetSystemMetrics(SM_CXICON));
    smallIcon_ = LoadIconSized(ICO_APP, GetSystemMetrics(SM_CXSMICON));
    window_ = CreateDialogParamW(Instance(), MAKEINTRESOURCEW(IDD_MAIN), nullptr,
                                 &DialogProc<frmMain>, reinterpret_cast<LPARAM>(this));
}

frmMain::~frmMain() {
    find_.reset();
    if (folderChange_ != nullptr) {
        FindCloseChangeNotification(folderChange_);
    }
    tray_.InTray(false);
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
    if (images_ != nullptr) {
        ImageList_Destroy(images_);
    }
    DestroyIcon(icon_);
    DestroyIcon(smallIcon_);
    DestroyIcon(trayIcon_);
    DeleteObject(banner_);
}

HWND frmMain::Control(int id) const {
    for (HWND parent : {window_, listPanel_, tools_ ? tools_->hwnd() : nullptr}) {
        if (parent != nullptr) {
            if (HWND control = GetDlgItem(parent, id)) {
                return control;
            }
        }
    }
    return nullptr;
}

void frmMain::OnInit() {
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    SetText(GetDlgItem(window_, IDC_lblHomePage), forms::kHomePage);
    SetText(GetDlgItem(window_, IDC_lblPowered), forms::kPoweredBy);
    AddToolTips(window_, {{IDC_lblHomePage, forms::kHomePageTip}});
    // The banner's picture, stretched over the banner as the Qt face shows it, as the brush
    // the banner and the link on it fill their backgrounds with (the link lines its brush up
    // with the banner's, so the picture runs on behind it).
    RECT bannerSize;
    GetClientRect(GetDlgItem(window_, IDC_Picture1), &bannerSize);
    if (auto* picture = static_cast<HBITMAP>(LoadImageW(
            Instance(), MAKEINTRESOURCEW(IDB_BANNER), IMAGE_BITMAP,
            std::max<int>(1, bannerSize.right), std::max<int>(1, bannerSize.bottom), 0))) {
        banner_ = CreatePatternBrush(picture);
        DeleteObject(picture);
    }
    if (banner_ == nullptr) {
        banner_ = CreateSolidBrush(kBannerColour);
    }

    // The two panels side by side; the window shows one of them at a time.
    listPanel_ = CreateDialogParamW(Instance(), MAKEINTRESOURCEW(IDD_LISTPANEL), window_,
                                    &frmMain::PanelProc, reinterpret_cast<LPARAM>(this));
    tools_ = std::make_unique<ToolsPanel>(prompt_, host_.accounts.ProfileFolder(), window_);
    SetWindowLongPtrW(listPanel_, GWLP_ID, IDC_ListPanel);
    SetWindowLongPtrW(tools_->hwnd(), GWLP_ID, IDC_Frame2);
    // The panels come between the banner and the bottom row in the tab order, as on the screen.
    SetWindowPos(listPanel_, GetDlgItem(window_, IDC_lblHomePage), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(tools_->hwnd(), listPanel_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FitToolsPanel();
    // The base of the layout: the sizes the resource gives.
    RECT frame;
    GetWindowRect(window_, &frame);
    minimumSize_ = {frame.right - frame.left, frame.bottom - frame.top};
    RECT panel;
    GetWindowRect(listPanel_, &panel);
    listPanelBase_ = {panel.right - panel.left, panel.bottom - panel.top};
    RECT top{0, kFrameTopDlu, 0, 0};
    MapDialogRect(window_, &top);
    panelHome_ = {TwipsX(window_, forms::kFrame1Home), top.top};
    addressColumn_ = TwipsX(window_, kColumnAddress);
    layout_.Capture(window_, kMainAnchors);
    listLayout_.Capture(listPanel_, kListPanelAnchors);

    // The list: report view, check boxes, one selected row, the 14 small icons (0: a fallback
    // for a number outside them).
    list_ = GetDlgItem(listPanel_, IDC_lvAccounts);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LoadListImages(GetSystemMetrics(SM_CXSMICON));
    const std::array<std::pair<const char16_t*, int>, 2> columns = {
        std::pair{u"连接名称", kColumnTitle}, std::pair{u"计算机名", kColumnAddress}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::wstring text = W(columns[i].first);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = text.data();
        column.cx = TwipsX(window_, columns[i].second);
        column.iSubItem = static_cast<int>(i);
        ListView_InsertColumn(list_, static_cast<int>(i), &column);
    }
    SetWindowSubclass(list_, &frmMain::ListProc, 1, reinterpret_cast<DWORD_PTR>(this));
    FlattenListHeader(list_);
    MovePanels();
    if (host_.accounts.Settings().IsWindowTop) {
        SetWindowTopMost(window_, true);
    }

    trayIcon_ = LoadIconSized(ICO_TRAY, GetSystemMetrics(SM_CXSMICON));
    tray_.TrayIcon(trayIcon_);
    tray_.TrayTip(forms::kTrayTip);
    tray_.MouseDown = [this](int button, int) {
        // The tray control raises its events with the mouse event codes.
        Follow(model_.stMinSysTray_MouseDown(static_cast<forms::MouseButton>(button)));
    };

    Watch();
    SetTimer(window_, kPollTimer, kPollInterval, nullptr);
    // Files dropped on the window are imported (WM_DROPFILES).
    DragAcceptFiles(window_, TRUE);

    model_.Form_Load();
    Sync();
}

void frmMain::Watch() {
    if (folderChange_ != nullptr) {
        return;
    }
    const std::wstring folder = W(host_.accounts.ProfileFolder());
    HANDLE change = FindFirstChangeNotificationW(folder.c_str(), FALSE, kFolderChanges);
    folderChange_ = change != INVALID_HANDLE_VALUE ? change : nullptr;
}

void frmMain::FolderChanged() {
    if (folderChange_ != nullptr && !FindNextChangeNotification(folderChange_)) {
        // The folder went: the next check watches it again once it is back.
        FindCloseChangeNotification(folderChange_);
        folderChange_ = nullptr;
    }
    // Each change starts the wait again: a burst of them is looked at once.
    SetTimer(window_, kSettleTimer, kSettleTime, nullptr);
}

void frmMain::CheckAccountsFile() {
    if (ended_ || inItemChanged_) {
        // Ended; or a message box shown inside the list's notification let a timer in, and the
        // list is not rebuilt under its feet: a later timer looks.
        return;
    }
    Watch();
    if (model_.Form_FileChanged()) {
        Sync();  // the list, read again, is rebuilt there
    }
}

void frmMain::LoadListImages(int size) {
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 15, 0);
    for (int i = 0; i <= 14; ++i) {
        HICON icon = LoadIconSized(ICO_ACCOUNT + i, size);
        ImageList_AddIcon(images, icon);
        DestroyIcon(icon);
    }
    ListView_SetImageList(list_, images, LVSIL_SMALL);
    menu_.SetImages(images);  // the recent accounts' pictures in the tray's menu
    if (images_ != nullptr) {
        ImageList_Destroy(images_);
    }
    images_ = images;
}

void frmMain::FitToolsPanel() {
    RECT extent{};
    for (HWND control = GetWindow(tools_->hwnd(), GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, tools_->hwnd(), reinterpret_cast<POINT*>(&r), 2);
        UnionRect(&extent, &extent, &r);
    }
    // As large as its controls with the margins they keep at the left and top repeated at the
    // right and bottom, so that they stand in its middle.
    SetWindowPos(tools_->hwnd(), nullptr, 0, 0, extent.right + extent.left,
                 extent.bottom + extent.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmMain::Layout() {
    if (listPanel_ == nullptr || IsIconic(window_)) {
        return;  // not made yet, or nothing to lay out
    }
    RECT client;
    GetClientRect(window_, &client);
    layout_.Apply(window_, client.right, client.bottom);
    MovePanels();
}

double frmMain::SlideProgress() const {
    // The list panel's left edge runs from kFrame1Home to kFrame1Home - (kFrame2Home -
    // kFrame1Home), or a step past it.
    constexpr double kDistance = forms::kFrame2Home - forms::kFrame1Home;
    return std::clamp((forms::kFrame1Home - model_.Frame1Left) / kDistance, 0.0, 1.0);
}

void frmMain::MovePanels() {
    if (listPanel_ == nullptr || !tools_) {
        return;  // the window could not be made (no display)
    }
    RECT client;
    GetClientRect(window_, &client);
    if (client.right <= 0 || client.bottom <= 0) {
        return;  // minimised
    }
    const SIZE base = layout_.Base();
    const int width = listPanelBase_.cx + client.right - base.cx;
    const int height = listPanelBase_.cy + client.bottom - base.cy;
    const int shift = static_cast<int>(std::lround(SlideProgress() * client.right));
    const int listX = panelHome_.x - shift;
    RECT was;
    GetWindowRect(listPanel_, &was);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&was), 2);
    if (was.left != listX || was.top != panelHome_.y || was.right - was.left != width ||
        was.bottom - was.top != height) {
        SetWindowPos(listPanel_, nullptr, listX, panelHome_.y, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (was.right - was.left != width || was.bottom - was.top != height) {
        listLayout_.Apply(listPanel_, width, height);
        FitColumns();
    }
    HWND tools = tools_->hwnd();
    RECT own;
    GetWindowRect(tools, &own);
    const int toolsWidth = own.right - own.left;
    const int toolsX = panelHome_.x + (width - toolsWidth) / 2 + client.right - shift;
    const int toolsY = panelHome_.y + (height - (own.bottom - own.top)) / 2;
    SetWindowPos(tools, nullptr, toolsX, toolsY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowPanel(listPanel_, listX < client.right && listX + width > 0);
    ShowPanel(tools, toolsX < client.right && toolsX + toolsWidth > 0);
}

void frmMain::ShowPanel(HWND panel, bool inView) {
    const bool usable = inView && !panelsMoving_;
    HWND focus = GetFocus();
    if (!usable && focus != nullptr && IsChild(panel, focus)) {
        // The focus leaves with the panel, for the button that moves it (or one always on).
        HWND option = Control(IDC_cmdOption);
        HWND to = IsWindowEnabled(option) ? option : Control(IDC_cmdCancel);
        SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(to), TRUE);
    }
    if ((IsWindowEnabled(panel) != FALSE) != usable) {
        EnableWindow(panel, usable);
    }
    if (((GetWindowLongPtrW(panel, GWL_STYLE) & WS_VISIBLE) != 0) != inView) {
        ShowWindow(panel, inView ? SW_SHOWNA : SW_HIDE);
    }
}

void frmMain::FitColumns() {
    RECT room;
    GetClientRect(list_, &room);
    // No narrower than two thirds of its width in the resource: a long address then scrolls.
    const int rest = room.right - ListView_GetColumnWidth(list_, 0);
    const int wanted = std::max(addressColumn_ * 2 / 3, rest);
    if (ListView_GetColumnWidth(list_, 1) != wanted) {
        ListView_SetColumnWidth(list_, 1, wanted);
    }
}

void frmMain::ShowListFocus() {
    const int count = ListView_GetItemCount(list_);
    if (count == 0 || ListView_GetNextItem(list_, -1, LVNI_FOCUSED) >= 0) {
        return;
    }
    const int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    const bool wasSyncing = syncing_;
    syncing_ = true;  // the focus mark alone: no selection, nothing for the model
    ListView_SetItemState(list_, selected >= 0 ? selected : 0, LVIS_FOCUSED, LVIS_FOCUSED);
    syncing_ = wasSyncing;
}

void frmMain::DpiChanged(UINT dpi, const RECT& suggested) {
    const auto from = static_cast<int>(WindowDpi(window_));
    const auto to = static_cast<int>(dpi);
    if (to == 0 || from == to) {
        SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    layout_.Scale(from, to);
    listLayout_.Scale(from, to);
    listPanelBase_ = {MulDiv(listPanelBase_.cx, to, from), MulDiv(listPanelBase_.cy, to, from)};
    panelHome_ = {MulDiv(panelHome_.x, to, from), MulDiv(panelHome_.y, to, from)};
    minimumSize_ = {MulDiv(minimumSize_.cx, to, from), MulDiv(minimumSize_.cy, to, from)};
    addressColumn_ = MulDiv(addressColumn_, to, from);
    int size = 0;
    ImageList_GetIconSize(images_, &size, &size);
    LoadListImages(MulDiv(size, to, from));
    // The font and every control scaled, and the window in the system's rectangle: its WM_SIZE
    // lays the anchored controls and the panels out again.
    FollowDpi(window_, dpi, suggested);
    FitToolsPanel();  // not a pixel narrower than its controls, whatever the rounding
    Layout();
}

void frmMain::Sync() {
    // A commit on the way may have read the file again, with others' changes in it.
    model_.CatchUp();
    if (listGeneration_ && *listGeneration_ != host_.accounts.Generation()) {
        if (!inItemChanged_) {
            Rebuild();
        } else if (!rebuildPosted_) {
            // Not under the list's feet while it tells of a change to one of its rows.
            rebuildPosted_ = PostMessageW(window_, kRebuildMessage, 0, 0) != FALSE;
        }
    }
    syncing_ = true;
    for (const forms::MainButton& button : forms::kMainButtons) {
        const forms::ControlState& state = model_.*button.state;
        HWND control = Control(ControlId(kMainControls, button.name));
        SyncText(control, state.Caption);
        EnableWindow(control, state.Enabled);
    }
    MovePanels();
    SelectRow(model_.SelectedRow);
    menu_.Sync(model_.menu);
    syncing_ = false;
}

void frmMain::SelectRow(std::int16_t row) {
    const int count = ListView_GetItemCount(list_);
    const int wanted = row >= 1 && row <= count ? row - 1 : -1;
    const int current = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    // A selection that only came back after a rebuild leaves the list where it was scrolled.
    const bool moved = wanted != revealedRow_;
    revealedRow_ = wanted;
    if (current == wanted) {
        return;
    }
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
    if (wanted >= 0) {
        ListView_SetItemState(list_, wanted, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        if (moved) {
            ListView_EnsureVisible(list_, wanted, FALSE);
        }
    }
}

// Row i is the account at store position i.
void frmMain::Rebuild() {
    const bool wasSyncing = syncing_;
    syncing_ = true;
    rebuildPosted_ = false;
    const int top = ListView_GetTopIndex(list_);
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list_);
    clsAccounts& store = host_.accounts;
    const std::int16_t n = store.TotalAccounts();
    for (std::int16_t i = 1; i <= n; ++i) {
        const AccountRecord* account = store.At(i);
        if (account == nullptr) {
            continue;
        }
        std::wstring title = W(account->ShownTitle());
        std::wstring address = W(account->Address);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i - 1;
        item.pszText = title.data();
        item.iImage = forms::SmallIcon(account->Types, account->Icons);
        const int at = ListView_InsertItem(list_, &item);
        ListView_SetItemText(list_, at, 1, address.data());
        ListView_SetCheckState(list_, at, account->Checked);
    }
    listGeneration_ = store.Generation();
    // The same row at the top as before, as far as the rows now reach: the last row into view,
    // then back up to that one.
    if (top > 0 && n > 0) {
        ListView_EnsureVisible(list_, n - 1, FALSE);
        ListView_EnsureVisible(list_, std::min<int>(top, n - 1), FALSE);
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    syncing_ = wasSyncing;
    FitColumns();  // the rows may have brought a scroll bar, or taken it away
    if (GetFocus() == list_) {
        ShowListFocus();
    }
}

std::int16_t frmMain::RowAt(POINT client) const {
    LVHITTESTINFO hit{};
    hit.pt = client;
    const int index = ListView_HitTest(list_, &hit);
    return index >= 0 ? static_cast<std::int16_t>(index + 1) : 0;
}

void frmMain::RefreshAccounts(std::int16_t select) {
    Rebuild();
    model_.RefreshAccounts(select);
    Sync();
}

void frmMain::RefreshForm() {
    model_.RefreshForm();
    Sync();
}

void frmMain::ShowAndFocus() {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(Control(model_.cmdConnection.Enabled ? IDC_cmdConnection : IDC_cmdNewAccounts));
}

void frmMain::ExitForm() {
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

void frmMain::EndProgram() {
    if (ended_) {
        return;
    }
    ended_ = true;
    tray_.InTray(false);
    ShowWindow(window_, SW_HIDE);
    if (Quit) {
        Quit();
    }
}

void frmMain::MinimizeToTray() {
    if (find_) {
        ShowWindow(find_->hwnd(), SW_HIDE);  // left up, it would belong to no visible window
    }
    tray_.InTray(true);
    if (tray_.Shown() || cSysTray::Available()) {
        ShowWindow(window_, SW_HIDE);
    } else {
        ShowWindow(window_, SW_MINIMIZE);  // without a notification area it would be lost
    }
}

void frmMain::Restore() {
    // The dialog the window opened closes first, unless it is the editor.
    if (HWND popup = GetLastActivePopup(window_);
        forms::RestoreCloses(openDialog_) && popup != nullptr && popup != window_) {
        SendMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    }
    ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    tray_.InTray(false);
    SetForegroundWindow(window_);
    CheckAccountsFile();  // the timer looked at nothing while the window was hidden
}

void frmMain::Follow(const forms::MainAction& action, POINT at) {
    if (action.rebuildList) {
        Rebuild();
    }
    Do(action.command, at);
    if (action.focusList) {
        SetFocus(list_);
    }
}

void frmMain::Do(forms::MainCommand command, POINT at) {
    using forms::MainCommand;
    if (at.x == -1 && at.y == -1) {
        GetCursorPos(&at);
    }
    switch (command) {
        case MainCommand::kNone:
            break;
        case MainCommand::kPopupAccountMenu:
            menu_.Sync(model_.menu);
            menu_.PopupAccountMenu(window_, at);
            break;
        case MainCommand::kPopupToolMenu:
            menu_.Sync(model_.menu);
            menu_.PopupToolMenu(window_, at);
            break;
        case MainCommand::kOpenEditor:
        case MainCommand::kOpenProperties: {
            const std::int16_t row =
                command == MainCommand::kOpenProperties ? model_.SelectedRow : std::int16_t{0};
            openDialog_ = forms::MainDialog::kEditor;
            const auto saved =
                ShowEditor(window_, {host_.accounts, prompt_, host_.clock, row, icon_});
            openDialog_ = forms::MainDialog::kNone;
            if (const auto select = forms::RowAfterEditor(row, saved)) {
                RefreshAccounts(*select);
            }
            break;
        }
        case MainCommand::kOpenAdvanced:
            OpenAdvanced();
            break;
        case MainCommand::kOpenEncryption:
            openDialog_ = forms::MainDialog::kEncryption;
            ShowEncryption(window_, {host_.accounts.Settings(), model_.DataFolder(), aes_, prompt_,
                                     *filePicker_, icon_});
            openDialog_ = forms::MainDialog::kNone;
            break;
        case MainCommand::kOpenAbout:
            openDialog_ = forms::MainDialog::kAbout;
            ShowAbout(window_, host_.accounts.Settings().IsWindowTop);
            openDialog_ = forms::MainDialog::kNone;
            break;
        case MainCommand::kOpenHelp:
            basMainService::OpenWithShell(model_.HelpPath);
            break;
        case MainCommand::kOpenHomePage:
            basMainService::OpenWithShell(forms::kHomePage);
            break;
        case MainCommand::kStartSlide:
            panelsMoving_ = true;
            Sync();
            SetTimer(window_, kSlideTimer, kSlideInterval, nullptr);
            break;
        case MainCommand::kMinimizeToTray:
            MinimizeToTray();
            break;
        case MainCommand::kRestore:
            Restore();
            break;
        case MainCommand::kEndProgram:
            EndProgram();
            break;
        case MainCommand::kOpenFind:
            OpenFind();
            break;
        case MainCommand::kShowDropReport:
            Sync();  // the imported accounts are listed before the report is read
            prompt_.MessageBox(model_.DropReport.text, kAppTitle, model_.DropReport.icon,
                               PromptButtons::kOk);
            break;
        case MainCommand::kRestoreAndFind:
            Restore();
            OpenFind();
            break;
        case MainCommand::kShowFailure:
        case MainCommand::kShowTrayFailure:
            // Only a client whose errors are read fails this way; mstsc.exe's are not.
            break;
    }
    if (!ended_) {
        Sync();
    }
}

void frmMain::OpenFind() {
    if (!find_) {
        find_ = std::make_unique<frmFind>(
            model_, host_.accounts, prompt_, [this] { Follow({}); }, window_);
    }
    find_->Open();
}

void frmMain::DropFiles(HDROP drop) {
    std::vector<std::u16string> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
        files.push_back(U(name));
    }
    DragFinish(drop);
    if (!files.empty()) {
        Follow(model_.Form_DragDrop(files));
    }
}

bool frmMain::DialogMessage(MSG& message) {
    if (message.message == WM_KEYDOWN) {
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        if (find_ && root == find_->hwnd() && find_->KeyDown(message.wParam)) {
            return true;
        }
        if (root == window_ && KeyDown(message.wParam)) {
            return true;
        }
    }
    if (find_ && IsWindowVisible(find_->hwnd()) && IsDialogMessageW(find_->hwnd(), &message)) {
        return true;
    }
    return IsDialogMessageW(window_, &message) != FALSE;
}

bool frmMain::KeyDown(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (key == 'F' && control && !shift) {
        Follow({forms::MainCommand::kOpenFind});
        return true;
    }
    if (key == VK_F3 && !control) {
        // F3 and Shift+F3 go on finding from the list too, once the box holds a text (until
        // then they open it).
        if (find_ && find_->model().cmdFindNext.Enabled) {
            shift ? find_->cmdFindPrevious_Click() : find_->cmdFindNext_Click();
        } else {
            Follow({forms::MainCommand::kOpenFind});
        }
        return true;
    }
    return false;
}

void frmMain::OpenAdvanced() {
    if (!ShowAdvanced(window_, {host_.accounts, prompt_, *filePicker_, icon_})) {
        return;
    }
    RefreshForm();
    if (IsWindowVisible(window_)) {
        ShowWindow(window_, SW_SHOW);
    } else {
        Restore();  // it was in the tray
    }
}

void frmMain::Close() {
    if (ended_ || model_.QueryClose()) {
        EndProgram();
    }
}

void frmMain::Command(int id) {
    if (id >= IDM_mnuRecentFirst &&
        id < IDM_mnuRecentFirst + static_cast<int>(forms::kRecentCount)) {
        model_.mnuRecent_Click(static_cast<std::size_t>(id - IDM_mnuRecentFirst));
        Sync();
        return;
    }
    switch (id) {
        case IDC_cmdConnection:
        case IDM_mnuConnection:
            model_.cmdConnection_Click();
            Sync();
            break;
        case IDC_cmdNewAccounts:
            Follow(model_.cmdNewAccounts_Click());
            break;
        case IDM_mnuNewAccounts:
            Follow(model_.mnuNewAccounts_Click());
            break;
        case IDC_cmdModify:
            Follow(model_.cmdModify_Click());
            break;
        case IDC_cmdRemove:
            Follow(model_.cmdRemove_Click());
            break;
        case IDM_mnuRemove:
            Follow(model_.mnuRemove_Click());
            break;
        case IDC_cmdUp:
            Follow(model_.cmdUp_Click());
            break;
        case IDM_mnuUpMove:
            Follow(model_.mnuUpMove_Click());
            break;
        case IDC_cmdDown:
            Follow(model_.cmdDown_Click());
            break;
        case IDM_mnuDownMove:
            Follow(model_.mnuDownMove_Click());
            break;
        case IDC_cmdHelp: {
            const wchar_t* windir = _wgetenv(L"windir");
            Follow(model_.cmdHelp_Click(programFolder_, windir != nullptr ? U(windir) : u""));
            break;
        }
        case IDC_cmdAbout:
            Follow(forms::MainCommand::kOpenAbout);
            break;
        case IDC_cmdAdvanced:
            Follow(model_.cmdAdvanced_Click());
            break;
        case IDC_cmdOption:
            Follow(model_.cmdOption_Click());
            break;
        case IDC_cmdCancel:
            Follow(model_.cmdCancel_Click());
            break;
        case IDC_lblHomePage:
        case IDC_lblPowered:
            Follow(forms::MainCommand::kOpenHomePage);
            break;
        case IDM_mnuSaveRDP:
            model_.mnuSaveRDP_Click();
            break;
        case IDM_mnuDelRDP:
            model_.mnuDelRDP_Click();
            break;
        case IDM_mnuAttribute:
            Follow(model_.mnuAttribute_Click());
            break;
        case IDM_mnuMinimize:
            Follow(model_.mnuMinimize_Click());
            break;
        case IDM_mnuMaximize:
            Follow(model_.mnuMaximize_Click());
            break;
        case IDM_mnuAdvanced:
            Follow(model_.mnuAdvanced_Click());
            break;
        case IDM_mnuTools:
            Follow(model_.mnuTools_Click());
            break;
        case IDM_mnuHomePage:
            Follow(model_.mnuHomePage_Click());
            break;
        case IDM_mnuAbout:
            Follow(model_.mnuAbout_Click());
            break;
        case IDM_mnuExit:
            Follow(model_.mnuExit_Click());
            break;
        case IDM_mnuFindAccount:
            Follow(model_.mnuFindAccount_Click());
            break;
        case IDCANCEL:  // Esc does not end the program
        default:
            break;
    }
}

LRESULT frmMain::Notify(const NMHDR& header) {
    if (header.hwndFrom != list_ || syncing_) {
        return 0;
    }
    switch (header.code) {
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if (change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) {
                break;
            }
            const auto row = static_cast<std::int16_t>(change.iItem + 1);
            inItemChanged_ = true;
            if ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) {
                // State image 2 is the ticked box; 0 is none yet (the row is being added).
                if ((change.uOldState & LVIS_STATEIMAGEMASK) != 0) {
                    const bool ticked =
                        (change.uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
                    model_.lvAccounts_ItemCheck(row, ticked);
                    // A tick the file did not take (read-only, a failed save) is taken back:
                    // the box shows the store, as the list's other rows do.
                    const AccountRecord* account = host_.accounts.At(row);
                    const bool stored = account != nullptr && account->Checked;
                    if (stored != ticked && row <= ListView_GetItemCount(list_)) {
                        syncing_ = true;
                        ListView_SetCheckState(list_, change.iItem, stored);
                        syncing_ = false;
                    }
                    Sync();
                }
            }
            if ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) {
                const int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
                model_.lvAccounts_SelectionChanged(static_cast<std::int16_t>(selected + 1));
                Sync();
            }
            inItemChanged_ = false;
            break;
        }
        case NM_CLICK:
        case NM_RCLICK: {
            // The list reports a click once the button is released: the model's mouse up.
            const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
            const std::int16_t row = RowAt(click.ptAction);
            const forms::MainAction action = model_.lvAccounts_MouseUp(
                row,
                header.code == NM_RCLICK ? forms::MouseButton::kRight : forms::MouseButton::kLeft);
            Sync();
            POINT at = click.ptAction;
            ClientToScreen(list_, &at);
            Follow(action, at);
            break;
        }
        case NM_DBLCLK:
            Follow(model_.lvAccounts_DblClick());
            break;
        default:
            break;
    }
    return 0;
}

LRESULT CALLBACK frmMain::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR data) {
    auto* self = reinterpret_cast<frmMain*>(data);
    if (message == WM_SETFOCUS) {
        const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
        self->ShowListFocus();
        return result;
    }
    if (message == WM_KEYDOWN && (wParam == VK_HOME || wParam == VK_END || wParam == VK_UP ||
                                  wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT)) {
        // A focus mark alone (ShowListFocus) is no place to move from: the keys select as from
        // no row at all, so that Home selects the first row even when it holds the mark.
        const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
        if (focused >= 0 && (ListView_GetItemState(list, focused, LVIS_SELECTED) == 0)) {
            const bool wasSyncing = self->syncing_;
            self->syncing_ = true;
            ListView_SetItemState(list, focused, 0, LVIS_FOCUSED);
            self->syncing_ = wasSyncing;
        }
    }
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const std::int16_t row = self->RowAt(at);
        self->model_.lvAccounts_MouseDown(row, message == WM_RBUTTONDOWN
                                                   ? forms::MouseButton::kRight
                                                   : forms::MouseButton::kLeft);
        self->Sync();
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

INT_PTR CALLBACK frmMain::PanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The list panel passes its controls' commands and notifications to the window.
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY: {
            HWND owner = GetParent(dialog);
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, SendMessageW(owner, message, wParam, lParam));
            return TRUE;
        }
        default:
            return FALSE;
    }
}

UINT frmMain::KnockMessage() {
    static const UINT message = RegisterWindowMessageW(L"Quillona.BringForward");
    return message;
}

INT_PTR frmMain::Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        window_ = dialog;
        OnInit();
        DialogShown(dialog, IDD_MAIN);
        return FALSE;  // the focus is set when the window is shown
    }
    if (message == KnockMessage()) {
        if (Knocked) {
            Knocked();
        }
        return TRUE;
    }
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                Command(LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        case WM_NOTIFY:
            SetWindowLongPtrW(window_, DWLP_MSGRESULT,
                              Notify(*reinterpret_cast<const NMHDR*>(lParam)));
            return TRUE;
        case WM_TIMER:
            if (wParam == kSlideTimer) {
                if (!model_.SlideStep()) {
                    KillTimer(window_, kSlideTimer);
                    panelsMoving_ = false;
                }
                Sync();
            } else if (wParam == kSettleTimer) {
                KillTimer(window_, kSettleTimer);
                CheckAccountsFile();
            } else if (wParam == kPollTimer && IsWindowVisible(window_)) {
                CheckAccountsFile();
            }
            return TRUE;
        case kRebuildMessage:
            if (rebuildPosted_ && !ended_) {
                Sync();
            }
            return TRUE;
        case WM_RBUTTONDOWN: {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(window_, &at);
            Follow(model_.Form_MouseDown(forms::MouseButton::kRight), at);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC: {
            const auto control = reinterpret_cast<HWND>(lParam);
            const auto dc = reinterpret_cast<HDC>(wParam);
            const int id = GetDlgCtrlID(control);
            if (id == IDC_Picture1 || id == IDC_lblHomePage) {
                SetTextColor(dc, RGB(255, 255, 255));
                SetBkMode(dc, TRANSPARENT);
                POINT origin{0, 0};
                MapWindowPoints(control, GetDlgItem(window_, IDC_Picture1), &origin, 1);
                SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
                return reinterpret_cast<INT_PTR>(banner_);
            }
            if (id == IDC_lblPowered) {
                SetTextColor(dc, poweredHover_ ? kPoweredHover : GetSysColor(COLOR_GRAYTEXT));
                SetBkMode(dc, TRANSPARENT);
                return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            }
            return FALSE;
        }
        case WM_SETCURSOR: {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
            const bool overPowered = id == IDC_lblPowered;
            if (overPowered || reinterpret_cast<HWND>(wParam) == window_) {
                if (poweredHover_ != overPowered) {
                    poweredHover_ = overPowered;
                    InvalidateRect(GetDlgItem(window_, IDC_lblPowered), nullptr, TRUE);
                }
            }
            if (overPowered || id == IDC_lblHomePage) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE && model_.HidesToTray(cSysTray::Available())) {
                MinimizeToTray();
                SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
                return TRUE;
            }
            return FALSE;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) {
                Layout();
            }
            return TRUE;
        case WM_GETMINMAXINFO:
            if (minimumSize_.cx > 0) {
                reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {minimumSize_.cx,
                                                                         minimumSize_.cy};
            }
            return TRUE;
        case WM_DPICHANGED:
            DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
            return TRUE;
        case WM_DROPFILES:
            DropFiles(reinterpret_cast<HDROP>(wParam));
            return TRUE;
        case WM_CLOSE:
            Close();
            return TRUE;
        case WM_QUERYENDSESSION:
            // Every change is on disk already: nothing holds the session's end up.
            SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_ENDSESSION:
            if (wParam != FALSE && !ended_) {
                if (SessionEnding) {
                    SessionEnding();
                }
                EndProgram();
            }
            SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace quillona::win32ui

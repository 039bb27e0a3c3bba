// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmAdvanced.h"

#include <commctrl.h>
#include <windowsx.h>

#include <initializer_list>
#include <string_view>
#include <utility>

#include "win32ui/ControlIds.h"
#include "win32ui/DialogProc.h"
#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {
namespace {

using forms::frmAdvancedModel;

// The brush and the old password box's SetBkColor both use this one colour, so the text background
// matches the box.
constexpr COLORREF kGrey = RGB(230, 230, 230);
// The type column's width is in dialog units; Init converts it to pixels with MapDialogRect and
// gives the path column the rest of the list's width.
constexpr int kTypeColumnDlu = 50;
// The rows' pictures: the messenger icons of the account list.
constexpr int kRowIcons[] = {ICO_ACCOUNT + 1, ICO_ACCOUNT + 3, ICO_ACCOUNT + 5};

// The build stops if a name in one of the model's control tables has no id, so Id is never asked
// for an unknown name.
static_assert(EveryControlHasId(kAdvancedControls, forms::kAdvancedCheckBoxes),
              "a check box of forms::kAdvancedCheckBoxes has no control id in ControlIds.h");
static_assert(EveryControlHasId(kAdvancedControls, forms::kAdvancedButtons),
              "a button of forms::kAdvancedButtons has no control id in ControlIds.h");
static_assert(EveryControlHasId(kAdvancedControls, forms::kAdvancedTextBoxes),
              "a box of forms::kAdvancedTextBoxes has no control id in ControlIds.h");
static_assert(EveryControlHasId(kAdvancedControls, forms::kAdvancedLabels),
              "a label of forms::kAdvancedLabels has no control id in ControlIds.h");

// The control id of the settings window's control called `name` in the model's tables.
constexpr int Id(std::string_view name) {
    return ControlId(kAdvancedControls, name);
}

// Per-dialog state on ShowAdvanced's stack. Every user action runs Take, then a model handler,
// then Show. syncing is set while Show writes the controls, so the notifications those writes
// raise are ignored.
struct Advanced {
    const AdvancedRequest& request;
    frmAdvancedModel model;
    HWND dialog = nullptr;
    HWND list = nullptr;
    HIMAGELIST images = nullptr;
    HBRUSH grey = nullptr;
    bool syncing = false;

    // Frees the image list and brush made in Init when ShowAdvanced returns.
    ~Advanced() {
        if (images != nullptr) {
            ImageList_Destroy(images);
        }
        if (grey != nullptr) {
            DeleteObject(grey);
        }
    }

    HWND Item(int id) const { return GetDlgItem(dialog, id); }

    // Copies the check boxes and text boxes into the model before a handler runs. The list's row
    // is passed to the handlers separately.
    void Take() {
        for (const auto& [name, check] : forms::kAdvancedCheckBoxes) {
            (model.*check).Value = IsDlgButtonChecked(dialog, Id(name)) == BST_CHECKED;
        }
        for (const auto& [name, box] : forms::kAdvancedTextBoxes) {
            (model.*box).Text = GetText(Item(Id(name)));
        }
    }

    // Pushes the whole model to the controls. SW_SHOWNA shows a control without activating it.
    void Show() {
        syncing = true;
        SyncText(dialog, model.Caption);
        for (const auto& [name, check] : forms::kAdvancedCheckBoxes) {
            const int id = Id(name);
            CheckDlgButton(dialog, id, (model.*check).Value ? BST_CHECKED : BST_UNCHECKED);
            EnableWindow(Item(id), (model.*check).Enabled);
            ShowWindow(Item(id), (model.*check).Visible ? SW_SHOWNA : SW_HIDE);
        }
        // Fills columns 0 and 1 of the rows that Init created, in lvParameter order.
        for (std::size_t i = 0; i < model.lvParameter.size(); ++i) {
            const int row = static_cast<int>(i);
            std::wstring text = W(model.lvParameter[i].Text);
            std::wstring path = W(model.lvParameter[i].Path);
            ListView_SetItemText(list, row, 0, text.data());
            ListView_SetItemText(list, row, 1, path.data());
        }
        // SelectedRow counts from 1: the values 1 to 3 become indices 0 to 2, so 2 selects the
        // second row, and anything else means no selection.
        const int wanted =
            model.SelectedRow >= 1 && model.SelectedRow <= 3 ? model.SelectedRow - 1 : -1;
        // The selection is touched only when it differs from the wanted row. Index -1 clears every
        // item, and then the wanted row is selected and focused.
        if (ListView_GetNextItem(list, -1, LVNI_SELECTED) != wanted) {
            ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
            if (wanted >= 0) {
                ListView_SetItemState(list, wanted, LVIS_SELECTED | LVIS_FOCUSED,
                                      LVIS_SELECTED | LVIS_FOCUSED);
            }
        }
        for (const auto& [name, button] : forms::kAdvancedButtons) {
            const int id = Id(name);
            SyncText(Item(id), (model.*button).Caption);
            EnableWindow(Item(id), (model.*button).Enabled);
        }
        for (const auto& [name, box] : forms::kAdvancedTextBoxes) {
            const int id = Id(name);
            SyncText(Item(id), (model.*box).Text);
            EnableWindow(Item(id), (model.*box).Enabled);
            ShowWindow(Item(id), (model.*box).Visible ? SW_SHOWNA : SW_HIDE);
        }
        for (const auto& [name, label] : forms::kAdvancedLabels) {
            const int id = Id(name);
            EnableWindow(Item(id), (model.*label).Enabled);
            ShowWindow(Item(id), (model.*label).Visible ? SW_SHOWNA : SW_HIDE);
        }
        // Repainting the old password box makes Colour run again, so its grey follows
        // txtOldPasswordGrey.
        InvalidateRect(Item(IDC_txtOldPassword), nullptr, TRUE);
        syncing = false;
    }

    // WM_NEXTDLGCTL with TRUE in lParam moves focus to the box as the dialog's own tabbing does.
    // kNone leaves the focus where it is.
    void ApplyFocus() {
        int id = 0;
        switch (model.Focus) {
            case forms::AdvancedFocus::kOldPassword:
                id = IDC_txtOldPassword;
                break;
            case forms::AdvancedFocus::kNewPassword:
                id = IDC_txtNewPassword;
                break;
            case forms::AdvancedFocus::kNone:
                return;
        }
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
        // A start of 0 with end -1 selects all the text; a start of -1 removes any selection.
        SendMessageW(Item(id), EM_SETSEL, model.SelectAll ? 0 : static_cast<WPARAM>(-1), -1);
    }

    // Returns the row under the point, counting from 1, or 0 off the items. A press on the third
    // row gives index 2 and returns 3.
    int RowAt(POINT client) const {
        LVHITTESTINFO hit{};
        hit.pt = client;
        const int index = ListView_HitTest(list, &hit);
        return index >= 0 && (hit.flags & LVHT_ONITEM) != 0 ? index + 1 : 0;
    }

    // The three empty rows exist before Form_Load, so Show only sets text and never inserts rows.
    void Init() {
        if (request.icon != nullptr) {
            SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(request.icon));
        }
        grey = CreateSolidBrush(kGrey);
        // The three password boxes show stars.
        for (const int id : {IDC_txtOldPassword, IDC_txtNewPassword, IDC_txtConfirm}) {
            SendMessageW(Item(id), EM_SETPASSWORDCHAR, L'*', 0);
        }
        list = Item(IDC_lvParameter);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
        const int small = GetSystemMetrics(SM_CXSMICON);
        images = ImageList_Create(small, small, ILC_COLOR32 | ILC_MASK, 3, 0);
        for (const int icon : kRowIcons) {
            auto* picture = static_cast<HICON>(
                LoadImageW(Instance(), MAKEINTRESOURCEW(icon), IMAGE_ICON, small, small, 0));
            // ImageList_AddIcon copies the icon, so the loaded one is destroyed at once. Image i
            // belongs to row i.
            ImageList_AddIcon(images, picture);
            DestroyIcon(picture);
        }
        ListView_SetImageList(list, images, LVSIL_SMALL);
        RECT type{0, 0, kTypeColumnDlu, 0};
        MapDialogRect(dialog, &type);
        RECT client;
        GetClientRect(list, &client);
        const std::pair<const char16_t*, int> columns[] = {
            {u"启动程序类型", type.right}, {u"启动程序路径", client.right - type.right}};
        for (int i = 0; i < 2; ++i) {
            std::wstring text = W(columns[i].first);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            column.pszText = text.data();
            column.cx = columns[i].second;
            column.iSubItem = i;
            ListView_InsertColumn(list, i, &column);
        }
        FlattenListHeader(list);
        for (int i = 0; i < 3; ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = i;
            item.pszText = const_cast<wchar_t*>(L"");
            item.iImage = i;
            ListView_InsertItem(list, &item);
        }
        // The subclass carries this object's address; ListProc removes it at WM_NCDESTROY.
        SetWindowSubclass(list, &ListProc, 1, reinterpret_cast<DWORD_PTR>(this));

        // The model loads only after the controls exist, and Show then writes its state into them.
        model.Form_Load();
        Show();
        if (model.TopMost) {
            SetWindowTopMost(dialog, true);
        }
    }

    // A press on the list: outside the rows the selection goes and nothing else happens.
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
        auto* self = reinterpret_cast<Advanced*>(data);
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
            // A press lets the model choose the selection before the list's default handling runs.
            // A press outside the rows returns early, so the list does no default handling and
            // only takes the focus.
            const int row = self->RowAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            self->Take();
            self->model.lvParameter_MouseDown(row);
            self->Show();
            if (row == 0) {
                SetFocus(list);
                return 0;
            }
        } else if (message == WM_NCDESTROY) {
            // WM_NCDESTROY is the window's last message, so the subclass is taken off here.
            RemoveWindowSubclass(list, &ListProc, 1);
        }
        return DefSubclassProc(list, message, wParam, lParam);
    }

    // Reacts only to LVN_ITEMCHANGED from the list whose selected bit flipped, and not while Show
    // is writing. An index of -1 (no selection) plus 1 gives 0; keyboard focus moving to the
    // second row gives 2.
    void Notify(const NMHDR& header) {
        if (header.hwndFrom != list || syncing || header.code != LVN_ITEMCHANGED) {
            return;
        }
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uChanged & LVIF_STATE) != 0 &&
            ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0) {
            const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
            Take();
            model.lvParameter_SelectionChanged(selected + 1);
            Show();
        }
    }

    // Only BN_CLICKED acts, and nothing acts while Show is writing.
    INT_PTR Command(int id, int code) {
        if (syncing || code != BN_CLICKED) {
            return FALSE;
        }
        switch (id) {
            case IDC_cmdAdvBrowse:
                Take();
                model.cmdBrowse_Click(request.picker, request.prompt);
                Show();
                return TRUE;
            case IDC_cmdAdvClear:
                Take();
                model.cmdClear_Click();
                Show();
                return TRUE;
            case IDC_cmdSetPassword:
                Take();
                model.cmdSetPassword_Click();
                Show();
                ApplyFocus();
                return TRUE;
            case IDC_cmdAdvOK:
            case IDOK:
                Take();
                // The dialog ends with IDOK only when cmdOK_Click reports true. Otherwise the
                // model's state and focus are shown again and the dialog stays open.
                if (model.cmdOK_Click(request.prompt)) {
                    EndDialog(dialog, IDOK);
                } else {
                    Show();
                    ApplyFocus();
                }
                return TRUE;
            case IDC_cmdAdvCancel:
            case IDCANCEL:
                // Cancel ends without taking the controls into the model.
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            default:
                return FALSE;
        }
    }

    // The old password's box is grey while there is no password to give.
    INT_PTR Colour(HDC dc, HWND control) {
        // A disabled or read-only edit sends WM_CTLCOLORSTATIC rather than WM_CTLCOLOREDIT, so
        // both messages come here. Any other control gets FALSE and keeps the default colours.
        if (control == Item(IDC_txtOldPassword) && model.txtOldPasswordGrey) {
            SetBkColor(dc, kGrey);
            return reinterpret_cast<INT_PTR>(grey);
        }
        return FALSE;
    }

    INT_PTR Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_INITDIALOG:
                dialog = window;
                Init();
                DialogShown(window, IDD_ADVANCED);
                return TRUE;
            case WM_COMMAND:
                return Command(LOWORD(wParam), HIWORD(wParam));
            case WM_NOTIFY:
                // The dialog returns no result for the notification.
                Notify(*reinterpret_cast<const NMHDR*>(lParam));
                return FALSE;
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORSTATIC:
                return Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            default:
                return FALSE;
        }
    }
};

}  // namespace

// The model is built over the request's store, and the request outlives the modal loop. The result
// is true only for IDOK; a dialog that fails to open returns -1, which gives false.
bool ShowAdvanced(HWND owner, const AdvancedRequest& request) {
    Advanced advanced{request, frmAdvancedModel(request.store)};
    return DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_ADVANCED), owner, &DialogProc<Advanced>,
                           reinterpret_cast<LPARAM>(&advanced)) == IDOK;
}

}  // namespace quillona::win32ui

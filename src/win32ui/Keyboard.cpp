// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/Keyboard.h"

#include "win32ui/Text.h"

namespace quillona::win32ui {
namespace {

// Marks a label this turned off, so that a label its window turned off itself stays off.
constexpr wchar_t kLabelOffProp[] = L"Quillona.LabelOff";

// A label is found by how it answers the dialog manager (DLGC_STATIC), whatever its window class.
bool IsStatic(HWND control) {
    return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0;
}

bool IsGroupBox(HWND control) {
    wchar_t found[16] = {};
    GetClassNameW(control, found, 16);
    return lstrcmpiW(found, L"Button") == 0 &&
           (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool HasAccessKey(HWND control) {
    // With SS_NOPREFIX ampersands are shown as typed, so there is no key. Otherwise an ampersand
    // before another character marks one: "&Title" has one, "A && B" has none, and a final
    // ampersand is not counted.
    if ((GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) != 0) {
        return false;
    }
    const std::u16string text = GetText(control);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return true;
            }
            ++i;  // "&&" is an ampersand
        }
    }
    return false;
}

}  // namespace

HWND BoxOfLabel(HWND label) {
    for (HWND next = GetWindow(label, GW_HWNDNEXT); next != nullptr;
         next = GetWindow(next, GW_HWNDNEXT)) {
        // Sibling labels and group boxes between a label and its control are passed over.
        if (!IsStatic(next) && !IsGroupBox(next)) {
            return next;
        }
    }
    return nullptr;
}

void FollowBoxes(HWND dialog) {
    for (HWND label = GetWindow(dialog, GW_CHILD); label != nullptr;
         label = GetWindow(label, GW_HWNDNEXT)) {
        if (!IsStatic(label) || IsGroupBox(label) || !HasAccessKey(label)) {
            continue;
        }
        HWND box = BoxOfLabel(label);
        const bool usable = box != nullptr && IsWindowEnabled(box) &&
                            (GetWindowLongPtrW(box, GWL_STYLE) & WS_VISIBLE) != 0;
        // Only a label that is on now is turned off and marked, so one its window turned off
        // carries no mark and is never turned on again below.
        if (!usable && IsWindowEnabled(label)) {
            EnableWindow(label, FALSE);
            SetPropW(label, kLabelOffProp, reinterpret_cast<HANDLE>(1));
        } else if (usable && RemovePropW(label, kLabelOffProp) != nullptr) {
            EnableWindow(label, TRUE);
        }
    }
}

}  // namespace quillona::win32ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/Win32Prompt.h"

#include "win32ui/Placement.h"
#include "win32ui/Text.h"

namespace quillona::win32ui {

PromptAnswer Win32Prompt::MessageBox(const std::u16string& text, const std::u16string& title,
                                     PromptIcon icon, PromptButtons buttons) {
    UINT type = MB_SETFOREGROUND;
    switch (icon) {
        case PromptIcon::kInformation:
            type |= MB_ICONINFORMATION;
            break;
        case PromptIcon::kQuestion:
            type |= MB_ICONQUESTION;
            break;
        case PromptIcon::kWarning:
            type |= MB_ICONWARNING;
            break;
        case PromptIcon::kError:
            type |= MB_ICONERROR;
            break;
        case PromptIcon::kNone:
            break;
    }
    switch (buttons) {
        case PromptButtons::kOk:
            type |= MB_OK;
            break;
        case PromptButtons::kOkCancel:
            type |= MB_OKCANCEL;
            break;
        case PromptButtons::kYesNo:
            type |= MB_YESNO | MB_DEFBUTTON2;
            break;
    }
    HWND owner = MessageOwner();
    const CentredOverOwner centred(owner);
    switch (MessageBoxW(owner, W(text).c_str(), W(title).c_str(), type)) {
        case IDYES:
            return PromptAnswer::kYes;
        case IDNO:
            return PromptAnswer::kNo;
        case IDCANCEL:
            return PromptAnswer::kCancel;
        default:
            return buttons == PromptButtons::kYesNo ? PromptAnswer::kNo : PromptAnswer::kOk;
    }
}

}  // namespace quillona::win32ui

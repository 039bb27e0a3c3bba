// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtPrompt.h"

#include <QApplication>
#include <QMessageBox>

namespace quillona::ui {

// Builds a modal message box with the requested icon and buttons. It runs the box until it is
// closed and maps the pressed button back to a prompt answer.
PromptAnswer QtPrompt::MessageBox(const std::u16string& text, const std::u16string& title,
                                  PromptIcon icon, PromptButtons buttons) {
    // A box belongs to the modal dialog that is up (one the main window opened), else to the
    // owner: it opens over the window it is about.
    QWidget* modal = QApplication::activeModalWidget();
    QMessageBox box(modal != nullptr ? modal : owner_.data());
    box.setWindowTitle(QString::fromStdU16String(title));
    box.setText(QString::fromStdU16String(text));
    switch (icon) {
        case PromptIcon::kInformation:
            box.setIcon(QMessageBox::Information);
            break;
        case PromptIcon::kQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case PromptIcon::kWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case PromptIcon::kError:
            box.setIcon(QMessageBox::Critical);
            break;
        case PromptIcon::kNone:
            break;
    }
    switch (buttons) {
        case PromptButtons::kOk:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case PromptButtons::kOkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case PromptButtons::kYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // No is the default button, so pressing Enter alone never answers yes.
            box.setDefaultButton(QMessageBox::No);
            break;
    }
    // exec returns the standard button that closed the box.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return PromptAnswer::kYes;
        case QMessageBox::No:
            return PromptAnswer::kNo;
        case QMessageBox::Cancel:
            return PromptAnswer::kCancel;
        // Ok, and any other result such as a box closed without a button, counts as Ok. With the
        // Yes/No buttons the same results count as No instead.
        default:
            return buttons == PromptButtons::kYesNo ? PromptAnswer::kNo : PromptAnswer::kOk;
    }
}

}  // namespace quillona::ui

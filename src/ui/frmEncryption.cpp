// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmEncryption.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTextCursor>

#include "ui/WindowServices.h"
#include "ui_frmEncryption.h"

namespace quillona::ui {

// Members are built in their order in the header, not in this list: crypt_ comes before model_, so
// the crypt_ handed to the model is already constructed, and runner_ comes last with this window
// as its parent.
frmEncryption::frmEncryption(const Settings& settings, std::u16string programFolder, clsAES& aes,
                             Prompt& prompt, forms::FilePicker& picker, const QIcon& icon,
                             QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::frmEncryption>()),
      prompt_(prompt),
      picker_(picker),
      model_(settings, std::move(programFolder), aes, crypt_),
      runner_(this) {
    ui_->setupUi(this);
    setWindowIcon(icon);
    // The model loads its state first; the top-most setting and every control then come from it,
    // and this first Show runs before any handler is connected.
    model_.Form_Load();
    if (model_.TopMost) {
        SetWindowTopMost(this, true);
    }
    Show();
    connect(ui_->chkCrypt32, &QCheckBox::clicked, this, &frmEncryption::chkCrypt32_Click);
    connect(ui_->cmdEncrypt, &QPushButton::clicked, this, &frmEncryption::cmdEncrypt_Click);
    connect(ui_->cmdDecrypt, &QPushButton::clicked, this, &frmEncryption::cmdDecrypt_Click);
    connect(ui_->cmdBig2GB, &QPushButton::clicked, this, &frmEncryption::cmdBig2GB_Click);
    connect(ui_->cmdGB2Big, &QPushButton::clicked, this, &frmEncryption::cmdGB2Big_Click);
    connect(ui_->cmdAsciiConv, &QPushButton::clicked, this, &frmEncryption::cmdAsciiConv_Click);
    connect(ui_->cmdStrlen, &QPushButton::clicked, this, &frmEncryption::cmdStrlen_Click);
    connect(ui_->cmdPlaster, &QPushButton::clicked, this, &frmEncryption::cmdPlaster_Click);
    connect(ui_->cmdCopyAll, &QPushButton::clicked, this, &frmEncryption::cmdCopyAll_Click);
    connect(ui_->cmdClearText, &QPushButton::clicked, this, &frmEncryption::cmdClearText_Click);
    connect(ui_->cmdOptFiles, &QPushButton::clicked, this, &frmEncryption::cmdOptFiles_Click);
    connect(ui_->cmdBrowse, &QPushButton::clicked, this, &frmEncryption::cmdBrowse_Click);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &frmEncryption::cmdExit_Click);
    // The three labels act as buttons: a left-button release on one goes through eventFilter to
    // the model's matching click handler, and the pointing-hand cursor shows they can be clicked.
    for (QWidget* label : {ui_->lblPassword, ui_->lblInFiles, ui_->lblOutFiles}) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
}

frmEncryption::~frmEncryption() = default;

// Copies each control the user can change into the model, so a handler works on what is on screen.
// The selection becomes a start and a length: with characters 3 to 7 selected, selectionStart is 3
// and selectionEnd is 7, giving start 3 and length 4; with no selection the length is 0 and the
// start is the caret.
void frmEncryption::Take() {
    model_.txtContents.Text = ui_->txtContents->toPlainText().toStdU16String();
    const QTextCursor cursor = ui_->txtContents->textCursor();
    model_.txtContentsSelStart = static_cast<std::size_t>(cursor.selectionStart());
    model_.txtContentsSelLength =
        static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart());
    model_.txtPassword.Text = ui_->txtPassword->text().toStdU16String();
    model_.txtInFiles.Text = ui_->txtInFiles->text().toStdU16String();
    model_.txtOutFiles.Text = ui_->txtOutFiles->text().toStdU16String();
    model_.chkCrypt32.Value = ui_->chkCrypt32->isChecked();
    model_.chkFiles.Value = ui_->chkFiles->isChecked();
    model_.chkBig5Code.Value = ui_->chkBig5Code->isChecked();
}

// Writes the model back into the controls after a handler, including the captions, the tooltips
// and the password box's enabled state.
void frmEncryption::Show() {
    setWindowTitle(QString::fromStdU16String(model_.Caption));
    const QString contents = QString::fromStdU16String(model_.txtContents.Text);
    // The text is set only when it differs, because setPlainText clears the editor's undo history.
    if (ui_->txtContents->toPlainText() != contents) {
        ui_->txtContents->setPlainText(contents);
    }
    QTextCursor cursor = ui_->txtContents->textCursor();
    const int length = static_cast<int>(contents.size());
    // The model's selection is clamped to the text: for a text of 5 characters, start 2 with
    // length 10 selects 2 to 5, and start 8 gives an empty selection at 5.
    const int start = std::min(static_cast<int>(model_.txtContentsSelStart), length);
    const int end = std::min(start + static_cast<int>(model_.txtContentsSelLength), length);
    // The anchor goes to start, then the position moves to end while keeping the anchor, which
    // selects the range between them.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    ui_->txtContents->setTextCursor(cursor);
    ui_->txtPassword->setText(QString::fromStdU16String(model_.txtPassword.Text));
    ui_->txtPassword->setEnabled(model_.txtPassword.Enabled);
    ui_->txtInFiles->setText(QString::fromStdU16String(model_.txtInFiles.Text));
    ui_->txtOutFiles->setText(QString::fromStdU16String(model_.txtOutFiles.Text));
    ui_->chkCrypt32->setChecked(model_.chkCrypt32.Value);
    ui_->chkCrypt32->setToolTip(QString::fromStdU16String(model_.chkCrypt32ToolTip));
    ui_->chkFiles->setChecked(model_.chkFiles.Value);
    ui_->chkBig5Code->setChecked(model_.chkBig5Code.Value);
    ui_->cmdEncrypt->setText(QString::fromStdU16String(model_.cmdEncrypt.Caption));
    ui_->cmdEncrypt->setToolTip(QString::fromStdU16String(model_.cmdEncryptToolTip));
    ui_->cmdDecrypt->setText(QString::fromStdU16String(model_.cmdDecrypt.Caption));
    ui_->cmdDecrypt->setToolTip(QString::fromStdU16String(model_.cmdDecryptToolTip));
}

// Most handlers below keep this order: the controls into the model, the model's handler, then the
// model back into the controls.
void frmEncryption::chkCrypt32_Click() {
    Take();
    model_.chkCrypt32_Click();
    Show();
}

void frmEncryption::cmdEncrypt_Click() {
    Take();
    model_.cmdEncrypt_Click(prompt_, runner_);
    Show();
}

void frmEncryption::cmdDecrypt_Click() {
    Take();
    model_.cmdDecrypt_Click(prompt_, runner_);
    Show();
}

void frmEncryption::cmdBig2GB_Click() {
    Take();
    model_.cmdBig2GB_Click(prompt_, runner_);
    Show();
}

void frmEncryption::cmdGB2Big_Click() {
    Take();
    model_.cmdGB2Big_Click(prompt_, runner_);
    Show();
}

void frmEncryption::cmdAsciiConv_Click() {
    Take();
    model_.cmdAsciiConv_Click(prompt_);
    Show();
}

// No Show follows here, so anything the model changes in this handler reaches the controls only at
// the next Show.
void frmEncryption::cmdStrlen_Click() {
    Take();
    model_.cmdStrlen_Click(prompt_);
}

void frmEncryption::cmdPlaster_Click() {
    Take();
    // The clipboard's text is read here and handed to the model; afterwards focus returns to the
    // text area.
    model_.cmdPlaster_Click(QGuiApplication::clipboard()->text().toStdU16String(), prompt_);
    Show();
    ui_->txtContents->setFocus();
}

void frmEncryption::cmdCopyAll_Click() {
    Take();
    // The model gives the text to copy; the clipboard is cleared and then set to that text.
    const std::u16string text = model_.cmdCopyAll_Click();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdU16String(text));
    Show();
    ui_->txtContents->setFocus();
}

void frmEncryption::cmdClearText_Click() {
    Take();
    model_.cmdClearText_Click();
    Show();
}

void frmEncryption::cmdOptFiles_Click() {
    Take();
    model_.cmdOptFiles_Click(picker_);
    Show();
}

void frmEncryption::cmdBrowse_Click() {
    Take();
    model_.cmdBrowse_Click(picker_);
    Show();
}

// No Take here: the controls' values are not copied in before the model's exit handler. close()
// then goes through closeEvent, which can still keep the window open.
void frmEncryption::cmdExit_Click() {
    model_.cmdExit_Click();
    Show();
    close();
}

void frmEncryption::closeEvent(QCloseEvent* event) {
    // While runner_ is running, a close request, from cmdExit or from the title bar, is refused.
    if (runner_.Running()) {
        event->ignore();  // a file is being written: the window waits for it
        return;
    }
    QDialog::closeEvent(event);
}

// Only the three labels have this filter installed. A left-button release runs Take, the label's
// model handler and Show; the event is then passed to the base filter rather than consumed.
bool frmEncryption::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Take();
        if (watched == ui_->lblPassword) {
            model_.lblPassword_Click();
        } else if (watched == ui_->lblInFiles) {
            model_.lblInFiles_Click(picker_, prompt_);
        } else if (watched == ui_->lblOutFiles) {
            model_.lblOutFiles_Click(picker_);
        }
        Show();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quillona::ui

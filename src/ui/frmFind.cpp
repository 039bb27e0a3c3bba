// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmFind.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>

#include "ui_frmFind.h"

namespace quillona::ui {

// The box is modeless and has no context-help button, so the main window stays usable while it is
// open; Form_Load and Sync run only after every signal is connected.
frmFind::frmFind(forms::frmMainModel& main, const clsAccounts& store, Prompt& prompt,
                 std::function<void()> selected, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::frmFind>()),
      model_(main, store, prompt),
      selected_(std::move(selected)) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    setWindowTitle(QString::fromStdU16String(model_.Caption));

    connect(ui_->txtFind, &QLineEdit::textChanged, this, &frmFind::txtFind_Change);
    // Enter presses cmdFindNext, the default button.
    connect(ui_->cmdFindNext, &QPushButton::clicked, this, &frmFind::cmdFindNext_Click);
    connect(ui_->cmdFindPrevious, &QPushButton::clicked, this, &frmFind::cmdFindPrevious_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // F3 and Shift+F3 find the next and the previous match while the box itself has focus.
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            &frmFind::cmdFindNext_Click);
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
            &frmFind::cmdFindPrevious_Click);
    // Ctrl+Enter in the text starts the found account (the text box would take it as Enter).
    ui_->txtFind->installEventFilter(this);

    model_.Form_Load();
    Sync();
}

frmFind::~frmFind() = default;

// raise and activateWindow bring an already open box forward; selecting all its text lets new
// typing replace the old search.
void frmFind::Open() {
    show();
    raise();
    activateWindow();
    ui_->txtFind->setFocus();
    ui_->txtFind->selectAll();
}

void frmFind::Sync() {
    ui_->cmdFindNext->setEnabled(model_.cmdFindNext.Enabled);
    ui_->cmdFindPrevious->setEnabled(model_.cmdFindPrevious.Enabled);
    ui_->lblStatus->setText(QString::fromStdU16String(model_.lblStatus.Caption));
}

// Each edit searches again from the new text, then selected_ lets the main window show the row the
// model chose.
void frmFind::txtFind_Change() {
    model_.txtFind.Text = ui_->txtFind->text().toStdU16String();
    model_.txtFind_Change();
    Sync();
    selected_();
}

void frmFind::cmdFindNext_Click() {
    model_.cmdFindNext_Click();
    Sync();
    selected_();
}

void frmFind::cmdFindPrevious_Click() {
    model_.cmdFindPrevious_Click();
    Sync();
    selected_();
}

bool frmFind::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Enter is handled here and consumed by returning true, so the line edit never sees it
    // and the default button cmdFindNext is not pressed as well. Other keys go on to the base
    // filter.
    if (watched == ui_->txtFind && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            StartFound();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Like the search handlers, it refreshes the buttons and the status text, then has the main window
// show its selection.
void frmFind::StartFound() {
    model_.StartFound();
    Sync();
    selected_();
}

}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmAdvanced.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

#include "ui/ControlSync.h"
#include "ui/WindowServices.h"
#include "ui_frmAdvanced.h"

namespace quillona::ui {
namespace {

// The rows' pictures: the same messenger icons as the account list's.
constexpr const char* kRowIcons[] = {":/icons/account01.svg", ":/icons/account03.svg",
                                     ":/icons/account05.svg"};
// The first column's width in pixels at 9 points; AtFontSize scales it to the list's font.
constexpr int kTypeColumnWidth = 100;

// Password boxes show "*" for each character; the old password's box is grey while there is
// no password to give.
QString PasswordStyle(bool grey) {
    QString style = QStringLiteral("QLineEdit { lineedit-password-character: 42; ");
    if (grey) {
        style += QStringLiteral("background-color: rgb(230, 230, 230); ");
    }
    return style + QLatin1Char('}');
}

}  // namespace

// Builds the list with one row per icon, wires the buttons, loads the model and draws it. Each
// handler then follows one order: Collect copies the boxes into the model, the model acts, and
// Sync draws the result back.
frmAdvanced::frmAdvanced(clsAccounts& store, Prompt& prompt, forms::FilePicker& picker,
                         QWidget* owner)
    : QDialog(owner),
      ui_(std::make_unique<Ui::frmAdvanced>()),
      model_(store),
      prompt_(prompt),
      picker_(picker) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The password panel comes and goes without moving the buttons below it.
    KeepRoomWhenHidden({ui_->lblTips, ui_->lblOldPassword, ui_->txtOldPassword, ui_->lblNewPassword,
                        ui_->txtNewPassword, ui_->lblConfirm, ui_->txtConfirm});
    // The dialog takes the owner's icon; without an owner it keeps its own.
    if (owner != nullptr) {
        setWindowIcon(owner->windowIcon());
    }
    QTreeWidget* list = ui_->lvParameter;
    list->setColumnWidth(0, AtFontSize(list, kTypeColumnWidth));
    list->setTextElideMode(Qt::ElideMiddle);  // a long path keeps its program's name in view
    list->header()->setStretchLastSection(true);
    FlattenListHeader(list);
    // The rows are created here, one per icon. Sync only fills in their text, reading
    // model_.lvParameter by index, so the model must hold at least as many rows as this.
    for (const char* icon : kRowIcons) {
        auto* row = new QTreeWidgetItem(list);
        row->setIcon(0, QIcon(QString::fromLatin1(icon)));
    }
    // Presses on the list's rows go through eventFilter before the list handles them.
    list->viewport()->installEventFilter(this);
    // Its three rows and room below them to press on, to take the selection away.
    const int row = std::max(list->sizeHintForRow(0), list->fontMetrics().height() + 4);
    // For example, rows of 20 pixels, a 24-pixel header and a 1-pixel frame give 24 + 5 * 20 + 2 =
    // 126 pixels.
    list->setMinimumHeight(list->header()->sizeHint().height() + 5 * row + 2 * list->frameWidth());

    connect(list, &QTreeWidget::itemSelectionChanged, this,
            &frmAdvanced::lvParameter_SelectionChanged);
    connect(ui_->cmdBrowse, &QPushButton::clicked, this, &frmAdvanced::cmdBrowse_Click);
    connect(ui_->cmdClear, &QPushButton::clicked, this, &frmAdvanced::cmdClear_Click);
    connect(ui_->cmdSetPassword, &QPushButton::clicked, this, &frmAdvanced::cmdSetPassword_Click);
    connect(ui_->cmdOK, &QPushButton::clicked, this, &frmAdvanced::cmdOK_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmAdvanced::cmdCancel_Click);

    model_.Form_Load();
    Sync();
    if (model_.TopMost) {
        SetWindowTopMost(this, true);
    }
}

frmAdvanced::~frmAdvanced() = default;

void frmAdvanced::Sync() {
    // Setting the current item or clearing the selection below fires itemSelectionChanged. This
    // flag makes that handler return at once, so drawing never feeds back into the model.
    syncing_ = true;
    setWindowTitle(QString::fromStdU16String(model_.Caption));
    Bind<QCheckBox>(*this, forms::kAdvancedCheckBoxes).Show(model_);

    QTreeWidget* list = ui_->lvParameter;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        const forms::ParameterRow& values = model_.lvParameter.at(static_cast<std::size_t>(i));
        row->setText(0, QString::fromStdU16String(values.Text));
        row->setText(1, QString::fromStdU16String(values.Path));
        row->setToolTip(1, row->text(1));  // a long path is cut off in its column
    }
    // SelectedRow counts from 1. A value of 0, or one beyond the list's rows, clears the
    // selection.
    if (model_.SelectedRow >= 1 && model_.SelectedRow <= list->topLevelItemCount()) {
        list->setCurrentItem(list->topLevelItem(model_.SelectedRow - 1));
    } else {
        list->clearSelection();
    }
    Bind<QPushButton>(*this, forms::kAdvancedButtons).Show(model_);
    Bind<QLineEdit>(*this, forms::kAdvancedTextBoxes).Show(model_);
    // The style sheets are set on every Sync, since the old password box's grey comes and goes
    // with the model.
    ui_->txtOldPassword->setStyleSheet(PasswordStyle(model_.txtOldPasswordGrey));
    ui_->txtNewPassword->setStyleSheet(PasswordStyle(false));
    ui_->txtConfirm->setStyleSheet(PasswordStyle(false));
    Bind<QLabel>(*this, forms::kAdvancedLabels).Show(model_);
    // Runs after the boxes are drawn, so each label follows its box's new enabled state.
    LabelsFollowTheirBoxes(this);
    syncing_ = false;
}

// Only the check boxes and text boxes are read back. The list and the buttons are driven by the
// model and only drawn.
void frmAdvanced::Collect() {
    Bind<QCheckBox>(*this, forms::kAdvancedCheckBoxes).Read(model_);
    Bind<QLineEdit>(*this, forms::kAdvancedTextBoxes).Read(model_);
}

void frmAdvanced::ApplyFocus() {
    QLineEdit* box = nullptr;
    // Focus goes wherever the model asks after a password step; kNone leaves it where it is.
    switch (model_.Focus) {
        case forms::AdvancedFocus::kOldPassword:
            box = ui_->txtOldPassword;
            break;
        case forms::AdvancedFocus::kNewPassword:
            box = ui_->txtNewPassword;
            break;
        case forms::AdvancedFocus::kNone:
            return;
    }
    box->setFocus(Qt::OtherFocusReason);
    if (model_.SelectAll) {
        box->selectAll();
    }
}

void frmAdvanced::lvParameter_MouseDown(int row) {
    Collect();
    model_.lvParameter_MouseDown(row);
    Sync();
}

void frmAdvanced::lvParameter_SelectionChanged() {
    if (syncing_) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = ui_->lvParameter->selectedItems();
    // Rows are passed counting from 1, with no selection passed as 0, the same numbering as
    // SelectedRow.
    const int row =
        selected.isEmpty() ? 0 : ui_->lvParameter->indexOfTopLevelItem(selected.front()) + 1;
    Collect();
    model_.lvParameter_SelectionChanged(row);
    Sync();
}

void frmAdvanced::cmdBrowse_Click() {
    Collect();
    model_.cmdBrowse_Click(picker_, prompt_);
    Sync();
}

void frmAdvanced::cmdClear_Click() {
    Collect();
    model_.cmdClear_Click();
    Sync();
}

void frmAdvanced::cmdSetPassword_Click() {
    Collect();
    model_.cmdSetPassword_Click();
    Sync();
    ApplyFocus();
}

void frmAdvanced::cmdOK_Click() {
    Collect();
    // A true answer closes the dialog as accepted without drawing again. False keeps it open,
    // redraws it and moves focus to where the model points.
    if (model_.cmdOK_Click(prompt_)) {
        accept();
        return;
    }
    Sync();
    ApplyFocus();
}

void frmAdvanced::cmdCancel_Click() {
    // Cancel closes the dialog without passing anything to the model.
    reject();
}

bool frmAdvanced::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->lvParameter->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press is turned into a row number before the list sees it. For example, a press on the
        // second row gives 2, and one below the last row gives 0.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = ui_->lvParameter->indexAt(at);
        const int row = index.isValid() ? index.row() + 1 : 0;
        lvParameter_MouseDown(row);
        if (row == 0) {
            return true;  // outside the rows: the selection is gone, nothing else happens
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmNewAccounts.h"

#include <QKeyEvent>

#include "ui/ControlSync.h"
#include "ui/WindowServices.h"
#include "ui_frmNewAccounts.h"

namespace quillona::ui {
namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A key that types a character (not a navigation or editing key, not a shortcut).
bool TypesText(const QKeyEvent* key) {
    // With Ctrl, Alt or Meta held, a key is a shortcut, so it is not treated as typing even if it
    // produces text.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    const QString text = key->text();
    // Keys with no text (arrows, Home) and control characters give false. For example, Backspace's
    // text is 0x08, so the size boxes' filter lets it through and the box deletes as usual.
    return !text.isEmpty() && text.front().unicode() >= 0x20 && text.front().unicode() != 0x7f;
}

// Keys and clicks that would change a locked list's entry.
bool ChangesList(const QEvent* event) {
    // Presses, double clicks and the wheel would open the list or step through its entries. Every
    // other key, arrows and letters included, would move the entry.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            // Moving on, and the dialog's own Enter and Escape, still work.
            const int key = static_cast<const QKeyEvent*>(event)->key();
            return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape &&
                   key != Qt::Key_Return && key != Qt::Key_Enter;
        }
        // Focus, paint and other events do not change the entry and pass through.
        default:
            return false;
    }
}

}  // namespace

// The two lists are filled before any handler is connected, so filling them runs no handler.
// Form_Load runs before the first Sync, so the controls start out showing the model's initial
// state. TopMost is read only after Form_Load.
frmNewAccounts::frmNewAccounts(clsAccounts& store, Prompt& prompt, const Clock& clock,
                               QWidget* owner)
    : QDialog(owner),
      ui_(std::make_unique<Ui::frmNewAccounts>()),
      model_(store),
      prompt_(prompt),
      clock_(clock) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (owner != nullptr) {
        setWindowIcon(owner->windowIcon());
    }
    KeepRoomWhenHidden({ui_->chkScreen});
    FitToDigits(ui_->txtDesktopWidth, 5);
    FitToDigits(ui_->txtDesktopHeight, 5);
    syncing_ = true;
    for (const std::u16string_view entry : forms::kLinkTypes) {
        ui_->cmLinkType->addItem(Q(entry));
    }
    for (const std::u16string_view entry : forms::kAuthentications) {
        ui_->cbAuthentication->addItem(Q(entry));
    }
    syncing_ = false;

    connect(ui_->cmLinkType, &QComboBox::currentIndexChanged, this,
            &frmNewAccounts::cmLinkType_Click);
    connect(ui_->chkScreen, &QCheckBox::toggled, this, &frmNewAccounts::chkScreen_Click);
    connect(ui_->txtDesktopWidth, &QLineEdit::textChanged, this,
            &frmNewAccounts::txtDesktopWidth_Change);
    connect(ui_->txtDesktopHeight, &QLineEdit::textChanged, this,
            &frmNewAccounts::txtDesktopHeight_Change);
    connect(ui_->cmdOK, &QPushButton::clicked, this, &frmNewAccounts::cmdOK_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmNewAccounts::cmdCancel_Click);
    // The password box is watched for focus-in, the size boxes for key presses, and the link type
    // list for changes while it is locked.
    for (QObject* watched :
         {static_cast<QObject*>(ui_->txtDesktopWidth), static_cast<QObject*>(ui_->txtDesktopHeight),
          static_cast<QObject*>(ui_->txtPassword), static_cast<QObject*>(ui_->cmLinkType)}) {
        watched->installEventFilter(this);
    }

    model_.Form_Load();
    Sync();
    if (model_.TopMost) {
        SetWindowTopMost(this, true);
    }
}

frmNewAccounts::~frmNewAccounts() = default;

// The Sync matters: Form_Activate starts with Collect, which would otherwise copy the controls'
// stale values over the account just filled in.
void frmNewAccounts::FillFromAccount(std::int16_t position) {
    model_.FillFromAccount(position);
    Sync();
}

// syncing_ stays set while the controls are written, so the textChanged, toggled and
// currentIndexChanged signals this raises are ignored by the handlers.
void frmNewAccounts::Sync() {
    syncing_ = true;
    setWindowTitle(QString::fromStdU16String(model_.Caption));
    Bind<QLineEdit>(*this, forms::kEditorTextBoxes).Show(model_);
    Bind<QComboBox>(*this, forms::kEditorLists).Show(model_);
    Bind<QCheckBox>(*this, forms::kEditorCheckBoxes).Show(model_);
    Bind<QLabel>(*this, forms::kEditorLabels).Show(model_);
    LabelsFollowTheirBoxes(this);
    syncing_ = false;
}

// Only the editable controls are read back; labels are not. Every handler that calls the model
// collects first, so the model sees the user's latest edits.
void frmNewAccounts::Collect() {
    Bind<QLineEdit>(*this, forms::kEditorTextBoxes).Read(model_);
    Bind<QComboBox>(*this, forms::kEditorLists).Read(model_);
    Bind<QCheckBox>(*this, forms::kEditorCheckBoxes).Read(model_);
}

void frmNewAccounts::ApplyFocus() {
    switch (model_.Focus) {
        case forms::EditorFocus::kTitle:
            ui_->txtTitle->setFocus(Qt::OtherFocusReason);
            if (model_.SelectAll) {
                ui_->txtTitle->selectAll();
            }
            break;
        case forms::EditorFocus::kPassword:
            ui_->txtPassword->setFocus(Qt::OtherFocusReason);
            break;
        case forms::EditorFocus::kNone:
            break;
    }
}

// activated_ is never cleared, so Form_Activate runs at most once however often the dialog is
// shown.
void frmNewAccounts::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // After the dialog's own first focus, which would select the whole name in add mode too.
    if (visible && !activated_) {
        activated_ = true;
        Form_Activate();
    }
}

// Focus is set last so that the control writes made by Sync cannot undo the selection or the
// focus.
void frmNewAccounts::Form_Activate() {
    Collect();
    model_.Form_Activate();
    Sync();
    ApplyFocus();
}

void frmNewAccounts::cmLinkType_Click() {
    if (syncing_) {
        return;
    }
    Collect();
    model_.cmLinkType_Click();
    Sync();
}

void frmNewAccounts::chkScreen_Click() {
    if (syncing_) {
        return;
    }
    Collect();
    model_.chkScreen_Click();
    Sync();
}

namespace {

// Writes a size box's rebuilt text back, the caret after the same characters it followed.
void WriteBack(QLineEdit* box, const std::u16string& rebuilt) {
    // Returning when the text is unchanged leaves the caret alone. Otherwise the caret goes to the
    // length of the text before the caret rebuilt by SizeBoxText, so characters removed or added
    // before it shift it to match.
    const QString text = QString::fromStdU16String(rebuilt);
    if (box->text() == text) {
        return;
    }
    const std::u16string before = box->text().left(box->cursorPosition()).toStdU16String();
    const auto caret = forms::frmNewAccountsModel::SizeBoxText(before).size();
    box->setText(text);
    box->setCursorPosition(static_cast<int>(caret));
}

}  // namespace

// syncing_ is set around the write-back, so the textChanged raised by setText returns at once
// instead of running the model again.
void frmNewAccounts::txtDesktopWidth_Change() {
    if (syncing_) {
        return;  // the window writing the rebuilt text back
    }
    model_.txtDesktopWidth.Text = ui_->txtDesktopWidth->text().toStdU16String();
    model_.txtDesktopWidth_Change();
    syncing_ = true;
    WriteBack(ui_->txtDesktopWidth, model_.txtDesktopWidth.Text);
    syncing_ = false;
}

void frmNewAccounts::txtDesktopHeight_Change() {
    if (syncing_) {
        return;
    }
    model_.txtDesktopHeight.Text = ui_->txtDesktopHeight->text().toStdU16String();
    model_.txtDesktopHeight_Change();
    syncing_ = true;
    WriteBack(ui_->txtDesktopHeight, model_.txtDesktopHeight.Text);
    syncing_ = false;
}

void frmNewAccounts::txtPassword_GotFocus() {
    Collect();
    model_.txtPassword_GotFocus();
    Sync();
}

// When the model refuses, the dialog stays open and Sync shows whatever the model changed.
void frmNewAccounts::cmdOK_Click() {
    Collect();
    if (model_.cmdOK_Click(prompt_, clock_)) {
        accept();
        return;
    }
    Sync();
}

// The controls are not collected, so the edits made in the dialog never reach the model.
void frmNewAccounts::cmdCancel_Click() {
    reject();
}

// ApplyFocus runs after Sync has cleared syncing_, so putting the focus on the password box there
// also runs txtPassword_GotFocus.
bool frmNewAccounts::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->txtPassword && event->type() == QEvent::FocusIn && !syncing_) {
        txtPassword_GotFocus();  // mouse, Tab or the access key alike
    } else if ((watched == ui_->txtDesktopWidth || watched == ui_->txtDesktopHeight) &&
               event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (TypesText(key)) {
            for (const QChar c : key->text()) {
                // A single rejected character drops the whole key. Non-typing keys and pastes are
                // not filtered here; they reach textChanged, where the model rebuilds the text.
                if (!forms::frmNewAccountsModel::SizeBoxKeyAccepted(c.unicode())) {
                    return true;  // dropped
                }
            }
        }
    } else if (watched == ui_->cmLinkType && model_.cmLinkType.Locked && ChangesList(event)) {
        return true;  // a locked list shows its entry but cannot be changed
    }
    // Every other event, including keys the filters above did not drop, goes on to the base class.
    return QDialog::eventFilter(watched, event);
}

}  // namespace quillona::ui

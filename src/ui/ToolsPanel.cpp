// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ToolsPanel.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include "platform/files.h"
#include "ui_ToolsPanel.h"

namespace quillona::ui {

// Builds the panel's widgets, wires each button to its handler and watches the five labels for
// clicks.
ToolsPanel::ToolsPanel(Prompt& prompt, std::u16string profileFolder, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::ToolsPanel>()),
      prompt_(prompt),
      profileFolder_(std::move(profileFolder)) {
    ui_->setupUi(this);
    // Clicks are handled in the context of this object, so a destroyed panel receives none.
    connect(ui_->cmdLowercase, &QPushButton::clicked, this, &ToolsPanel::cmdLowercase_Click);
    connect(ui_->cmdUppercase, &QPushButton::clicked, this, &ToolsPanel::cmdUppercase_Click);
    connect(ui_->cmdHardInfo, &QPushButton::clicked, this, &ToolsPanel::cmdHardInfo_Click);
    connect(ui_->cmdGetAddress, &QPushButton::clicked, this, &ToolsPanel::cmdGetAddress_Click);
    connect(ui_->cmdGetCookies, &QPushButton::clicked, this, &ToolsPanel::cmdGetCookies_Click);
    // A click on a label empties its own box.
    for (QWidget* label :
         {ui_->lblString, ui_->lblResult32, ui_->lblResult16, ui_->Label1, ui_->Label2}) {
        label->installEventFilter(this);
    }
}

ToolsPanel::~ToolsPanel() = default;

// Every handler calls this first, so the model acts on what is in the boxes now. Show then puts
// the model's results back.
void ToolsPanel::Take() {
    model_.txtString = ui_->txtString->text().toStdU16String();
    model_.txtResult32 = ui_->txtResult32->text().toStdU16String();
    model_.txtResult16 = ui_->txtResult16->text().toStdU16String();
    model_.txtDomainName = ui_->txtDomainName->text().toStdU16String();
    model_.txtResult = ui_->txtResult->text().toStdU16String();
}

void ToolsPanel::Show() {
    ui_->txtString->setText(QString::fromStdU16String(model_.txtString));
    ui_->txtResult32->setText(QString::fromStdU16String(model_.txtResult32));
    ui_->txtResult16->setText(QString::fromStdU16String(model_.txtResult16));
    ui_->txtDomainName->setText(QString::fromStdU16String(model_.txtDomainName));
    ui_->txtResult->setText(QString::fromStdU16String(model_.txtResult));
}

void ToolsPanel::cmdLowercase_Click() {
    Take();
    model_.cmdLowercase_Click();
    Show();
}

void ToolsPanel::cmdUppercase_Click() {
    Take();
    model_.cmdUppercase_Click();
    Show();
}

// A fresh clsHardDiskInfo is made for each click and lives only for that click.
void ToolsPanel::cmdHardInfo_Click() {
    Take();
    clsHardDiskInfo disk;
    model_.cmdHardInfo_Click(disk);
    Show();
}

void ToolsPanel::cmdGetAddress_Click() {
    Take();
    // The host for a plain address look-up gets no cookie places.
    const clsHostWsock host(prompt_, {});
    QApplication::setOverrideCursor(Qt::WaitCursor);  // the resolver may take a while
    const bool asked = model_.cmdGetAddress_Click(prompt_, host);
    QApplication::restoreOverrideCursor();
    // The boxes are rewritten only when the model's click returns true. On false they are left as
    // they are.
    if (asked) {
        Show();
    }
}

void ToolsPanel::cmdGetCookies_Click() {
    Take();
    const clsHostWsock host(prompt_,
                            platform::DefaultCookiePlaces(platform::ToNativePath(profileFolder_)));
    if (model_.cmdGetCookies_Click(prompt_, host)) {
        Show();
    }
}

// Only a left-button release counts as a label click. The event is still passed on to the base
// filter, so nothing is swallowed.
bool ToolsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Take();
        if (watched == ui_->lblString) {
            model_.lblString_Click();
        } else if (watched == ui_->lblResult32) {
            model_.lblResult32_Click();
        } else if (watched == ui_->lblResult16) {
            model_.lblResult16_Click();
        } else if (watched == ui_->Label1) {
            model_.Label1_Click();
        } else if (watched == ui_->Label2) {
            model_.Label2_Click();
        }
        Show();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmAbout.h"

#include <QEvent>
#include <QIcon>

#include "app/basMainService.h"
#include "forms/frmMainModel.h"
#include "ui/WindowServices.h"
#include "ui_frmAbout.h"

namespace quillona::ui {
namespace {

constexpr char kGreen[] = "rgb(0, 192, 0)";
constexpr char kDarkGreen[] = "rgb(0, 128, 0)";
constexpr char kBlue[] = "rgb(0, 0, 255)";
constexpr char kNavy[] = "rgb(0, 0, 128)";

}  // namespace

// Fills in the picture and the two link labels and paints them in their resting colours. It
// watches mouse moves on the dialog, its frame and both labels: hovering a label darkens it, and
// moving off it restores both colours.
frmAbout::frmAbout(bool windowTop, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmAbout>()) {
    ui_->setupUi(this);
    // The title bar's help button is removed.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The vector picture is drawn at a fixed 216 by 173 pixels.
    ui_->Image1->setPixmap(QIcon(QStringLiteral(":/about.svg")).pixmap(QSize(216, 173)));
    ui_->Label5->setText(QStringLiteral("支持:") + QString::fromStdU16String(kSupportForum));
    ui_->Label6->setText(QStringLiteral("主页:") + QString::fromStdU16String(forms::kHomePage));
    SetColours(kGreen, kBlue);
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(ui_->Frame1),
                       static_cast<QWidget*>(ui_->Label5), static_cast<QWidget*>(ui_->Label6)}) {
        // Mouse tracking makes move events arrive without a button held down.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    if (windowTop) {
        SetWindowTopMost(this, true);
    }
}

frmAbout::~frmAbout() = default;

// Sets both labels' text colours from the rgb strings above.
void frmAbout::SetColours(const char* label5, const char* label6) {
    ui_->Label5->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(label5)));
    ui_->Label6->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(label6)));
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (watched == ui_->Label6) {
            ui_->Label6->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kNavy)));
        } else if (watched == ui_->Label5) {
            ui_->Label5->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kDarkGreen)));
        } else {
            // A move over the dialog or Frame1 restores both labels' resting colours.
            SetColours(kGreen, kBlue);
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Releasing the button over a label opens that label's address with the shell.
        if (watched == ui_->Label5) {
            basMainService::OpenWithShell(kSupportForum);
        } else if (watched == ui_->Label6) {
            basMainService::OpenWithShell(forms::kHomePage);
        }
    }
    // Events are never swallowed here; the base filter decides what happens to them.
    return QDialog::eventFilter(watched, event);
}

}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowServices.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QStyle>
#include <QTranslator>

namespace quillona::ui {

bool InitControlClasses() {
    return true;
}

bool LoadToolkitTranslations() {
    // Holds the installed translator after the first success, so later calls return true without
    // loading again. A failed load leaves it null, and the next call tries again.
    static QTranslator* translator = nullptr;
    if (translator != nullptr) {
        return true;
    }
    // Parented to the application object, which deletes it at the end.
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral("qtbase_zh_CN"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    translator = loaded;
    return true;
}

void SetWindowTopMost(QWidget* window, bool topMost) {
    const bool visible = window->isVisible();
    // Only a window that was visible is shown again, so a hidden one stays hidden.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible) {
        window->show();  // a changed flag hides the window until it is shown again
    }
}

void FlattenListHeader(QTreeView* list) {
    QHeaderView* header = list->header();
    header->setSectionsClickable(!header->sectionsClickable());
    header->setHighlightSections(false);
}

// For example, true at 6 alone drops only the close button. True at 0 through 4 drops the whole
// system menu, whatever 5 and 6 hold.
void RemoveSystemMenuItems(QWidget* window, const std::array<bool, 7>& positions) {
    if (positions[6]) {
        window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    if (positions[0] && positions[1] && positions[2] && positions[3] && positions[4]) {
        window->setWindowFlag(Qt::WindowSystemMenuHint, false);
    }
}

void KeepRoomWhenHidden(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) {
        QSizePolicy policy = control->sizePolicy();
        // A hidden control keeps its place in the layout instead of letting its neighbours close
        // up.
        policy.setRetainSizeWhenHidden(true);
        control->setSizePolicy(policy);
    }
}

void LabelsFollowTheirBoxes(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (const QWidget* box = label->buddy()) {
            // Only labels that have a buddy are touched; all others keep their state.
            label->setEnabled(box->isEnabled());
        }
    }
}

int AtFontSize(const QWidget* widget, int pixelsAt9Points) {
    const qreal points = widget->font().pointSizeF();
    // Fonts up to 9 points keep the drawn width. Above that, the width grows in proportion: 100
    // pixels at 12 points gives round(100 * 12 / 9) = 133.
    return points <= 9 ? pixelsAt9Points : qRound(pixelsAt9Points * points / 9);
}

void FitToDigits(QLineEdit* box, int digits) {
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const QMargins margins = box->textMargins();
    // Qt's line edit keeps two pixels on each side of its text besides the frame.
    const int width = box->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) +
                      2 * frame + margins.left() + margins.right() + 2 * 2 + 2;
    // Equal minimum and maximum fix the box at that width, so the layout neither stretches nor
    // shrinks it.
    box->setMinimumWidth(width);
    box->setMaximumWidth(width);
}

}  // namespace quillona::ui

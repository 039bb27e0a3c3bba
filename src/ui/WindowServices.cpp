// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowServices.h"

#include <QHeaderView>

namespace quillona::ui {

bool InitControlClasses() {
    return true;
}

void SetWindowTopMost(QWidget* window, bool topMost) {
    const bool visible = window->isVisible();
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

void RemoveSystemMenuItems(QWidget* window, const std::array<bool, 7>& positions) {
    if (positions[6]) {
        window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    if (positions[0] && positions[1] && positions[2] && positions[3] && positions[4]) {
        window->setWindowFlag(Qt::WindowSystemMenuHint, false);
    }
}

}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/cSysTray.h"

namespace quillona::ui {

// Tray activations are turned into mouse signals. A one-second timer is set up here but only
// started when the icon goes into the tray.
cSysTray::cSysTray(QObject* parent) : QObject(parent) {
    connect(&tray_, &QSystemTrayIcon::activated, this, &cSysTray::Activated);
    watch_.setInterval(1000);
    connect(&watch_, &QTimer::timeout, this, &cSysTray::Recheck);
}

cSysTray::~cSysTray() {
    // The icon is taken out of the notification area when the control is destroyed.
    InTray(false);
}

bool cSysTray::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void cSysTray::InTray(bool value) {
    // Setting the same value again does nothing, so the timer is not restarted.
    if (value == inTray_) {
        return;
    }
    inTray_ = value;
    if (value) {
        // The icon and tip are set again before showing, so any changes made while out of the tray
        // take effect.
        tray_.setIcon(icon_);
        tray_.setToolTip(tip_);
        tray_.show();
        watch_.start();
    } else {
        watch_.stop();
        tray_.hide();
    }
}

void cSysTray::Recheck() {
    // A notification area that went away and came back (a restarted panel) gets the icon
    // again.
    if (inTray_ && Available() && !tray_.isVisible()) {
        tray_.show();
    } else if (inTray_ && !Available() && tray_.isVisible()) {
        tray_.hide();
    }
}

void cSysTray::TrayIcon(const QIcon& icon) {
    if (icon.isNull()) {
        return;
    }
    icon_ = icon;
    tray_.setIcon(icon_);
}

void cSysTray::TrayTip(const QString& tip) {
    tip_ = tip;
    tray_.setToolTip(tip_);
}

// A click gives button 1 down then up. A context request gives button 2 down then up. A double
// click gives button 1's double click. The id is always 0.
void cSysTray::Activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            emit MouseDown(1, 0);
            emit MouseUp(1, 0);
            break;
        case QSystemTrayIcon::Context:
            emit MouseDown(2, 0);
            emit MouseUp(2, 0);
            break;
        case QSystemTrayIcon::DoubleClick:
            emit MouseDblClick(1, 0);
            break;
        default:
            break;  // the middle button raises nothing
    }
}

void cSysTray::ShowMessage(const QString& title, const QString& text) {
    lastMessage_ = text;
    // The message is always shown with the critical icon.
    tray_.showMessage(title, text, QSystemTrayIcon::Critical);
}

}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// The tray icon control: one icon in the desktop's notification area, with the mouse on it
// reported as events (button 1 left, 2 right; the id is always 0).
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

namespace quillona::ui {

class cSysTray final : public QObject {
    Q_OBJECT

  public:
    explicit cSysTray(QObject* parent = nullptr);
    ~cSysTray() override;

    bool InTray() const { return inTray_; }
    // On: the icon is added (now, or as soon as a notification area is there); off: removed.
    void InTray(bool value);
    const QIcon& TrayIcon() const { return icon_; }
    // A picture that is no icon (a null one) is ignored; the previous icon stays.
    void TrayIcon(const QIcon& icon);
    const QString& TrayTip() const { return tip_; }
    void TrayTip(const QString& tip);

    // Whether the desktop has a notification area that can show the icon now.
    static bool Available();
    // Whether the icon is in the notification area now.
    bool Shown() const { return !icon_.isNull() && tray_.isVisible(); }
    // A message of the icon, shown by the notification area and gone by itself; the last one
    // stays readable here.
    void ShowMessage(const QString& title, const QString& text);
    const QString& LastMessage() const { return lastMessage_; }

  signals:
    void MouseMove(int id);
    void MouseDown(int button, int id);
    void MouseUp(int button, int id);
    void MouseDblClick(int button, int id);

  private:
    void Activated(QSystemTrayIcon::ActivationReason reason);
    void Recheck();

    QSystemTrayIcon tray_;
    QTimer watch_;  // while in the tray without a notification area: adds the icon when one comes
    QIcon icon_;
    QString tip_ = QStringLiteral("Quillona");
    bool inTray_ = false;
    QString lastMessage_;
};

}  // namespace quillona::ui

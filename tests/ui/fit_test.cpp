// SPDX-License-Identifier: GPL-3.0-or-later
// Every window fits its text, whatever the desktop's font: each window is opened in every state
// that shows different controls, with the two Chinese desktop fonts at four sizes, and every
// visible control's text is measured against the room the control gives it, and every control
// against the room its window gives it. The scale factor is the process's (QT_SCALE_FACTOR):
// CTest runs this program once for each.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <functional>
#include <memory>

#include "ui/window_states.h"

static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace quillona::ui {
namespace {

struct Misfit {
    QString control;
    QString text;
    QSize need;
    QSize room;
};

// The rectangle of the widget that its ancestors up to the window leave visible, in the
// widget's own coordinates.
QRect VisiblePart(const QWidget* widget, const QWidget* window) {
    QRect visible = widget->rect();
    QPoint offset;  // the widget's origin in the ancestor's coordinates
    for (const QWidget* w = widget; w != window; w = w->parentWidget()) {
        offset += w->pos();
        const QWidget* parent = w->parentWidget();
        visible &= parent->rect().translated(-offset);
    }
    return visible;
}

// The text a control shows and the room it gives that text; an empty text for controls that
// show none, or only what the user types (a text box's height still counts).
struct TextRoom {
    QString text;
    QRect room;
    bool heightOnly = false;
};

TextRoom RoomOf(QWidget* w) {
    QStyle* style = w->style();
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        return {check->text(), style->subElementRect(QStyle::SE_CheckBoxContents, &option, check)};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.features =
            button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
        QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The text keeps the style's margin from the button's bevel.
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2;
        return {button->text(), room.adjusted(margin, 0, -margin, 0)};
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->pixmap().isNull() || label->text().isEmpty()) {
            return {};
        }
        const int indent = label->indent() < 0 ? 0 : label->indent();
        TextRoom room{label->text(), label->contentsRect().adjusted(indent, 0, 0, 0)};
        room.heightOnly = label->wordWrap();
        return room;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The title's own rectangle is made to its text; what counts is the part the box shows.
        return {group->title(), label & group->rect().adjusted(0, 0, -1, 0)};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.currentText = combo->currentText();
        return {combo->currentText(), style->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, combo)};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        TextRoom room{QStringLiteral("Xg国"),
                      style->subElementRect(QStyle::SE_LineEditContents, &option, edit)};
        room.heightOnly = true;
        return room;
    }
    return {};
}

std::vector<Misfit> Misfits(QWidget* window) {
    std::vector<Misfit> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->width() <= 0) {
            continue;
        }
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
            continue;  // the parts Qt adds inside its own controls
        }
        // A control that its window or its frame cuts off.
        const QRect visible = VisiblePart(w, window);
        if (visible != w->rect()) {
            found.push_back(
                {name, QStringLiteral("(the control itself)"), w->size(), visible.size()});
            continue;
        }
        const TextRoom room = RoomOf(w);
        if (room.text.isEmpty()) {
            continue;
        }
        const QFontMetrics metrics(w->font());
        QSize need;
        if (room.heightOnly) {
            need = metrics
                       .boundingRect(QRect(0, 0, std::max(1, room.room.width()), 10000),
                                     Qt::TextWordWrap | Qt::TextShowMnemonic, room.text)
                       .size();
            need.setWidth(0);
        } else {
            need = metrics.size(Qt::TextShowMnemonic, room.text);
        }
        if (need.width() > room.room.width() || need.height() > room.room.height()) {
            found.push_back({name, room.text, need, room.room.size()});
        }
    }
    return found;
}

// One window in one state; the check runs while it is shown.
struct WindowState {
    const char* name;
    std::function<void(const testing::Check&)> open;
};

std::vector<WindowState> States() {
    using namespace testing;
    std::vector<WindowState> states;
    states.push_back({"main, list", [](const Check& check) { OpenMain(false, check); }});
    states.push_back({"main, tools", [](const Check& check) { OpenMain(true, check); }});
    static const char* const kTypes[] = {"editor, Remote Desktop", "editor, web", "editor, QQ",
                                         "editor, TM", "editor, QQGame"};
    for (int type = 0; type < 5; ++type) {
        states.push_back({kTypes[type], [type](const Check& check) { OpenEditor(type, check); }});
    }
    states.push_back(
        {"settings, shut", [](const Check& check) { OpenSettings(false, false, check); }});
    states.push_back({"settings, set password open",
                      [](const Check& check) { OpenSettings(false, true, check); }});
    states.push_back({"settings, with password, shut",
                      [](const Check& check) { OpenSettings(true, false, check); }});
    states.push_back({"settings, change password open",
                      [](const Check& check) { OpenSettings(true, true, check); }});
    states.push_back({"encryption, AES", [](const Check& check) { OpenEncryption(false, check); }});
    states.push_back({"encryption, RDP", [](const Check& check) { OpenEncryption(true, check); }});
    states.push_back({"gate", [](const Check& check) { OpenGate(check); }});
    states.push_back({"about", [](const Check& check) { OpenAbout(check); }});
    states.push_back({"find", [](const Check& check) { OpenFind(check); }});
    return states;
}

TEST(FitTest, EveryControlOfEveryWindowFitsItsTextAtEveryFontSize) {
    InitResources();
    const QStringList families = {QStringLiteral("WenQuanYi Micro Hei"),
                                  QStringLiteral("Noto Sans CJK SC")};
    for (const QString& family : families) {
        ASSERT_TRUE(QFontDatabase::families().contains(family))
            << family.toStdString() << " is not installed";
    }
    const QFont original = QApplication::font();
    int cases = 0;
    int failing = 0;
    int cutText = 0;  // cases where a text itself is cut, not only a control outside the room
    for (const QString& family : families) {
        for (const double points : {9.0, 10.5, 12.0, 14.0}) {
            QFont font(family);
            font.setPointSizeF(points);
            QApplication::setFont(font);
            for (const WindowState& state : States()) {
                ++cases;
                std::vector<Misfit> misfits;
                state.open([&](QWidget* window) {
                    window->show();
                    QCoreApplication::processEvents();
                    misfits = Misfits(window);
                });
                if (misfits.empty()) {
                    continue;
                }
                ++failing;
                cutText += std::any_of(misfits.begin(), misfits.end(), [](const Misfit& m) {
                    return !m.text.startsWith(QLatin1Char('('));
                });
                std::string list;
                for (const Misfit& m : misfits) {
                    list += "\n  " + m.control.toStdString() + " \"" + m.text.toStdString() +
                            "\" needs " + std::to_string(m.need.width()) + "x" +
                            std::to_string(m.need.height()) + ", has " +
                            std::to_string(m.room.width()) + "x" + std::to_string(m.room.height());
                }
                ADD_FAILURE() << state.name << ", " << family.toStdString() << " " << points
                              << " pt, scale " << qgetenv("QT_SCALE_FACTOR").toStdString() << ": "
                              << misfits.size() << " controls do not fit" << list;
            }
        }
    }
    QApplication::setFont(original);
    std::printf("%d of %d cases have controls that do not fit, %d of them a text\n", failing, cases,
                cutText);
}

}  // namespace
}  // namespace quillona::ui

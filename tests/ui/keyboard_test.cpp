// SPDX-License-Identifier: GPL-3.0-or-later
// Every window works from the keyboard: in each state that shows different controls, Tab walks
// the controls that are there and on in reading order, and each access key reaches exactly one
// control (and the letters no caption offers reach none). The expected orders and keys are
// read off the windows as they are drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <map>

#include "ui/window_states.h"

namespace quillona::ui {
namespace {

using namespace testing;

// Takes every shortcut event the application delivers, and keeps who it was for: the access
// keys are seen reaching their control without the control acting on them.
class ShortcutCatcher final : public QObject {
  public:
    // Installing on qApp means the filter sees events sent to every object in the application, so
    // a shortcut event is caught whichever control it is aimed at.
    ShortcutCatcher() { qApp->installEventFilter(this); }
    // Removing the filter when the catcher leaves scope limits what it records to the one key
    // press made while it lived; Check makes a fresh catcher for each letter.
    ~ShortcutCatcher() override { qApp->removeEventFilter(this); }
    // One entry per shortcut event: the receiver's object name, plus " (ambiguous)" when Qt found
    // the key bound more than once. Check compares it against a list of at most one name, so an
    // ambiguous or doubled key fails.
    std::vector<std::string> reached;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            const bool ambiguous = static_cast<QShortcutEvent*>(event)->isAmbiguous();
            reached.push_back(watched->objectName().toStdString() +
                              (ambiguous ? " (ambiguous)" : ""));
            // Consuming the event keeps the button from clicking and the label from moving focus
            // to its buddy, so the window stays in the same state for the next letter.
            return true;
        }
        return false;
    }
};

// One row of the table Cases builds: a window state, how to open it, and what Tab and Alt+letter
// must do there.
struct WindowCase {
    const char* state;
    // Opens the window in its state and runs the check while it is up.
    std::function<void(const std::function<void(QWidget*)>&)> open;
    std::vector<QString> tabOrder;       // from the first control round to it again
    std::map<char, QString> accessKeys;  // Alt+letter: the control it reaches
};

// Precondition: tabOrder is not empty, since front() names the control the walk starts from.
void Check(const WindowCase& c, QWidget* window) {
    window->show();
    window->activateWindow();
    // Focus and shortcuts only work in the active window, so the walk waits for activation; a
    // failed ASSERT returns from Check at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << c.state;
    auto* first = window->findChild<QWidget*>(c.tabOrder.front());
    ASSERT_NE(first, nullptr) << c.state;
    // Tab as the reason gives the first control the same focus a Tab press would.
    first->setFocus(Qt::TabFocusReason);
    std::vector<std::string> walked;
    // Focus is recorded before each of the tabOrder.size() presses, and once more after the loop.
    // Three names give four records, compared with the three names followed by the first again.
    for (std::size_t i = 0; i < c.tabOrder.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << c.state;
        walked.push_back(focus->objectName().toStdString());
        // Every control Tab stops on must be showing and usable, not just present.
        EXPECT_TRUE(focus->isVisible() && focus->isEnabled())
            << c.state << ": " << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    walked.push_back(QApplication::focusWidget()->objectName().toStdString());
    std::vector<std::string> expected;
    for (const QString& name : c.tabOrder) {
        expected.push_back(name.toStdString());
    }
    // The walk must wrap back to where it began, which proves the order is a closed cycle.
    expected.push_back(expected.front());  // and round again
    EXPECT_EQ(walked, expected) << c.state;

    // All 26 letters are pressed. A letter missing from accessKeys expects an empty list, so any
    // control it reaches fails the test.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        ShortcutCatcher catcher;
        // Qt::Key_A to Qt::Key_Z are consecutive, so adding the letter's offset from 'A' gives
        // that letter's key.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_A + letter - 'A'),
                        Qt::AltModifier);
        const auto it = c.accessKeys.find(letter);
        const std::vector<std::string> expectedReach =
            it == c.accessKeys.end() ? std::vector<std::string>{}
                                     : std::vector<std::string>{it->second.toStdString()};
        EXPECT_EQ(catcher.reached, expectedReach) << c.state << ": Alt+" << letter;
    }
}

// The opener from window_states sets the window up in its state and calls back with it, so Check
// runs while the window is up.
void OpenAndCheck(const WindowCase& c) {
    c.open([&](QWidget* window) { Check(c, window); });
}

std::vector<WindowCase> Cases() {
    // Converts the ASCII object names to QString.
    const auto q = [](const char* name) { return QString::fromLatin1(name); };
    std::vector<WindowCase> cases;
    // The main window with the account list showing. Every button but cmdOption has a letter; 'V'
    // reaches cmdDown.
    cases.push_back({"main window, list",
                     [](const auto& check) { OpenMain(false, check); },
                     {q("lvAccounts"), q("cmdNewAccounts"), q("cmdModify"), q("cmdRemove"),
                      q("cmdUp"), q("cmdDown"), q("cmdHelp"), q("cmdAbout"), q("cmdConnection"),
                      q("cmdCancel"), q("cmdAdvanced"), q("cmdOption")},
                     {{'N', q("cmdNewAccounts")},
                      {'M', q("cmdModify")},
                      {'R', q("cmdRemove")},
                      {'U', q("cmdUp")},
                      {'V', q("cmdDown")},
                      {'H', q("cmdHelp")},
                      {'A', q("cmdAbout")},
                      {'P', q("cmdConnection")},
                      {'C', q("cmdCancel")},
                      {'B', q("cmdAdvanced")},
                      {'O', q("cmdOption")}}});
    // With the tools panel showing, some access keys belong to labels (lblString, Label1, Label2).
    // A label's shortcut event goes to the label itself, which is why the label's name is expected
    // rather than the field it leads to.
    cases.push_back(
        {"main window, tools",
         [](const auto& check) { OpenMain(true, check); },
         {q("txtString"), q("txtResult32"), q("txtResult16"), q("cmdHardInfo"), q("cmdUppercase"),
          q("cmdLowercase"), q("txtDomainName"), q("cmdGetCookies"), q("txtResult"),
          q("cmdGetAddress"), q("cmdCancel"), q("cmdAdvanced"), q("cmdOption")},
         {{'S', q("lblString")},
          {'H', q("cmdHardInfo")},
          {'U', q("cmdUppercase")},
          {'L', q("cmdLowercase")},
          {'D', q("Label1")},
          {'R', q("Label2")},
          {'C', q("cmdCancel")},
          {'T', q("cmdAdvanced")},
          {'O', q("cmdOption")}}});
    // Type 0 shows the most fields. Its access keys are all labels except OK and Cancel.
    cases.push_back(
        {"editor, Remote Desktop",
         [](const auto& check) { OpenEditor(0, check); },
         {q("cmLinkType"), q("txtTitle"), q("txtAddress"), q("txtUsername"), q("txtPassword"),
          q("txtDomain"), q("cbAuthentication"), q("txtDesktopWidth"), q("txtDesktopHeight"),
          q("chkScreen"), q("chkIcons"), q("cmdOK"), q("cmdCancel")},
         {{'T', q("Label9")},
          {'N', q("Label1")},
          {'C', q("Label2")},
          {'U', q("Label3")},
          {'P', q("Label4")},
          {'D', q("Label5")},
          {'A', q("Label6")},
          {'R', q("Label7")},
          {'M', q("Label10")},
          {'O', q("cmdOK")},
          {'E', q("cmdCancel")}}});
    // Type 1 drops the login fields, so fewer controls and letters are expected; here 'U' is
    // Label2's.
    cases.push_back({"editor, web",
                     [](const auto& check) { OpenEditor(1, check); },
                     {q("cmLinkType"), q("txtTitle"), q("txtAddress"), q("chkIcons"), q("cmdOK"),
                      q("cmdCancel")},
                     {{'T', q("Label9")},
                      {'N', q("Label1")},
                      {'U', q("Label2")},
                      {'M', q("Label10")},
                      {'O', q("cmdOK")},
                      {'E', q("cmdCancel")}}});
    // Type 2 keeps the password field and its label, and gives Label2 'Q'.
    cases.push_back({"editor, QQ",
                     [](const auto& check) { OpenEditor(2, check); },
                     {q("cmLinkType"), q("txtTitle"), q("txtAddress"), q("txtPassword"),
                      q("chkIcons"), q("cmdOK"), q("cmdCancel")},
                     {{'T', q("Label9")},
                      {'N', q("Label1")},
                      {'Q', q("Label2")},
                      {'P', q("Label4")},
                      {'M', q("Label10")},
                      {'O', q("cmdOK")},
                      {'E', q("cmdCancel")}}});
    // The options panel's controls, which every settings state tabs through first.
    const std::vector<QString> options = {q("chkWindowTop"),     q("chkMinSysTray"),
                                          q("chkSaveRdpFile"),   q("chkDblClkRun"),
                                          q("chkCloseAfterRun"), q("lvParameter")};
    // Settings order: the options, then cmdSetPassword, the panel's fields, OK and Cancel. With no
    // fields that is 6 + 1 + 2 = 9 names, with two fields 11, with three 12.
    const auto settingsOrder = [&](std::vector<QString> panel) {
        std::vector<QString> order = options;
        order.push_back(q("cmdSetPassword"));
        order.insert(order.end(), panel.begin(), panel.end());
        order.push_back(q("cmdOK"));
        order.push_back(q("cmdCancel"));
        return order;
    };
    // Closed, with no password: only the set-password button, OK and Cancel have letters, and the
    // set-password button's letter is 'S'.
    cases.push_back({"settings, shut",
                     [](const auto& check) { OpenSettings(false, false, check); },
                     settingsOrder({}),
                     {{'S', q("cmdSetPassword")}, {'P', q("cmdOK")}, {'F', q("cmdCancel")}}});
    // Opening the panel changes cmdSetPassword's letter to 'D' and adds the two password labels.
    cases.push_back({"settings, new password",
                     [](const auto& check) { OpenSettings(false, true, check); },
                     settingsOrder({q("txtNewPassword"), q("txtConfirm")}),
                     {{'D', q("cmdSetPassword")},
                      {'N', q("lblNewPassword")},
                      {'E', q("lblConfirm")},
                      {'P', q("cmdOK")},
                      {'F', q("cmdCancel")}}});
    // Closed but with a password saved, the same button answers to 'M'.
    cases.push_back({"settings, with a password, shut",
                     [](const auto& check) { OpenSettings(true, false, check); },
                     settingsOrder({}),
                     {{'M', q("cmdSetPassword")}, {'P', q("cmdOK")}, {'F', q("cmdCancel")}}});
    // Changing a password adds an old-password field ahead of the other two, with its label on
    // 'O'.
    cases.push_back({"settings, changing the password",
                     [](const auto& check) { OpenSettings(true, true, check); },
                     settingsOrder({q("txtOldPassword"), q("txtNewPassword"), q("txtConfirm")}),
                     {{'D', q("cmdSetPassword")},
                      {'O', q("lblOldPassword")},
                      {'N', q("lblNewPassword")},
                      {'E', q("lblConfirm")},
                      {'P', q("cmdOK")},
                      {'F', q("cmdCancel")}}});
    // The AES state of the encryption window. Its password field is reached through lblPassword on
    // 'K'.
    cases.push_back(
        {"encryption window",
         [](const auto& check) { OpenEncryption(false, check); },
         {q("txtContents"), q("cmdAsciiConv"), q("cmdPlaster"), q("cmdCopyAll"), q("cmdClearText"),
          q("cmdStrlen"), q("txtPassword"), q("chkCrypt32"), q("chkFiles"), q("chkBig5Code"),
          q("txtInFiles"), q("cmdOptFiles"), q("txtOutFiles"), q("cmdBrowse"), q("cmdEncrypt"),
          q("cmdDecrypt"), q("cmdBig2GB"), q("cmdGB2Big"), q("cmdExit")},
         {{'P', q("cmdPlaster")},
          {'C', q("cmdCopyAll")},
          {'D', q("cmdClearText")},
          {'L', q("cmdStrlen")},
          {'K', q("lblPassword")},
          {'O', q("cmdOptFiles")},
          {'B', q("cmdBrowse")},
          {'E', q("cmdEncrypt")},
          {'F', q("cmdDecrypt")},
          {'H', q("cmdBig2GB")},
          {'G', q("cmdGB2Big")},
          {'I', q("cmdExit")}}});
    // The gate has no access keys, so all 26 letters must reach nothing.
    cases.push_back({"gate",
                     [](const auto& check) { OpenGate(check); },
                     {q("txtPassword"), q("cmdOK"), q("cmdExit")},
                     {}});
    cases.push_back({"about box",
                     [](const auto& check) { OpenAbout(check); },
                     {q("cmdClose")},
                     {{'C', q("cmdClose")}}});
    // The find box: Label1 takes 'N', and Cancel has no letter.
    cases.push_back({"find box, with a text",
                     [](const auto& check) { OpenFind(check); },
                     {q("txtFind"), q("cmdFindNext"), q("cmdFindPrevious"), q("cmdCancel")},
                     {{'N', q("Label1")}, {'F', q("cmdFindNext")}, {'B', q("cmdFindPrevious")}}});
    return cases;
}

TEST(KeyboardTest, TabWalksReadingOrderAndEveryAccessKeyReachesOneControl) {
    for (const WindowCase& c : Cases()) {
        // Labels any failure inside with the state. The cases run one after another, each opening
        // its own window.
        SCOPED_TRACE(c.state);
        OpenAndCheck(c);
    }
}

}  // namespace
}  // namespace quillona::ui

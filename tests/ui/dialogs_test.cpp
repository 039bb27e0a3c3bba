// SPDX-License-Identifier: GPL-3.0-or-later
// The account editor, the advanced settings and the file dialog on Qt's offscreen platform: the
// editor's controls to and from its model, the password box reached by mouse, Tab and access
// key, the size boxes, an account made through the main window and read back from
// Accounts.dat, the password panel, the program paths, Cancel, and the real file dialog in both
// modes. The editor's rules themselves are its model's tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "crypto/clsAES.h"
#include "forms/frmAdvancedModel.h"
#include "support/host.h"
#include "support/temp_dir.h"
#include "support/text.h"
#include "ui/Program.h"
#include "ui/QtFileDialog.h"
#include "ui/frmAdvanced.h"
#include "ui/frmEncryption.h"
#include "ui/frmNewAccounts.h"
#include "ui/ui_support.h"
#include "ui_frmAdvanced.h"
#include "ui_frmEncryption.h"
#include "ui_frmMain.h"
#include "ui_frmNewAccounts.h"

// The windows' pictures live in the static library; a test that opens a dialog without the
// program registers them itself.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace quillona::ui {
namespace {

namespace fs = std::filesystem;
using testing::AnsweringPrompt;
using testing::ProgramFolder;

// MD5 digests worked out with md5sum.
constexpr char16_t kSecretDigest[] = u"1e6947ac7fb3a9529a9726eb692c8cc5";  // "Secret"

// Runs `act` on the modal dialog of type D as soon as it is up, and closes the dialog
// afterwards if `act` left it open (a failed check must not leave the test waiting on it).
template <typename D>
void WhenOpen(std::function<void(D*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    timer->start();
}

// Replaces a box's text as a person does: select all, then type; Chinese arrives through the
// input method.
void Retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    bool ascii = true;
    for (const QChar c : text) {
        ascii = ascii && c.unicode() < 0x80;
    }
    if (ascii) {
        QTest::keyClicks(box, text);
        if (text.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Delete);
        }
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(box, &commit);
    }
}

// A click on a check box's indicator.
void Tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Picks the list's entry with the keyboard, from the first one.
void Choose(QComboBox* list, int index) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) {
        QTest::keyClick(list, Qt::Key_Down);
    }
}

QIcon OwnerIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::darkCyan);
    return QIcon(picture);
}

// The account password as the store deciphers it: zero characters fill the cipher's last
// 32-character block.
std::u16string Padded(std::u16string text) {
    text.resize((text.size() + 31) / 32 * 32, u'\0');
    return text;
}

// Closing the program's main window outside an event loop (as the program tests do) leaves the
// application asked to quit, and Qt then ends every later loop at once, a modal dialog's too.
// Running the application's loop once clears that.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }
};
class EditorTest : public DialogTest {};
class AdvancedTest : public DialogTest {};
class FileDialogTest : public DialogTest {};
class EncryptionTest : public DialogTest {};

// A store in a folder of the test's own, and an owner window with an icon of its own.
struct Bench {
    Bench() {
        InitResources();
        owner.setWindowIcon(OwnerIcon());
    }
    testing::TempDir dir;
    clsAccounts store{platform::FromNativePath(dir.path())};
    AnsweringPrompt prompt;
    testing::FixedClock clock;
    QWidget owner;
};

// --- The account editor ---------------------------------------------------------------------

// The editor shows what its model holds, control by control. What the model holds for each
// type is the model's own test; here only the copying in both directions is checked.
void ExpectShowsTheModel(frmNewAccounts& editor) {
    const forms::frmNewAccountsModel& m = editor.model();
    Ui::frmNewAccounts* ui = editor.ui();
    EXPECT_EQ(editor.windowTitle().toStdU16String(), m.Caption);
    const std::pair<QLineEdit*, const forms::TextBoxState*> boxes[] = {
        {ui->txtTitle, &m.txtTitle},
        {ui->txtAddress, &m.txtAddress},
        {ui->txtUsername, &m.txtUsername},
        {ui->txtPassword, &m.txtPassword},
        {ui->txtDomain, &m.txtDomain},
        {ui->txtDesktopWidth, &m.txtDesktopWidth},
        {ui->txtDesktopHeight, &m.txtDesktopHeight},
    };
    for (const auto& [box, state] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->text().toStdU16String(), state->Text);
        EXPECT_EQ(box->isEnabled(), state->Enabled);
        EXPECT_EQ(box->isHidden(), !state->Visible);
    }
    const std::pair<QCheckBox*, const forms::CheckBoxState*> checks[] = {
        {ui->chkScreen, &m.chkScreen},
        {ui->chkIcons, &m.chkIcons},
    };
    for (const auto& [box, state] : checks) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->isChecked(), state->Value);
        EXPECT_EQ(box->isEnabled(), state->Enabled);
        EXPECT_EQ(box->isHidden(), !state->Visible);
        if (!state->Caption.empty()) {  // else the form's own caption stays
            EXPECT_EQ(box->text().toStdU16String(), state->Caption);
        }
    }
    EXPECT_EQ(ui->cmLinkType->currentIndex(), m.cmLinkType.ListIndex);
    EXPECT_EQ(ui->cmLinkType->isEnabled(), m.cmLinkType.Enabled);
    EXPECT_EQ(ui->cbAuthentication->currentIndex(), m.cbAuthentication.ListIndex);
    EXPECT_EQ(ui->cbAuthentication->isEnabled(), m.cbAuthentication.Enabled);
    if (!m.Label2.Caption.empty()) {
        EXPECT_EQ(ui->Label2->text().toStdU16String(), m.Label2.Caption);
    }
    EXPECT_EQ(ui->Label2->isEnabled(), m.Label2.Enabled);
    EXPECT_EQ(ui->Label2->isHidden(), !m.Label2.Visible);
}

// A choice in the lists or a tick reaches the model, and what the model then holds comes back
// to every control; Cancel closes the editor and stores nothing.
TEST_F(EditorTest, TheControlsReachTheModelAndShowWhatItHolds) {
    Bench b;
    frmNewAccounts editor(b.store, b.prompt, b.clock, &b.owner);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    Ui::frmNewAccounts* ui = editor.ui();
    EXPECT_EQ(editor.windowIcon().cacheKey(), b.owner.windowIcon().cacheKey());
    ASSERT_EQ(ui->cmLinkType->count(), static_cast<int>(forms::kLinkTypes.size()));
    for (int i = 0; i < ui->cmLinkType->count(); ++i) {
        EXPECT_EQ(ui->cmLinkType->itemText(i).toStdU16String(),
                  forms::kLinkTypes[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(ui->cbAuthentication->count(), static_cast<int>(forms::kAuthentications.size()));
    EXPECT_EQ(editor.focusWidget(), ui->txtTitle);
    EXPECT_EQ(ui->txtPassword->echoMode(), QLineEdit::Password);
    ExpectShowsTheModel(editor);

    // Each type in turn, from the last back to Remote Desktop. The address's label differs
    // between types, so the model's handler is seen to have run, not only its list copied.
    QSet<QString> labels;
    for (int type = ui->cmLinkType->count() - 1; type >= 0; --type) {
        SCOPED_TRACE(type);
        Choose(ui->cmLinkType, type);
        EXPECT_EQ(editor.model().cmLinkType.ListIndex, type);
        ExpectShowsTheModel(editor);
        labels.insert(ui->Label2->text());
    }
    EXPECT_GT(labels.size(), 1);
    Choose(ui->cbAuthentication, 2);
    Tick(ui->chkScreen);
    EXPECT_TRUE(editor.model().chkScreen.Value);
    EXPECT_EQ(editor.model().cbAuthentication.ListIndex, 2) << "what was chosen came along";
    ExpectShowsTheModel(editor);
    EXPECT_FALSE(ui->txtDesktopWidth->isEnabled()) << "full screen reached the size boxes";
    Tick(ui->chkScreen);
    EXPECT_FALSE(editor.model().chkScreen.Value);
    ExpectShowsTheModel(editor);

    QTest::mouseClick(ui->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(b.store.TotalAccounts(), 0);
    EXPECT_TRUE(b.prompt.asked.empty());
}

TEST_F(EditorTest, TheFirstFocusOnThePasswordBoxInModifyModeStartsANewPassword) {
    enum class Way { kNone, kTab, kAccessKey, kMouse };
    struct Case {
        Way way;
        const char16_t* stored;  // the account's password after OK
    };
    const Case cases[] = {
        {Way::kNone, u"old"},  // not reached: the account keeps its own password
        {Way::kTab, u"new"},
        {Way::kAccessKey, u"new"},
        {Way::kMouse, u"new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        Bench b;
        clsAES aes;
        b.store.Add(1, u"服务器", u"10.0.0.9", u"admin",
                    aes.EncryptString(u"old", kAccountPasswordKey), 800, 600, 1, u"CORP", 1,
                    u"2001/1/1/1:1", false, 0, 0);
        frmNewAccounts editor(b.store, b.prompt, b.clock, &b.owner);
        editor.FillFromAccount(1);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        Ui::frmNewAccounts* ui = editor.ui();
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("账号属性"));
        EXPECT_EQ(ui->txtPassword->text(), QStringLiteral("********"));
        EXPECT_EQ(editor.focusWidget(), ui->txtTitle);
        EXPECT_EQ(ui->txtTitle->selectedText(), QStringLiteral("服务器"));
        EXPECT_EQ(ui->txtDomain->text(), QStringLiteral("CORP"));
        EXPECT_EQ(ui->txtDesktopWidth->text(), QStringLiteral("800"));

        switch (c.way) {
            case Way::kNone:
                break;
            case Way::kTab:
                for (int i = 0; i < 3; ++i) {  // name, address, user name, password
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                }
                break;
            case Way::kAccessKey:
                QTest::keyClick(&editor, Qt::Key_P, Qt::AltModifier);
                break;
            case Way::kMouse:
                QTest::mouseClick(ui->txtPassword, Qt::LeftButton);
                break;
        }
        if (c.way != Way::kNone) {
            ASSERT_EQ(QApplication::focusWidget(), ui->txtPassword);
            EXPECT_TRUE(ui->txtPassword->text().isEmpty());
            QTest::keyClicks(ui->txtPassword, QStringLiteral("new"));
        }
        // The type of an existing account stays as it is, by keyboard or wheel.
        Choose(ui->cmLinkType, 2);
        EXPECT_EQ(ui->cmLinkType->currentIndex(), 0);

        QTest::mouseClick(ui->cmdOK, Qt::LeftButton);
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_TRUE(b.prompt.asked.empty());
        EXPECT_EQ(b.store.GetPasswordByPosition(1), Padded(c.stored));
        EXPECT_EQ(b.store.GetDomainByPosition(1), u"CORP");
        EXPECT_EQ(b.store.GetLastLoginDateByPosition(1), testing::kFixedStamp);
    }
}

TEST_F(EditorTest, SizeBoxesTakeDigitsOnly) {
    Bench b;
    frmNewAccounts editor(b.store, b.prompt, b.clock, &b.owner);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QLineEdit* width = editor.ui()->txtDesktopWidth;
    QLineEdit* height = editor.ui()->txtDesktopHeight;

    Retype(width, QStringLiteral("1a2"));
    EXPECT_EQ(width->text(), QStringLiteral("12"));
    // A dropped key never reaches the box: it does not replace the selected text either.
    QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(width, QStringLiteral("x"));
    EXPECT_EQ(width->text(), QStringLiteral("12"));
    QTest::keyClick(width, Qt::Key_End);
    QTest::keyClick(width, Qt::Key_Backspace);
    QTest::keyClick(width, Qt::Key_Home);
    QTest::keyClick(width, Qt::Key_Right);
    QTest::keyClicks(width, QStringLiteral("9x"));
    EXPECT_EQ(width->text(), QStringLiteral("19")) << "editing keys go through";

    // Pasted text keeps its digits; the caret follows them.
    QApplication::clipboard()->setText(QStringLiteral("12a.3"));
    height->setFocus();
    QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(height, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(height->text(), QStringLiteral("123"));
    QTest::keyClick(height, Qt::Key_Home);
    QTest::keyClick(height, Qt::Key_Right);
    height->paste();
    EXPECT_EQ(height->text(), QStringLiteral("112323"));
    EXPECT_EQ(height->cursorPosition(), 4);

    // Emptied by hand, the box is refused at OK with the message of a bad size.
    Retype(height, QString());
    QTest::mouseClick(editor.ui()->cmdOK, Qt::LeftButton);
    ASSERT_EQ(b.prompt.asked.size(), 1u);
    EXPECT_EQ(b.prompt.asked[0].text, u"请认真填写相关设置！");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(b.store.TotalAccounts(), 0);
}

// An account made with the main window's "新建(&N)", every control typed and clicked in, then
// saved by closing the program and read back from Accounts.dat: each control's value reaches
// the store. (What OK stores for each type is the model's test.)
TEST_F(EditorTest, AnAccountMadeThroughTheMainWindowReachesAccountsDat) {
    ProgramFolder f;
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();

    bool opened = false;
    WhenOpen<frmNewAccounts>([&](frmNewAccounts* editor) {
        opened = true;
        Ui::frmNewAccounts* ui = editor->ui();
        EXPECT_EQ(editor->parentWidget(), main);
        EXPECT_EQ(editor->windowIcon().cacheKey(), main->windowIcon().cacheKey());
        Retype(ui->txtTitle, QStringLiteral("办公室"));
        Retype(ui->txtAddress, QStringLiteral("10.1.2.3"));
        Retype(ui->txtUsername, QStringLiteral("admin"));
        QTest::mouseClick(ui->txtPassword, Qt::LeftButton);
        QTest::keyClicks(ui->txtPassword, QStringLiteral("p@ss"));
        Retype(ui->txtDomain, QStringLiteral("CORP"));
        Choose(ui->cbAuthentication, 2);
        Retype(ui->txtDesktopWidth, QStringLiteral("1280"));
        Retype(ui->txtDesktopHeight, QStringLiteral("1024"));
        Tick(ui->chkIcons);
        QTest::mouseClick(ui->cmdOK, Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible()) << "OK closes the editor";
    });
    QTest::mouseClick(main->ui()->cmdNewAccounts, Qt::LeftButton);
    ASSERT_TRUE(opened);
    EXPECT_EQ(main->listModel().rowCount(), 1);
    EXPECT_EQ(main->model().SelectedRow, 1) << "the new row is selected";
    EXPECT_TRUE(prompt.asked.empty()) << testing::Utf8(prompt.asked.front().text);
    EXPECT_TRUE(main->close());

    clsAccounts back(platform::FromNativePath(f.profiles));
    ASSERT_TRUE(back.ReadAccounts(u"", u"").ok);
    ASSERT_EQ(back.TotalAccounts(), 1);
    EXPECT_EQ(back.GetTitleByPosition(1), u"办公室");
    EXPECT_EQ(back.GetAddressByPosition(1), u"10.1.2.3");
    EXPECT_EQ(back.GetUsernameByPosition(1), u"admin");
    EXPECT_EQ(back.GetPasswordByPosition(1), Padded(u"p@ss"));
    EXPECT_EQ(back.GetDomainByPosition(1), u"CORP");
    EXPECT_EQ(back.GetAuthenticationByPosition(1), 2);
    EXPECT_EQ(back.GetWidthByPosition(1), 1280);
    EXPECT_EQ(back.GetHeightByPosition(1), 1024);
    EXPECT_EQ(back.GetScreenByPosition(1), 1);
    EXPECT_EQ(back.GetTypesByPosition(1), 0);
    EXPECT_EQ(back.GetIconsByPosition(1), 1);
    EXPECT_TRUE(testing::HasShape(testing::Utf8(back.GetLastLoginDateByPosition(1)), "#/#/#/#:#"));
}

// "修改(&M)" opens the selected account; a new name rebuilds the list with the row selected.
TEST_F(EditorTest, ModifyFromTheMainWindowRenamesTheSelectedAccount) {
    ProgramFolder f;
    f.Save({{u"一号", u"10.0.0.1"}, {u"二号", u"10.0.0.2"}});
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    QTreeView* list = main->ui()->lvAccounts;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 1)).center());
    ASSERT_EQ(main->model().SelectedRow, 2);

    bool opened = false;
    WhenOpen<frmNewAccounts>([&](frmNewAccounts* editor) {
        opened = true;
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("账号属性"));
        EXPECT_EQ(editor->ui()->txtAddress->text(), QStringLiteral("10.0.0.2"));
        // It opens on the name, selected, so that typing replaces it.
        EXPECT_EQ(editor->focusWidget(), editor->ui()->txtTitle);
        EXPECT_EQ(editor->ui()->txtTitle->selectedText(), QStringLiteral("二号"));
        Retype(editor->ui()->txtTitle, QStringLiteral("贰号"));
        QTest::mouseClick(editor->ui()->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(main->ui()->cmdModify, Qt::LeftButton);
    ASSERT_TRUE(opened);
    EXPECT_EQ(list->model()->data(list->model()->index(1, 0)).toString(), QStringLiteral("贰号"));
    EXPECT_EQ(main->model().SelectedRow, 2);
    EXPECT_EQ(main->openDialog(), nullptr) << "gone once closed";
}

// --- The advanced settings ------------------------------------------------------------------

// Answers the picker's question as told, and records it.
class AnsweringPicker final : public forms::FilePicker {
  public:
    std::u16string BrowseForFile(bool openMode, const std::u16string& title,
                                 const std::u16string& filter,
                                 const std::u16string& initialPath) override {
        asked.push_back({openMode, title, filter, initialPath});
        return answer;
    }
    struct Question {
        bool openMode;
        std::u16string title, filter, initialPath;
    };
    std::vector<Question> asked;
    std::u16string answer;
};

void ClickRow(QTreeWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(row - 1)).center());
}

TEST_F(AdvancedTest, BothDialogsStayOnTopExactlyWhenTheSettingSaysSo) {
    for (const bool top : {false, true}) {
        SCOPED_TRACE(top);
        Bench b;
        b.store.Settings().IsWindowTop = top;
        frmNewAccounts editor(b.store, b.prompt, b.clock, &b.owner);
        EXPECT_EQ(editor.windowFlags().testFlag(Qt::WindowStaysOnTopHint), top);
        AnsweringPicker picker;
        frmAdvanced advanced(b.store, b.prompt, picker, &b.owner);
        EXPECT_EQ(advanced.windowFlags().testFlag(Qt::WindowStaysOnTopHint), top);
    }
}

TEST_F(AdvancedTest, TheSetPanelStoresTheDigestOfTheNewPassword) {
    Bench b;
    AnsweringPicker picker;
    frmAdvanced advanced(b.store, b.prompt, picker, &b.owner);
    advanced.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&advanced));
    Ui::frmAdvanced* ui = advanced.ui();
    EXPECT_EQ(advanced.windowTitle(), QStringLiteral("高级设置"));
    EXPECT_EQ(advanced.windowIcon().cacheKey(), b.owner.windowIcon().cacheKey());
    EXPECT_EQ(ui->cmdSetPassword->text(), QStringLiteral("设置管理密码(&S)"));
    EXPECT_TRUE(ui->lblTips->isVisible());
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->txtOldPassword, ui->txtNewPassword, ui->txtConfirm,
                                         ui->lblOldPassword, ui->lblNewPassword, ui->lblConfirm}) {
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }

    QTest::mouseClick(ui->cmdSetPassword, Qt::LeftButton);
    EXPECT_EQ(ui->cmdSetPassword->text(), QStringLiteral("取消管理密码(&D)"));
    EXPECT_TRUE(ui->txtNewPassword->isVisible());
    EXPECT_TRUE(ui->txtOldPassword->isVisible());
    EXPECT_FALSE(ui->txtOldPassword->isEnabled());
    EXPECT_FALSE(ui->lblOldPassword->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), ui->txtNewPassword);
    for (QLineEdit* box : {ui->txtOldPassword, ui->txtNewPassword, ui->txtConfirm}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    }

    // Two different texts: the message, then the new password selected for typing again.
    QTest::keyClicks(ui->txtNewPassword, QStringLiteral("Secret"));
    QTest::mouseClick(ui->txtConfirm, Qt::LeftButton);
    QTest::keyClicks(ui->txtConfirm, QStringLiteral("secret"));
    Tick(ui->chkWindowTop);
    QTest::mouseClick(ui->cmdOK, Qt::LeftButton);
    ASSERT_EQ(b.prompt.asked.size(), 1u);
    EXPECT_EQ(b.prompt.asked[0].text, u"两次输入的新密码不一致,请重新输入!");
    EXPECT_TRUE(advanced.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ui->txtNewPassword);
    EXPECT_EQ(ui->txtNewPassword->selectedText(), QStringLiteral("Secret"));
    EXPECT_TRUE(ui->chkWindowTop->isChecked()) << "the tick survives the refusal";

    Retype(ui->txtConfirm, QStringLiteral("Secret"));
    QTest::mouseClick(ui->cmdOK, Qt::LeftButton);
    EXPECT_EQ(advanced.result(), QDialog::Accepted);
    EXPECT_EQ(b.store.Settings().LoginPwd, kSecretDigest);
    EXPECT_TRUE(b.store.Settings().IsWindowTop);
}

TEST_F(AdvancedTest, BrowseAndClearActOnThePressedRow) {
    Bench b;
    b.store.QQPath(u"/opt/qq/QQ.exe");
    b.store.TMPath(u"/opt/tm/TM.exe");
    AnsweringPicker picker;
    picker.answer = u"/opt/tm/TM2.EXE";
    frmAdvanced advanced(b.store, b.prompt, picker, &b.owner);
    advanced.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&advanced));
    Ui::frmAdvanced* ui = advanced.ui();
    QTreeWidget* list = ui->lvParameter;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("启动程序类型"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("启动程序路径"));
    const QString names[] = {QStringLiteral("QQ"), QStringLiteral("TM"), QStringLiteral("QQ游戏")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->topLevelItem(i)->text(0), names[i]);
        EXPECT_FALSE(list->topLevelItem(i)->icon(0).isNull());
    }
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("/opt/qq/QQ.exe"));
    EXPECT_FALSE(ui->cmdBrowse->isEnabled());
    EXPECT_FALSE(ui->cmdClear->isEnabled());

    ClickRow(list, 2);
    EXPECT_TRUE(ui->cmdBrowse->isEnabled());
    EXPECT_TRUE(ui->cmdClear->isEnabled());
    QTest::mouseClick(ui->cmdBrowse, Qt::LeftButton);
    ASSERT_EQ(picker.asked.size(), 1u);
    EXPECT_TRUE(picker.asked[0].openMode);
    EXPECT_EQ(picker.asked[0].title, u"打开文件");
    EXPECT_EQ(picker.asked[0].filter, u"可执行文件(*.exe)|*.exe|所有文件(*.*)|*.*");
    EXPECT_EQ(picker.asked[0].initialPath, u"/opt/tm/TM.exe");
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("/opt/tm/TM2.EXE"));

    // A shortcut is refused with its message; the row keeps its path.
    picker.answer = u"/home/me/QQ.lnk";
    QTest::mouseClick(ui->cmdBrowse, Qt::LeftButton);
    ASSERT_EQ(b.prompt.asked.size(), 1u);
    EXPECT_EQ(b.prompt.asked[0].text, u"请选择应用程序文件!");
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("/opt/tm/TM2.EXE"));

    ClickRow(list, 1);
    QTest::mouseClick(ui->cmdClear, Qt::LeftButton);
    EXPECT_TRUE(list->topLevelItem(0)->text(1).isEmpty());

    // A press below the rows takes the selection and the buttons away.
    const QPoint below(5, list->visualItemRect(list->topLevelItem(2)).bottom() + 3);
    ASSERT_LT(below.y(), list->viewport()->height());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(ui->cmdBrowse->isEnabled());
    EXPECT_FALSE(ui->cmdClear->isEnabled());

    QTest::mouseClick(ui->cmdOK, Qt::LeftButton);
    EXPECT_EQ(advanced.result(), QDialog::Accepted);
    EXPECT_EQ(b.store.QQPath(), u"");
    EXPECT_EQ(b.store.TMPath(), u"/opt/tm/TM2.EXE");
}

TEST_F(AdvancedTest, CancelStoresNothing) {
    Bench b;
    b.store.Settings().LoginPwd = kSecretDigest;
    b.store.QQPath(u"/opt/qq/QQ.exe");
    const Settings before = b.store.Settings();
    AnsweringPicker picker;
    picker.answer = u"/opt/other/QQ.exe";
    frmAdvanced advanced(b.store, b.prompt, picker, &b.owner);
    advanced.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&advanced));
    Ui::frmAdvanced* ui = advanced.ui();
    EXPECT_EQ(ui->cmdSetPassword->text(), QStringLiteral("更改管理密码(&M)"));
    for (QCheckBox* box : {ui->chkWindowTop, ui->chkMinSysTray, ui->chkSaveRdpFile,
                           ui->chkDblClkRun, ui->chkCloseAfterRun}) {
        Tick(box);
    }
    ClickRow(ui->lvParameter, 1);
    QTest::mouseClick(ui->cmdBrowse, Qt::LeftButton);
    QTest::mouseClick(ui->cmdSetPassword, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), ui->txtOldPassword);
    EXPECT_TRUE(ui->txtOldPassword->isEnabled());
    QTest::keyClicks(ui->txtOldPassword, QStringLiteral("Secret"));
    QTest::mouseClick(ui->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(advanced.result(), QDialog::Rejected);
    EXPECT_EQ(b.store.Settings(), before);
    EXPECT_EQ(b.store.QQPath(), u"/opt/qq/QQ.exe");
    EXPECT_TRUE(b.prompt.asked.empty());
}

// From the tray menu while the main window is hidden: OK re-applies the settings to the menus
// and brings the window back.
TEST_F(AdvancedTest, OkFromTheMainWindowRefreshesItAndShowsIt) {
    ProgramFolder f;
    f.Save({{u"一号", u"10.0.0.1"}});
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    ASSERT_FALSE(main->menus().mnuSaveRDP->isEnabled());
    main->hide();

    bool opened = false;
    WhenOpen<frmAdvanced>([&](frmAdvanced* advanced) {
        opened = true;
        EXPECT_EQ(advanced->parentWidget(), main);
        Tick(advanced->ui()->chkSaveRdpFile);
        QTest::mouseClick(advanced->ui()->cmdOK, Qt::LeftButton);
    });
    main->menus().mnuAdvanced->trigger();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(program.store().Settings().IsSaveRdpFile);
    EXPECT_TRUE(main->menus().mnuSaveRDP->isEnabled());
    EXPECT_TRUE(main->isVisible());

    // Cancel leaves a hidden window hidden.
    main->hide();
    WhenOpen<frmAdvanced>([&](frmAdvanced* advanced) {
        Tick(advanced->ui()->chkSaveRdpFile);
        QTest::mouseClick(advanced->ui()->cmdCancel, Qt::LeftButton);
    });
    main->menus().mnuAdvanced->trigger();
    EXPECT_TRUE(program.store().Settings().IsSaveRdpFile);
    EXPECT_FALSE(main->isVisible());
}

// Restoring the window from the tray closes the settings, not the editor and what it holds.
TEST_F(AdvancedTest, RestoringTheMainWindowClosesTheSettingsButNotTheEditor) {
    ProgramFolder f;
    AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    bool editorStayed = false;
    WhenOpen<frmNewAccounts>([&](frmNewAccounts* editor) {
        main->menus().mnuMaximize->trigger();
        editorStayed = editor->isVisible();
    });
    QTest::mouseClick(main->ui()->cmdNewAccounts, Qt::LeftButton);
    EXPECT_TRUE(editorStayed);

    bool advancedClosed = false;
    WhenOpen<frmAdvanced>([&](frmAdvanced* advanced) {
        main->menus().mnuMaximize->trigger();
        advancedClosed = !advanced->isVisible() && advanced->result() == QDialog::Rejected;
    });
    QTest::mouseClick(main->ui()->cmdAdvanced, Qt::LeftButton);
    EXPECT_TRUE(advancedClosed);
    EXPECT_EQ(main->openDialog(), nullptr);
}

// --- The file dialog ------------------------------------------------------------------------

struct PickerFolder {
    testing::TempDir dir;
    PickerFolder() {
        testing::WriteBytes(dir.path() / "a.exe", "program");
        testing::WriteBytes(dir.path() / "noext", "no dot in its name");
        testing::WriteBytes(dir.path() / "b.txt", "text");
    }
    QString Path(const char* name) const {
        return QString::fromStdU16String(platform::FromNativePath(dir.path() / name));
    }
};

// Whether the dialog's file list shows the name.
bool Lists(QFileDialog* dialog, const QString& name) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (view == nullptr) {
        return false;
    }
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        if (view->model()->index(row, 0, root).data().toString() == name) {
            return true;
        }
    }
    return false;
}

TEST_F(FileDialogTest, OpenModeShowsTheFiltersByNameAndReturnsTheChosenFile) {
    PickerFolder folder;
    QtFileDialog files;
    forms::FileDialogRequest request;
    request.openMode = true;
    request.title = u"打开文件";
    request.filters = {{u"可执行文件(*.exe)", u"*.exe"}, {u"所有文件(*.*)", u"*.*"}};
    request.initialPath = folder.Path("a.exe").toStdU16String();

    bool opened = false;
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
        opened = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("打开文件"));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->directory().absolutePath(),
                  QFileInfo(folder.Path("a.exe")).absolutePath());
        EXPECT_EQ(dialog->selectedFiles(), QStringList{folder.Path("a.exe")});
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->itemText(0), QStringLiteral("可执行文件(*.exe)"));
        EXPECT_EQ(types->itemText(1), QStringLiteral("所有文件(*.*)"));
        // "所有文件(*.*)" lists a file without a dot in its name too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Lists(dialog, QStringLiteral("a.exe")); }));
        EXPECT_FALSE(Lists(dialog, QStringLiteral("noext")));
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Lists(dialog, QStringLiteral("noext")); }));
        Retype(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
               QStringLiteral("noext"));
        static_cast<QDialog*>(dialog)->accept();  // what its accept button does
    });
    const auto chosen = files.Show(request);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder.Path("noext").toStdU16String());

    // Cancelled: nothing.
    WhenOpen<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(files.Show(request).has_value());
}

TEST_F(FileDialogTest, SaveModeTakesANewNameAndLeavesTheOverwriteQuestionToThePicker) {
    PickerFolder folder;
    QtFileDialog files;
    AnsweringPrompt prompt;
    const std::u16string programFolder = platform::FromNativePath(folder.dir.path());
    forms::DialogFilePicker picker(files, prompt, programFolder);

    // A new name in the folder: accepted as typed, no question.
    bool opened = false;
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
        opened = true;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->directory().canonicalPath(),
                  QDir(QString::fromStdU16String(programFolder)).canonicalPath());
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->count(), 1);
        EXPECT_EQ(types->itemText(0), QStringLiteral("所有文件(*.*)"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        Retype(name, QStringLiteral("new.bin"));
        static_cast<QDialog*>(dialog)->accept();  // what its accept button does
    });
    EXPECT_EQ(picker.BrowseForFile(false, u"打开文件", u"", u""),
              folder.Path("new.bin").toStdU16String());
    EXPECT_TRUE(opened);
    EXPECT_TRUE(prompt.asked.empty());

    // An existing file: only the picker's own question, answered No.
    prompt.answers = {PromptAnswer::kNo};
    bool qtAsked = false;
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
        Retype(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
               QStringLiteral("b.txt"));
        // A question of Qt's own would wait for an answer: it is noted and closed.
        QTimer::singleShot(200, dialog, [&qtAsked] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                qtAsked = true;
                box->reject();
            }
        });
        static_cast<QDialog*>(dialog)->accept();  // what its accept button does
    });
    const std::u16string chosen = picker.BrowseForFile(false, u"打开文件", u"", u"");
    EXPECT_FALSE(qtAsked);
    EXPECT_EQ(chosen, u"");
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, u"文件已存在，是否覆盖？");
}

}  // namespace
}  // namespace quillona::ui

namespace quillona::ui {
namespace {

// The tool menu's "其它工具" and the advanced button beside the tools panel open the encryption
// window, owned by the main window.
TEST_F(EncryptionTest, TheMainWindowOpensTheEncryptionWindow) {
    testing::ProgramFolder f;
    testing::AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmMain* main = program.main();
    int opened = 0;
    const auto check = [&](frmEncryption* window) {
        ++opened;
        EXPECT_EQ(window->parentWidget(), main);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("加密解密"));
        QTest::mouseClick(window->ui()->cmdExit, Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
    };
    WhenOpen<frmEncryption>(check);
    main->menus().mnuTools->trigger();
    EXPECT_EQ(opened, 1);

    QTest::mouseClick(main->ui()->cmdOption, Qt::LeftButton);  // the tools panel slides in
    QTRY_COMPARE_WITH_TIMEOUT(main->ui()->cmdOption->isEnabled(), true, 10000);
    WhenOpen<frmEncryption>(check);
    QTest::mouseClick(main->ui()->cmdAdvanced, Qt::LeftButton);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(prompt.asked.empty());
}

}  // namespace
}  // namespace quillona::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// Where windows and message boxes open, what the main window remembers of its place, and the
// toolkit's own texts in Chinese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/Program.h"
#include "ui/QtPrompt.h"
#include "ui/WindowServices.h"
#include "ui/ui_support.h"
#include "ui_frmLogin.h"
#include "ui_frmMain.h"

namespace quillona::ui {
namespace {

using testing::ProgramFolder;

// MD5 of "Secret", worked out with md5sum.
constexpr char16_t kSecretDigest[] = u"1e6947ac7fb3a9529a9726eb692c8cc5";

// What a message box showed while it was up; the box is then answered with its default.
struct SeenBox {
    QWidget* parent = nullptr;
    QRect geometry;
    QString yes;
    QString no;
};

void WatchForBox(SeenBox& seen) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen.parent = box->parentWidget();
        seen.geometry = box->frameGeometry();
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
            seen.yes = yes->text();
            seen.no = box->button(QMessageBox::No)->text();
        }
        box->done(QMessageBox::Ok);
    });
    timer->start();
}

// Each test keeps the window places in a config folder of its own.
class WindowPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_.path());
    }
    QTemporaryDir config_;
};

TEST_F(WindowPlaceTest, TheStandardButtonsReadInChinese) {
    ASSERT_TRUE(LoadToolkitTranslations()) << "qtbase_zh_CN.qm is not installed";
    SeenBox seen;
    WatchForBox(seen);
    QtPrompt prompt;
    prompt.MessageBox(u"确认要删除该RDP文件吗？", u"确认删除", PromptIcon::kQuestion,
                      PromptButtons::kYesNo);
    EXPECT_TRUE(seen.yes == QStringLiteral("是(&Y)") || seen.yes == QStringLiteral("是"))
        << seen.yes.toStdString();
    EXPECT_TRUE(seen.no == QStringLiteral("否(&N)") || seen.no == QStringLiteral("否"))
        << seen.no.toStdString();
}

TEST_F(WindowPlaceTest, TheGatesMessageOpensOverTheGate) {
    ProgramFolder f;
    f.Save({{u"一号", u"10.0.0.1"}}, kSecretDigest);
    QtPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    frmLogin* gate = program.gate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gate));
    gate->move(gate->screen()->availableGeometry().bottomRight() - QPoint(400, 300));

    SeenBox seen;
    WatchForBox(seen);
    gate->ui()->txtPassword->setText(QStringLiteral("wrong"));
    gate->ui()->cmdOK->click();
    EXPECT_EQ(seen.parent, gate);
    EXPECT_TRUE(gate->frameGeometry().contains(seen.geometry.center()))
        << "the box's centre " << seen.geometry.center().x() << "," << seen.geometry.center().y();
    gate->hide();
}

TEST_F(WindowPlaceTest, TheMainWindowOpensCentredAndThenWhereItWasLeft) {
    ProgramFolder f;
    f.Save({{u"一号", u"10.0.0.1"}});
    QRect left;
    {
        testing::AnsweringPrompt prompt;
        Program program(f.folder, prompt);
        ASSERT_EQ(program.Run(), Program::Start::kRunning);
        frmMain* main = program.main();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        const QRect screen = main->screen()->availableGeometry();
        // The first start: the form's size, in the middle of the screen.
        EXPECT_EQ(main->size(), QSize(403, 375));
        EXPECT_LE((main->frameGeometry().center() - screen.center()).manhattanLength(), 2);

        // The user makes it larger, and the list takes the growth.
        const int listWidth = main->ui()->lvAccounts->width();
        main->setGeometry(40, 30, 700, 520);
        QCoreApplication::processEvents();
        EXPECT_EQ(main->ui()->lvAccounts->width(), listWidth + 700 - 403);
        left = main->geometry();
        EXPECT_TRUE(main->close());
    }
    testing::AnsweringPrompt prompt;
    Program program(f.folder, prompt);
    ASSERT_EQ(program.Run(), Program::Start::kRunning);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.main()));
    EXPECT_EQ(program.main()->geometry(), left);
    program.main()->hide();
}

}  // namespace
}  // namespace quillona::ui

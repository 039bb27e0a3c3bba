// SPDX-License-Identifier: GPL-3.0-or-later
// The tools panel's wiring: its buttons and labels reach the model, and what the model holds
// reaches the boxes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/ToolsPanel.h"
#include "ui/ui_support.h"
#include "ui_ToolsPanel.h"

namespace quillona::ui {
namespace {

TEST(ToolsPanelUiTest, ButtonsAndLabelsWorkTheBoxes) {
    testing::TempDir dir;
    testing::AnsweringPrompt prompt;
    ToolsPanel panel(prompt, platform::FromNativePath(dir.path()));
    panel.show();
    Ui::ToolsPanel& ui = *panel.ui();

    QTest::keyClicks(ui.txtString, QStringLiteral("abc"));
    QTest::mouseClick(ui.cmdUppercase, Qt::LeftButton);
    EXPECT_EQ(ui.txtResult32->text(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(ui.txtResult16->text(), QStringLiteral("3CD24FB0D6963F7D"));
    QTest::mouseClick(ui.cmdLowercase, Qt::LeftButton);
    EXPECT_EQ(ui.txtResult16->text(), QStringLiteral("3cd24fb0d6963f7d"));

    QTest::mouseClick(ui.lblResult32, Qt::LeftButton);
    EXPECT_EQ(ui.txtResult32->text(), QString());
    EXPECT_EQ(ui.txtString->text(), QStringLiteral("abc"));

    QTest::keyClicks(ui.txtDomainName, QStringLiteral("a.cn"));
    QTest::mouseClick(ui.cmdGetAddress, Qt::LeftButton);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, u"请输入正确的域名");

    ui.txtDomainName->setText(QStringLiteral(" http://LocalHost "));
    QTest::mouseClick(ui.cmdGetAddress, Qt::LeftButton);
    EXPECT_EQ(ui.txtResult->text(), QStringLiteral("127.0.0.1"));
    QTest::mouseClick(ui.Label1, Qt::LeftButton);
    EXPECT_EQ(ui.txtDomainName->text(), QString());
    EXPECT_EQ(ui.txtResult->text(), QStringLiteral("127.0.0.1"));

    // The disk button writes its three prefixed texts, or leaves a box whose step failed.
    QTest::mouseClick(ui.cmdHardInfo, Qt::LeftButton);
    const QString model = ui.txtString->text();
    EXPECT_TRUE(model == QStringLiteral("abc") || model.startsWith(QStringLiteral("硬盘型号: ")))
        << model.toStdString();
}

}  // namespace
}  // namespace quillona::ui

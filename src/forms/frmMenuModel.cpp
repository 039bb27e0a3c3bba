// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/frmMenuModel.h"

namespace quillona::forms {

frmMenuModel::frmMenuModel() {
    mnuConnection.Caption = u"开始连接(&C)";
    mnuNewAccounts.Caption = u"新建连接(&N)";
    mnuSaveRDP.Caption = u"保存 RDP文件(&S)";
    mnuDelRDP.Caption = u"删除 RDP文件(&D)";
    mnuRemove.Caption = u"删除连接账号(&R)";
    mnuUpMove.Caption = u"向上移动(&U)";
    mnuDownMove.Caption = u"向下移动(&V)";
    mnuAttribute.Caption = u"属性(&A)";
    mnuMinimize.Caption = u"最小化到托盘(&N)";
    mnuMaximize.Caption = u"还原窗口(&R)";
    mnuAdvanced.Caption = u"高级设置(&O)";
    mnuTools.Caption = u"其它工具(&T)";
    mnuHomePage.Caption = u"主页(&H)";
    mnuAbout.Caption = u"关于Corvane登录工具(&A)";
    mnuExit.Caption = u"退出(&E)";
}

void frmMenuModel::Form_Load(const Settings& settings) {
    mnuSaveRDP.Enabled = settings.IsSaveRdpFile;
}

void frmMenuModel::FromWindow() {
    mnuMaximize.Enabled = false;
    mnuMinimize.Enabled = true;
    mnuExit.Enabled = true;
}

void frmMenuModel::FromTray() {
    mnuMaximize.Enabled = true;
    mnuMinimize.Enabled = false;
    mnuExit.Enabled = false;
}

}  // namespace quillona::forms

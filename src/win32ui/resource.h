// SPDX-License-Identifier: GPL-3.0-or-later
// Identifiers of the Windows face's resources: dialogs, controls, icons and menu commands.
// Controls keep the names of the windows' controls.
#pragma once

// Icons: the program's, the tray's, the gate's pictures, and the list's 14 (ICO_ACCOUNT + n).
#define ICO_APP 1
// Resource ids are counted per resource type, so these icons and the pictures below never clash
// with the dialog or control numbers.
#define ICO_TRAY 2
#define ICO_LOCK 3
#define ICO_HELP 4
#define ICO_HAND 5
// The account icons take ICO_ACCOUNT + n, 100 and up, well clear of the five named icons at 1 to
// 5.
#define ICO_ACCOUNT 100

// Pictures: the main window's banner and the about box's, as the Qt face shows them.
#define IDB_BANNER 10
// Pictures are a separate resource type from the icons, so 10 and 11 clash with nothing.
#define IDB_ABOUT 11

// Dialogs
#define IDD_MAIN 200
// Dialog templates take 200 to 208; the editor's IDD_EDITOR is the template the editor dialog is
// created from.
#define IDD_LISTPANEL 201
#define IDD_TOOLS 202
#define IDD_LOGIN 203
#define IDD_ABOUT 204
#define IDD_EDITOR 205
#define IDD_ADVANCED 206
#define IDD_ENCRYPTION 207
#define IDD_FIND 208

// frmMain
#define IDC_Picture1 1000
// Each form's controls take their own hundred (1000 main, 1100 tools, 1200 login, 1300 about, 1400
// editor, 1500 advanced, 1600 encryption, 1700 find), so no two controls here share an id.
#define IDC_lblHomePage 1001
#define IDC_Frame1 1002
#define IDC_lvAccounts 1003
#define IDC_cmdNewAccounts 1004
#define IDC_cmdModify 1005
#define IDC_cmdRemove 1006
#define IDC_cmdUp 1007
#define IDC_cmdDown 1008
#define IDC_cmdHelp 1009
#define IDC_cmdAbout 1010
#define IDC_cmdConnection 1011
#define IDC_cmdCancel 1012
#define IDC_cmdAdvanced 1013
#define IDC_cmdOption 1014
#define IDC_lblPowered 1015
#define IDC_ListPanel 1016
#define IDC_Frame2 1017

// The tools panel
#define IDC_Frame3 1100
#define IDC_lblString 1101
#define IDC_txtString 1102
#define IDC_lblResult32 1103
#define IDC_txtResult32 1104
#define IDC_lblResult16 1105
#define IDC_txtResult16 1106
#define IDC_cmdHardInfo 1107
#define IDC_cmdUppercase 1108
#define IDC_cmdLowercase 1109
#define IDC_Frame4 1110
#define IDC_Label1 1111
#define IDC_txtDomainName 1112
#define IDC_cmdGetCookies 1113
#define IDC_Label2 1114
#define IDC_txtResult 1115
#define IDC_cmdGetAddress 1116

// frmLogin
#define IDC_imgLock 1200
#define IDC_LoginLabel1 1201
#define IDC_txtPassword 1202
#define IDC_cmdOK 1203
#define IDC_cmdExit 1204
#define IDC_imgHelp 1205
#define IDC_imgHand 1206

// frmAbout
#define IDC_Image1 1300
#define IDC_AboutFrame1 1301
#define IDC_AboutLabel1 1302
#define IDC_AboutLabel2 1303
#define IDC_AboutLabel3 1304
#define IDC_AboutLine1 1305
#define IDC_AboutLabel4 1306
#define IDC_AboutLabel5 1307
#define IDC_AboutLabel6 1308
#define IDC_cmdClose 1309

// frmNewAccounts
#define IDC_EditorFrame 1400
// The editor's controls run 1401 to 1413 and its labels 1421 to 1430, with 1414 to 1420 unused.
#define IDC_cmLinkType 1401
#define IDC_txtTitle 1402
#define IDC_txtAddress 1403
#define IDC_txtUsername 1404
// Kept apart from the login's IDC_txtPassword (1202); the editor masks this box with "*" and moves
// the focus to it.
#define IDC_txtEdPassword 1405
#define IDC_txtDomain 1406
#define IDC_cbAuthentication 1407
// The two size boxes (1408 and 1409) are the editor's subclassed boxes that drop characters the
// model does not accept.
#define IDC_txtDesktopWidth 1408
#define IDC_txtDesktopHeight 1409
#define IDC_chkScreen 1410
#define IDC_chkIcons 1411
// The editor treats this id and IDOK alike, and IDC_cmdEdCancel and IDCANCEL alike.
#define IDC_cmdEdOK 1412
#define IDC_cmdEdCancel 1413
#define IDC_EdLabel1 1421
#define IDC_EdLabel2 1422
#define IDC_EdLabel3 1423
#define IDC_EdLabel4 1424
#define IDC_EdLabel5 1425
#define IDC_EdLabel6 1426
#define IDC_EdLabel7 1427
#define IDC_EdLabel8 1428
#define IDC_EdLabel9 1429
#define IDC_EdLabel10 1430

// frmAdvanced
#define IDC_AdvFrame1 1500
#define IDC_chkWindowTop 1501
#define IDC_chkMinSysTray 1502
#define IDC_chkSaveRdpFile 1503
#define IDC_chkDblClkRun 1504
#define IDC_chkCloseAfterRun 1505
#define IDC_AdvFrame2 1506
#define IDC_lvParameter 1507
#define IDC_cmdAdvBrowse 1508
#define IDC_cmdAdvClear 1509
#define IDC_AdvFrame3 1510
#define IDC_cmdSetPassword 1511
#define IDC_lblTips 1512
#define IDC_lblOldPassword 1513
#define IDC_txtOldPassword 1514
#define IDC_lblNewPassword 1515
#define IDC_txtNewPassword 1516
#define IDC_lblConfirm 1517
#define IDC_txtConfirm 1518
#define IDC_cmdAdvOK 1519
#define IDC_cmdAdvCancel 1520

// frmEncryption
#define IDC_EncFrame1 1600
#define IDC_txtContents 1601
#define IDC_cmdAsciiConv 1602
#define IDC_cmdPlaster 1603
#define IDC_cmdCopyAll 1604
#define IDC_cmdClearText 1605
#define IDC_cmdStrlen 1606
#define IDC_EncFrame2 1607
#define IDC_lblPassword 1608
#define IDC_txtKey 1609
#define IDC_chkCrypt32 1610
#define IDC_chkFiles 1611
#define IDC_chkBig5Code 1612
#define IDC_EncFrame3 1613
#define IDC_lblInFiles 1614
#define IDC_txtInFiles 1615
#define IDC_cmdOptFiles 1616
#define IDC_lblOutFiles 1617
#define IDC_txtOutFiles 1618
#define IDC_cmdEncBrowse 1619
#define IDC_cmdEncrypt 1620
#define IDC_cmdDecrypt 1621
#define IDC_cmdBig2GB 1622
#define IDC_cmdGB2Big 1623
#define IDC_cmdEncExit 1624

// frmFind
#define IDC_FindLabel1 1700
#define IDC_txtFind 1701
#define IDC_lblFindStatus 1702
#define IDC_FindLabel2 1703
#define IDC_cmdFindNext 1704
#define IDC_cmdFindPrevious 1705
#define IDC_cmdFindCancel 1706

// The popup menus' items (frmMenu)
#define IDM_mnuConnection 2000
// Menu commands start at 2000, above every control id here (1706 at most), so a WM_COMMAND id
// tells a menu item from a control.
#define IDM_mnuNewAccounts 2001
#define IDM_mnuSaveRDP 2002
#define IDM_mnuDelRDP 2003
#define IDM_mnuRemove 2004
#define IDM_mnuUpMove 2005
#define IDM_mnuDownMove 2006
#define IDM_mnuAttribute 2007
// The account menu's items take 2000 to 2007 and the tool menu's start at 2010.
#define IDM_mnuMinimize 2010
#define IDM_mnuMaximize 2011
#define IDM_mnuAdvanced 2012
#define IDM_mnuTools 2013
#define IDM_mnuHomePage 2014
#define IDM_mnuAbout 2015
#define IDM_mnuExit 2016
// The find item ends the recent submenu; ten recent items take 2100 to 2109, clear of every id
// above.
#define IDM_mnuFindAccount 2017
// The tray's recent accounts: IDM_mnuRecentFirst + their place in the list, ten at most.
#define IDM_mnuRecentFirst 2100

#pragma once
// Identifiers of the viewer's resources and commands, shared by the resource script and the code.

#define IDI_VIEWER 1
#define IDR_MAIN_MENU 100
#define IDR_ACCELERATORS 101
#define IDD_ABOUT 200

#define IDC_ABOUT_PRODUCT 201
#define IDC_ABOUT_VERSION 202
#define IDC_ABOUT_TEXT 203
#define IDC_ABOUT_BRAND_INFO 204
#define IDC_ABOUT_BRAND_NAME 205
#define IDD_COMMANDS 300
#define IDC_COMMANDS_TEXT 301

#define IDM_BACK 1001
#define IDM_FORWARD 1002
#define IDM_HOME 1003
#define IDM_REFRESH 1004
#define IDM_PRINT 1005
#define IDM_FIND 1006
#define IDM_EXIT 1007
#define IDM_ZOOM 1008
#define IDM_ABOUT 1010
#define IDM_WEB_PAGE 1011
#define IDM_ORDER 1012
#define IDM_SEARCH 1013
#define IDM_CONTENTS 1014
#define IDM_ZOOM_IN 1020
#define IDM_ZOOM_OUT 1021
#define IDM_ZOOM_RESET 1022

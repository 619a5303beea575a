// Resource ids of ml_quillo.
#pragma once

#define IDD_VIEW 101
#define IDM_NOW_PLAYING_CONTEXT 102
#define IDB_TREE_ITEM 103

#define ID_AUTO_SWITCH_VIEW 40001
#define ID_ALLOW_SCRIPTS 40002

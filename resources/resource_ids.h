#ifndef QUORVEL_RESOURCE_IDS_H
#define QUORVEL_RESOURCE_IDS_H
/* The numbers shared by the resource scripts and the code: menu command ids,
   dialog control ids and string-table ids.  The resource compiler reads this
   file too, so it holds nothing but #define lines (and a C++ part hidden from
   the resource compiler).  The numbers are part of the program's interface:
   menu ids arrive in WM_COMMAND, help ids double as WM_USER offsets, and the
   colour items encode their colour in their id (base + k). */

/* ---- Options menu -------------------------------------------------------- */
#define ID_RUNMAC 101
#define ID_HALTMAC 102
#define ID_STARTMAC 103
#define ID_SQUARE 111
#define ID_FULLSCREEN 112
#define ID_MINIMIZE 114
#define ID_MAXIMIZE 115
#define ID_RESTORE 116
#define ID_CIRCULAR 117
#define ID_FOCUS 118 /* only ever inserted into the popup menu */
#define ID_CALCULATOR 121
#define ID_CROSSHAIR 122
#define ID_CONSOLE 123
#define ID_MENUBAR 124
#define ID_TITLEBAR 125
#define ID_HOVER 126
#define ID_SAVE 131
#define ID_RESET 132
#define ID_EXIT 133

/* Refresh intervals, in id order: 0, 15, 30, 60, 300, 600, 900, 1200, 1800
   and 3600 seconds. */
#define ID_REFRESH_FIRST 171
#define ID_REFRESH_LAST 180

/* ---- Views menu ---------------------------------------------------------- */
#define ID_SNAP_EQUATOR 202
#define ID_SNAP_GREENWICH 203
#define ID_VIEW_NORTHPOLE 204
#define ID_VIEW_SOUTHPOLE 205
#define ID_VIEW_AMERICAS 206
#define ID_VIEW_ASIA 207
#define ID_VIEW_PACIFIC 208
#define ID_VIEW_EUROPE 209
#define ID_ROTATE_WEST 211
#define ID_ROTATE_EAST 212
#define ID_TILT_NORTH 213
#define ID_TILT_SOUTH 214
#define ID_FOCUSRIGHT 215
#define ID_SPIN 216
#define ID_GRIDLON_10 221
#define ID_GRIDLON_15 222
#define ID_GRIDLON_30 223
#define ID_GRIDLAT_10 224
#define ID_GRIDLAT_15 225
#define ID_GRIDLAT_30 226
#define ID_GRID_EQUATOR 227
#define ID_GRID_POLAR 228
#define ID_GRID_TROPIC 229
#define ID_GRID_NONE 230
#define ID_GRID_ALL 231

/* ---- Colour items: id = base + k --------------------------------------- */
#define ID_GRIDCOLOR_BASE 240 /* k 1..15: pale gray is not a grid colour */
#define ID_LANDCOLOR_BASE 380
#define ID_WATERCOLOR_BASE 400
#define ID_BACKCOLOR_BASE 420

/* k of each colour; the Palette index is in the comment. */
#define COLOUR_K_WHITE 1      /* 15 */
#define COLOUR_K_BLACK 2      /* 0 */
#define COLOUR_K_RED 3        /* 12 */
#define COLOUR_K_DARKRED 4    /* 4 */
#define COLOUR_K_GREEN 5      /* 10 */
#define COLOUR_K_DARKGREEN 6  /* 2 */
#define COLOUR_K_BLUE 7       /* 9 */
#define COLOUR_K_DARKBLUE 8   /* 1 */
#define COLOUR_K_CYAN 9       /* 11 */
#define COLOUR_K_DARKCYAN 10  /* 3 */
#define COLOUR_K_YELLOW 11    /* 14 */
#define COLOUR_K_BROWN 12     /* 6 */
#define COLOUR_K_PINK 13      /* 13 */
#define COLOUR_K_PURPLE 14    /* 5 */
#define COLOUR_K_GRAY 15      /* 8 */
#define COLOUR_K_PALEGRAY 16  /* 7 */

/* ---- Imagery menu -------------------------------------------------------- */
#define ID_SUNLIGHT 310
#define ID_SHADING 320
#define ID_DAY_CLASSIC 331
#define ID_DAY_DEFAULT 332
#define ID_DAY_FILE 333
#define ID_DAY_SELECT 334
#define ID_NIGHT_CLASSIC 341
#define ID_NIGHT_DEFAULT 342
#define ID_NIGHT_FILE 343
#define ID_NIGHT_SELECT 344
#define ID_NIGHT_HALFDAY 345
#define ID_NIGHT_DARKDAY 346
#define ID_NIGHT_BLACK 347
#define ID_TWILIGHT_0 361
#define ID_TWILIGHT_IDEAL 362
#define ID_TWILIGHT_5 365 /* accepted, but no menu item carries it */
#define ID_TWILIGHT_CIVIL 366
#define ID_TWILIGHT_NAUTICAL 372
#define ID_TWILIGHT_ASTRONOMICAL 378

/* ---- Help menu; help ids are also the string ids of the box titles, the
   text being the next string ---------------------------------------------- */
#define ID_WEBSITE 501
#define ID_HELP_ABOUT 512
#define ID_HELP_OPTIONS 514
#define ID_HELP_STANDARDVIEWS 516
#define ID_HELP_VIEWS 518
#define ID_HELP_REFRESH 520
#define ID_HELP_GRID 522
#define ID_HELP_TILT 524
#define ID_HELP_INTRO 526
#define ID_HELP_TWILIGHT 528
#define ID_HELP_BACKGROUND 530
#define ID_HELP_MACROS 532
#define ID_HELP_LANDWATER 534
#define ID_HELP_IMAGERY 536
#define ID_HELP_DAYIMAGE 538
#define ID_HELP_NIGHTIMAGE 540
#define ID_HELP_FIRST ID_HELP_ABOUT
#define ID_HELP_LAST ID_HELP_NIGHTIMAGE

#define ID_COMMAND 900

/* ---- Command dialog (COMMDLG) ------------------------------------------- */
#define IDC_COMMAND_LINE 901
#define IDC_COMMAND_MACROS 903
#define IDC_COMMAND_CONSOLE 904
#define IDC_COMMAND_STATUS 905
#define IDC_COMMAND_OK 906
#define IDC_COMMAND_CANCEL 907
#define IDC_COMMAND_HALT 908

/* ---- Hover window (HOVERDLG) -------------------------------------------- */
#define IDC_HOVER_LINE1 910
#define IDC_HOVER_LINE2 911

/* ---- Position/distance calculator (DISTCALC) ---------------------------- */
#define IDC_CALC_INSTRUCTIONS 811
#define IDC_CALC_MOUSE_GROUP 820
#define IDC_CALC_MOUSE_LON 822
#define IDC_CALC_MOUSE_LAT 823
#define IDC_CALC_POINTS_GROUP 830
#define IDC_CALC_FIX1 831
#define IDC_CALC_POINT1_LON 832
#define IDC_CALC_POINT1_LAT 833
#define IDC_CALC_FIX2 841
#define IDC_CALC_POINT2_LON 842
#define IDC_CALC_POINT2_LAT 843
#define IDC_CALC_DISTANCE_LABEL 851
#define IDC_CALC_DISTANCE_KM 852
#define IDC_CALC_DISTANCE_MILES 853
#define IDC_CALC_TRACK_LABEL 854
#define IDC_CALC_TRACK_KM 855
#define IDC_CALC_TRACK_MILES 856
#define IDC_CALC_TRACK 861
#define IDC_CALC_RESET 863
#define IDC_CALC_CANCEL 864

/* ---- String table -------------------------------------------------------- */
#define IDS_SAVER_NAME 1 /* the launcher's only string */
#define IDS_ZONE_FIRST 600
#define IDS_ZONE_COUNT 75

#ifndef RC_INVOKED
/* Resource names, as the code passes them to the Load and Create calls. */
#define RES_GLMENU "GLMENU"
#define RES_GLACCEL "GLACCEL"
#define RES_COMMDLG "COMMDLG"
#define RES_DISTCALC "DISTCALC"
#define RES_HOVERDLG "HOVERDLG"
#define RES_GLICON "GLICON"
#define RES_GLCROSS "GLCROSS"
#endif

#endif

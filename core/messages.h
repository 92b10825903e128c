#pragma once

// Messages the worker threads post to the main window (WM_USER + n).
enum {
    UM_STARTUP = 1024,
    UM_DRAWDONE = 1025,
    UM_NOBITMAP = 1027,
    UM_NOREXX = 1028,
    UM_ALERT = 1029,
    UM_REDRAW = 1030,
    UM_SAVERINPUT = 1031,
    UM_VIEWCHANGED = 1032,
    UM_CALCTRACK = 1034,
    UM_CALCRESET = 1035,
    UM_CALCCLOSE = 1036,
    UM_CALCFIX1 = 1037,
    UM_CALCFIX2 = 1038,
    UM_RUNCOMMAND = 1044,
    UM_COMMDONE = 1045,
    UM_HALT = 1046,
    UM_MACROSTART = 1054,
    UM_MACROEND = 1055,
    UM_TESTMARK = 1066,
    // The window's own close request, as Windows numbers it.
    MSG_CLOSE = 0x0010,
};

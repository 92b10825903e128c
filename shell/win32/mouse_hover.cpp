// The mouse over the main window: tracking the client area and the globe,
// the cursors, the hover window with the position under the mouse, and the
// right click that re-centres the view or opens the popup menu.
#include <utility>

#include "core/settings.h"
#include "geo/projection.h"
#include "platform/console.h"
#include "resources/resource_ids.h"
#include "shell/hover_text.h"
#include "shell/menu_state.h"
#include "shell/win32/viewer.h"

namespace {
const int32_t kMissing = INT32_MIN;

bool onGlobe;
int32_t lastGlobeLat = kMissing, lastGlobeLon = kMissing;
POINT lastHoverPos = {-1, -1};
bool focusItemInserted;
HWND hHover;
bool hoverShown;

void TrackMouse() {
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE | (GlobeSettings.hover ? TME_HOVER : 0);
    track.hwndTrack = hMain;
    track.dwHoverTime = HOVER_DEFAULT;
    if (!TrackMouseEvent(&track)) ConsolePrintf("TME failed\n");
}

void MouseEnteredClient() {
    if (onClient) return;
    onClient = true;
    TrackMouse();
    if (GlobeSettings.diag) ConsolePrintf("On client\n");
}

void HideHover() {
    if (!hoverShown) return;
    ConsolePrintf("Hover hide\n");
    ShowWindow(hHover, SW_HIDE);
    hoverShown = false;
}

INT_PTR CALLBACK HoverProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Where the pointer is now, not where a message says it was: a move or a
// hover notice queued before the pointer left must not bring the window
// back over the desktop, where no leave notice would ever hide it.  The
// hover window itself may lie under the pointer at the screen's right edge.
bool PointerOverClient() {
    POINT at;
    if (!GetCursorPos(&at)) return false;
    HWND under = WindowFromPoint(at);
    if (under != hMain && (!hHover || under != hHover)) return false;
    RECT client;
    if (!GetClientRect(hMain, &client) || !ScreenToClient(hMain, &at)) return false;
    return PtInRect(&client, at) != 0;
}

// The width rule assumes digits of a given width; where the system's font
// needs more for a line (the W of a short west longitude), the window is
// as wide as the line.
int32_t FitHoverWidth(const HoverText& text) {
    RECT window, client;
    if (!GetWindowRect(hHover, &window) || !GetClientRect(hHover, &client)) return text.width;
    int32_t frame = (window.right - window.left) - client.right;
    int32_t width = text.width;
    const std::pair<int, const std::string*> lines[] = {{IDC_HOVER_LINE1, &text.line1}, {IDC_HOVER_LINE2, &text.line2}};
    for (const auto& line : lines) {
        HWND control = GetDlgItem(hHover, line.first);
        if (!control) continue;
        // Two pixels after the text, as before its first character.
        int32_t need = ChildRect(control).left + NeededTextSize(control, line.second->c_str(), false).cx + 2 + frame;
        if (need > width) width = need;
    }
    return width;
}

void ShowHover(int32_t lon, int32_t lat, int x, int y) {
    if (!PointerOverClient()) {
        HideHover();
        return;
    }
    if (!hHover) {
        hHover = CreateDialogParamA(hInst, RES_HOVERDLG, hMain, HoverProc, 0);
        if (!hHover) {
            ConsolePrintf("CreateDialog hHover failed GLE=%li\n", static_cast<long>(GetLastError()));
            return;
        }
    }
    HoverText text = FormatHoverText(lon, lat);
    SetDlgItemTextA(hHover, IDC_HOVER_LINE1, text.line1.c_str());
    SetDlgItemTextA(hHover, IDC_HOVER_LINE2, text.line2.c_str());
    text.width = FitHoverWidth(text);
    HoverPlace place = PlaceHover(clientOriginX, clientOriginY, x, y, GlobeSettings.hoverAbove != 0, text.width,
                                  screenWidth, screenHeight);
    // The hover window never takes the focus or activation from the globe.
    SetWindowPos(hHover, nullptr, place.x, place.y, text.width, HOVER_HEIGHT, SWP_NOACTIVATE);
    ShowWindow(hHover, SW_SHOWNOACTIVATE);
    hoverShown = true;
}

void MouseOnGlobe() {
    SetCursor(GlobeSettings.crosshair ? glCrossCursor : crossCursor);
    if (onGlobe) return;
    onGlobe = true;
    if (GlobeSettings.diag) ConsolePrintf("On globe\n");
}

void MouseOffGlobe() {
    SetCursor(arrowCursor);
    HideHover();
    if (!onGlobe) return;
    onGlobe = false;
    if (GlobeSettings.diag) ConsolePrintf("Off globe\n");
    if (CalculatorShown()) ShowMousePosition(kMissing, kMissing);
}

// The Focus item heads the popup only while the click was on the globe.
void OfferFocusItem(bool onTheGlobe) {
    if (!popupMenu) return;
    if (onTheGlobe && !focusItemInserted) {
        focusItemInserted = InsertMenuA(popupMenu, 0, MF_BYPOSITION | MF_STRING, ID_FOCUS, "Focus") != 0;
    } else if (!onTheGlobe && focusItemInserted) {
        DeleteMenu(popupMenu, 0, MF_BYPOSITION);
        focusItemInserted = false;
    }
}
}  // namespace

void MouseMove(int x, int y) {
    if (!onClient) MouseEnteredClient();
    int32_t lon, lat;
    if (PEL2LL(x, y, &lon, &lat) != 0) {
        MouseOffGlobe();
        return;
    }
    if (GlobeSettings.hover) ShowHover(lon, lat, x, y);
    MouseOnGlobe();
    if (CalculatorShown()) ShowMousePosition(lat, lon);
    lastGlobeLat = lat;
    lastGlobeLon = lon;
}

void MouseLeftClient() {
    if (!onClient) return;
    onClient = false;
    HideHover();
    if (GlobeSettings.diag) ConsolePrintf("Off client\n");
}

void MouseHoverAt(int x, int y) {
    // A notice that was on its way when the pointer left: tracking is armed
    // again by the next move into the client area.
    if (!onClient) return;
    if (x != lastHoverPos.x || y != lastHoverPos.y) {
        int32_t lon, lat;
        if (GlobeSettings.hover && PEL2LL(x, y, &lon, &lat) == 0) {
            if (GlobeSettings.diag) ConsolePrintf("====== New Hover at %d %d\n", x, y);
            ShowHover(lon, lat, x, y);
        }
        lastHoverPos = POINT{x, y};
    }
    TrackMouse();
}

void ApplyHover(bool on) {
    // On the UI thread only: tracking belongs to the window's own thread, and
    // the window seam posts a SET HOVER of the CommandThread here.
    if (hMain) TrackMouse();
    if (!on) HideHover();
}

LRESULT RightButtonDown(int x, int y) {
    int32_t lon, lat;
    bool onTheGlobe = PEL2LL(x, y, &lon, &lat) == 0;
    if (onTheGlobe && !GlobeSettings.circular && GlobeSettings.focusRight) {
        // The click that brought the window forward is not aimed at the globe.
        if (swallowClick) {
            swallowClick = false;
        } else {
            SetView(lat, lon);
        }
        return 1;
    }
    swallowClick = false;
    OfferFocusItem(onTheGlobe);
    if (!popupMenu) return 1;
    // From the client point, so that the menu opens under the mouse whatever
    // frame the window has (none when circular or full screen).
    POINT at = {x, y};
    ClientToScreen(hMain, &at);
    // Without being the foreground window, the menu would stay open when
    // the user clicks elsewhere.
    SetForegroundWindow(hMain);
    TrackPopupMenu(popupMenu, 0, at.x, at.y, 0, hMain, nullptr);
    PostMessageA(hMain, WM_NULL, 0, 0);
    return 1;
}

void FocusCommand() {
    // The mouse stood still while the popup was open: this is where the
    // right click fell.
    if (lastGlobeLat == kMissing || lastGlobeLon == kMissing) return;
    if (GlobeSettings.diag)
        ConsolePrintf("Focus %ld %ld\n", static_cast<long>(lastGlobeLat), static_cast<long>(lastGlobeLon));
    SetView(lastGlobeLat, lastGlobeLon);
}

void DestroyHover() {
    if (!hHover) return;
    ConsolePrintf("Hover done\n");
    DestroyWindow(hHover);
    hHover = nullptr;
    hoverShown = false;
}

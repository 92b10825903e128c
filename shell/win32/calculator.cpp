// The position/distance calculator: a modeless dialog whose procedure only
// forwards its buttons to the main window; the points, the fixes and the
// track are handled here on the UI thread.
#include <initializer_list>
#include <string>

#include "core/interpreter.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "geo/projection.h"
#include "resources/resource_ids.h"
#include "shell/calc_state.h"
#include "shell/calc_text.h"
#include "shell/menu_state.h"
#include "shell/win32/viewer.h"

namespace {
// Lies outside the range of any real latitude or longitude, so it cannot be mistaken for a
// position.
const int32_t kMissing = INT32_MIN;
// Follows the last ShowCalculator call, even when there is no dialog window. LeftButtonDown uses
// it to decide whether a click has to open the calculator first.
bool calcShown;
// The points, fixes and track totals live here and not in the controls, which only display them.
// Hiding the dialog does not clear it, so the calculator continues where it was when shown again.
CalcState calc;

// Controls of each point: latitude, longitude, Fix box.
const int kLatControl[2] = {IDC_CALC_POINT1_LAT, IDC_CALC_POINT2_LAT};
const int kLonControl[2] = {IDC_CALC_POINT1_LON, IDC_CALC_POINT2_LON};
const int kFixControl[2] = {IDC_CALC_FIX1, IDC_CALC_FIX2};

void SetText(int id, const char* text) { SetDlgItemTextA(hCalc, id, text); }

void Enable(int id, bool on) { EnableWindow(GetDlgItem(hCalc, id), on); }

// Setting a box this way sends no click notification, so TrackBox and FixBox do not run as a
// result. Code that changes a box must also update calc itself.
void Check(int id, bool on) { CheckDlgButton(hCalc, id, on ? BST_CHECKED : BST_UNCHECKED); }

bool Checked(int id) { return IsDlgButtonChecked(hCalc, id) == BST_CHECKED; }

void Empty(std::initializer_list<int> ids) {
    for (int id : ids) SetText(id, "");
}

void ShowPoint(int slot) {
    char lonText[16], latText[16];
    // FormatLatLon takes longitude before latitude, in the values and in the buffers, the reverse
    // of most calls here.
    FormatLatLon(calc.pointLon[slot], calc.pointLat[slot], lonText, latText);
    SetText(kLatControl[slot], latText);
    SetText(kLonControl[slot], lonText);
}

void ShowTotals() {
    SetText(IDC_CALC_TRACK_MILES, TrackTotalText(calc.trackMiles, true).c_str());
    SetText(IDC_CALC_TRACK_KM, TrackTotalText(calc.trackKm, false).c_str());
}

// The TRACK graphics go, also those a macro drew; nothing to redraw when
// there were none.
void EraseTrack() {
    if (!GlobeSettings.trackList.load()) return;
    ExecuteCommand("gerase track");
    RequestRedraw();
}

// Expects calc to hold both ends of the new segment already, so it runs after SelectPoint. The
// move to point 1 has to come before the line to point 2, since the line starts where the move
// left off.
void AddSegment(int32_t km, int32_t miles) {
    AddToTrackTotal(&calc.trackMiles, miles);
    AddToTrackTotal(&calc.trackKm, km);
    ShowTotals();
    ExecuteCommand(TrackMoveCommand(calc.pointLat[0], calc.pointLon[0]).c_str());
    ExecuteCommand(TrackLineCommand(calc.pointLat[1], calc.pointLon[1]).c_str());
    RequestRedraw();
}

void TrackBox() {
    // The totals go back to zero whichever way the box was switched, so a track switched on later
    // does not continue an old sum.
    calc.trackMiles = calc.trackKm = 0;
    if (Checked(IDC_CALC_TRACK)) {
        calc.trackOn = true;
        // Forgets the points chosen so far, so the track begins with the next click and not with a
        // segment from an old point.
        calc.pointCount = 0;
        Empty({IDC_CALC_POINT1_LON, IDC_CALC_POINT1_LAT, IDC_CALC_POINT2_LON, IDC_CALC_POINT2_LAT,
               IDC_CALC_DISTANCE_LABEL, IDC_CALC_DISTANCE_KM, IDC_CALC_DISTANCE_MILES});
        SetText(IDC_CALC_TRACK_LABEL, "Total track:");
        SetText(IDC_CALC_TRACK_KM, "0 km");
        SetText(IDC_CALC_TRACK_MILES, "0 miles");
        // Fixing a point and tracking exclude each other: a track needs both ends to move on.
        // FixBox does the same from its side by switching the Track box off.
        Enable(IDC_CALC_FIX1, false);
        Enable(IDC_CALC_FIX2, false);
    } else {
        calc.trackOn = false;
        EraseTrack();
        Empty({IDC_CALC_TRACK_LABEL, IDC_CALC_TRACK_KM, IDC_CALC_TRACK_MILES});
        Enable(IDC_CALC_FIX1, true);
        Enable(IDC_CALC_FIX2, true);
    }
}

void FixBox(int slot) {
    int other = 1 - slot;
    if (Checked(kFixControl[slot])) {
        calc.pointFixed[slot] = true;
        // Point 1 fixed leaves point 2 to the clicks, and the other way
        // round; the other box is only usable again once this one is off.
        if (slot == 1 || calc.pointCount == 2) Enable(kFixControl[other], false);
        // Only the coordinates are handed over, not the slot. RestoreFixedPoint puts its pair into
        // point 1, so a point fixed as point 2 comes back as point 1.
        SaveFixedPoint(calc.pointLat[slot], calc.pointLon[slot]);
        // Cleared by hand, because unchecking the box below does not make TrackBox run.
        calc.trackOn = false;
        Empty({IDC_CALC_DISTANCE_LABEL, IDC_CALC_DISTANCE_KM, IDC_CALC_DISTANCE_MILES});
        Check(IDC_CALC_TRACK, false);
        Enable(IDC_CALC_TRACK, false);
    } else {
        calc.pointFixed[slot] = false;
        if (slot == 1 || calc.pointCount == 2) Enable(kFixControl[other], true);
        DeleteSettingsKey("Fixed");
        Enable(IDC_CALC_TRACK, true);
    }
}

void Reset() {
    // A fresh state drops both points, the fixes and the totals at once. The Fix boxes go off with
    // it, and LeftButtonDown enables them again as points are chosen.
    calc = CalcState{};
    for (int slot = 0; slot < 2; ++slot) {
        Check(kFixControl[slot], false);
        Enable(kFixControl[slot], false);
    }
    Empty({IDC_CALC_POINT1_LON, IDC_CALC_POINT1_LAT, IDC_CALC_POINT2_LON, IDC_CALC_POINT2_LAT, IDC_CALC_DISTANCE_LABEL,
           IDC_CALC_DISTANCE_KM, IDC_CALC_DISTANCE_MILES, IDC_CALC_TRACK_LABEL, IDC_CALC_TRACK_KM,
           IDC_CALC_TRACK_MILES});
    Check(IDC_CALC_TRACK, false);
    Enable(IDC_CALC_TRACK, true);
    // With TRUE the message takes a control's handle. Unlike a plain SetFocus it also lets the
    // dialog keep its default button marking in step with the focus.
    SendMessageA(hCalc, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hCalc, IDC_CALC_CANCEL)), TRUE);
    DeleteSettingsKey("Fixed");
    EraseTrack();
}

// The instructions wrap into as many lines as the system's font needs.
// Where the box was made for fewer, it grows, everything below it moves
// down by as much, and so does the window's bottom edge.
void FitInstructions(HWND dialog) {
    HWND text = GetDlgItem(dialog, IDC_CALC_INSTRUCTIONS);
    HWND group = GetDlgItem(dialog, IDC_CALC_MOUSE_GROUP);
    if (!text || !group) return;
    char words[300] = "";
    GetWindowTextA(text, words, sizeof words);
    RECT box = ChildRect(text);
    int32_t bottom = box.top + NeededTextSize(text, words, true).cy;
    // Example: a box top of 20 and a needed height of 52 give a bottom of 72. With the group at 60
    // the shift is 12, so everything from 60 down moves by 12 and the window grows by 12. A shift
    // of zero or less means that the text already fits.
    int32_t shift = bottom - ChildRect(group).top;
    if (shift <= 0) return;
    // Read once before the loop, because the group itself is moved in it; a limit read afresh
    // would then leave out controls that still have to move.
    int32_t groupTop = ChildRect(group).top;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r = ChildRect(child);
        // Keeping the Z order matters here: the loop walks the children in that order, and a
        // change would make it skip or repeat some.
        if (r.top >= groupTop) SetWindowPos(child, nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    SetWindowPos(text, nullptr, 0, 0, box.right - box.left, bottom - box.top, SWP_NOMOVE | SWP_NOZORDER);
    RECT frame;
    GetWindowRect(dialog, &frame);
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + shift,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK CalculatorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (GlobeSettings.diagMsg && message != WM_PAINT) TraceMessage("Dis", message, wParam, lParam);
    UINT forward = 0;
    switch (message) {
    case WM_INITDIALOG:
        // The procedure's own handle is used here and not the helpers above: they go through
        // hCalc, and CreateDialogParamA has not yet returned the handle while this message is
        // handled.
        EnableWindow(GetDlgItem(dialog, IDC_CALC_TRACK), TRUE);
        EnableWindow(GetDlgItem(dialog, IDC_CALC_FIX1), FALSE);
        EnableWindow(GetDlgItem(dialog, IDC_CALC_FIX2), FALSE);
        FitInstructions(dialog);
        // Zero tells the system not to set the focus itself.
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CALC_FIX1:
            forward = UM_CALCFIX1;
            break;
        case IDC_CALC_FIX2:
            forward = UM_CALCFIX2;
            break;
        case IDC_CALC_TRACK:
            forward = UM_CALCTRACK;
            break;
        case IDC_CALC_RESET:
            forward = UM_CALCRESET;
            break;
        case IDC_CALC_CANCEL:
            forward = UM_CALCCLOSE;
            break;
        case IDCANCEL:
            // Esc; a control with that id would carry its own handle.
            if (lParam == 0) forward = UM_CALCCLOSE;
            break;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        forward = UM_CALCCLOSE;
        break;
    default:
        break;
    }
    // Posted and not sent, so the dialog finishes with the click before CalculatorMessage acts on
    // it. TrackBox and FixBox then read the state of the box as it is when the message is handled.
    if (forward && hMain) PostMessageA(hMain, forward, 0, 0);
    return 0;
}
}  // namespace

HWND CreateCalculator(HWND owner) { return CreateDialogParamA(hInst, RES_DISTCALC, owner, CalculatorProc, 0); }

bool CalculatorShown() { return calcShown; }

void ShowCalculator(bool on) {
    // The flag and the menu tick are set before the handle is tested, so they agree with each
    // other even without a dialog.
    calcShown = on;
    CheckMenuCommand(ID_CALCULATOR, on);
    if (!hCalc) return;
    if (on) {
        SendMessageA(hCalc, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hCalc, IDC_CALC_CANCEL)), TRUE);
        ShowWindow(hCalc, SW_SHOW);
    } else {
        ShowWindow(hCalc, SW_HIDE);
        // Hiding the active window would leave the choice of the next one to the system; this
        // gives the keyboard back to the main window.
        if (hMain) SetActiveWindow(hMain);
    }
}

void ShowMousePosition(int32_t lat, int32_t lon) {
    if (!hCalc) return;
    // One missing value empties both fields, so an old latitude never stands beside a blank
    // longitude.
    if (lat == kMissing || lon == kMissing) {
        Empty({IDC_CALC_MOUSE_LON, IDC_CALC_MOUSE_LAT});
        return;
    }
    char lonText[16], latText[16];
    FormatLatLon(lon, lat, lonText, latText);
    SetText(IDC_CALC_MOUSE_LAT, latText);
    SetText(IDC_CALC_MOUSE_LON, lonText);
}

// Takes a click on the globe from pixels to a chosen point, then to the distance and, with
// tracking on, to a new track segment. It returns 1 on every path, also when the click selects
// nothing.
LRESULT LeftButtonDown(int x, int y) {
    if (swallowClick) {
        // Cleared at once, so it affects this one click only.
        swallowClick = false;
        // The click that activated the window selects a point only when the
        // calculator is already waiting for one.
        if (!calcShown) return 1;
    }
    int32_t lon, lat;
    // A nonzero result means that the pixel gives no position. The click ends with a beep before
    // the calculator is opened or a point is changed.
    if (PEL2LL(x, y, &lon, &lat) != 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        return 1;
    }
    if (!calcShown) ShowCalculator(true);
    ShowMousePosition(lat, lon);
    // SelectPoint updates calc; what it returns says which parts of the dialog have to follow.
    // When slid is set, point 1 has changed as well, so both rows are written again.
    CalcSelection selection = SelectPoint(calc, lat, lon);
    if (selection.slid) ShowPoint(0);
    ShowPoint(selection.slot);
    if (selection.enableFix) Enable(kFixControl[selection.slot], true);
    // The lines below need both points, so a click that gives no distance ends here.
    if (!selection.distance) return 1;

    int32_t km, miles;
    GlobeDistance(calc.pointLat[0], calc.pointLon[0], calc.pointLat[1], calc.pointLon[1], &km, &miles);
    SetText(IDC_CALC_DISTANCE_LABEL, "Distance apart:");
    SetText(IDC_CALC_DISTANCE_MILES, DistanceText(miles, true).c_str());
    SetText(IDC_CALC_DISTANCE_KM, DistanceText(km, false).c_str());
    if (calc.trackOn) AddSegment(km, miles);
    return 1;
}

void CalculatorMessage(UINT message) {
    if (!hCalc) return;
    switch (message) {
    case UM_CALCTRACK:
        TrackBox();
        break;
    case UM_CALCFIX1:
        FixBox(0);
        break;
    case UM_CALCFIX2:
        FixBox(1);
        break;
    case UM_CALCRESET:
        Reset();
        break;
    case UM_CALCCLOSE:
        ShowCalculator(false);
        break;
    default:
        break;
    }
}

// Brings a fixed point back as if it had been clicked as point 1 and its Fix box checked. The
// state is set even when there is no dialog; the controls follow only if one exists. Nothing is
// saved here.
void RestoreFixedPoint(int32_t latitude, int32_t longitude) {
    calc.pointCount = 1;
    calc.pointLat[0] = latitude;
    calc.pointLon[0] = longitude;
    calc.pointFixed[0] = true;
    if (!hCalc) return;
    ShowPoint(0);
    Check(IDC_CALC_FIX1, true);
    // WM_INITDIALOG leaves both Fix boxes disabled. This one must be usable, or the restored point
    // could be released only through Reset.
    Enable(IDC_CALC_FIX1, true);
    Enable(IDC_CALC_FIX2, false);
    // Tracking stays barred while the point is fixed; FixBox enables the box again when the fix is
    // taken off.
    Enable(IDC_CALC_TRACK, false);
}

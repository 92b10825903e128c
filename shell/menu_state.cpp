/*
 * Stores settings and keeps the menu's check marks in step with them. A group setter maps its
 * value to an item id, through a table or ColourItem, and MoveGroupMark moves the mark there, with
 * checkedItem remembering which item to clear next time. The lookups by menu id go the other way
 * over the same tables, from a chosen item to its value.
 */
#include "shell/menu_state.h"

#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "geo/sun.h"
#include "platform/sync.h"
#include "platform/window.h"
#include "resources/resource_ids.h"
#include "shell/refresh.h"

int32_t checkedItem[GROUP_COUNT];

namespace {
void MoveGroupMark(MenuGroup group, int32_t item) {
    // The old mark must go first: when item is already the marked one, the check below puts it
    // back. An item of 0 leaves the group without a mark.
    if (checkedItem[group] != 0) CheckMenuCommand(checkedItem[group], false);
    checkedItem[group] = item;
    if (item != 0) CheckMenuCommand(item, true);
}

int32_t ColourItem(int32_t base, int32_t index) {
    int32_t k = ColourMenuPosition(index);
    // A bad index gives 0, meaning no mark, rather than base itself. Index 2 is at position 6, so
    // base 380 gives item 386.
    return k == 0 ? 0 : base + k;
}

struct ValueItem {
    int32_t value;
    int32_t item;
};

int32_t ItemFor(const ValueItem* table, int count, int32_t value) {
    for (int i = 0; i < count; ++i) {
        if (table[i].value == value) return table[i].item;
    }
    // A value without an item clears the group's mark when passed on to MoveGroupMark.
    return 0;
}

// The menu items of the twilight and refresh groups and their values; the
// menus both check them and run them.  ID_TWILIGHT_5 has no menu item; it
// stays accepted for accelerators and scripts that post it.
const ValueItem kTwilightItems[] = {
    {0, ID_TWILIGHT_0},        {833, ID_TWILIGHT_IDEAL},      {5000, ID_TWILIGHT_5},
    {6000, ID_TWILIGHT_CIVIL}, {12000, ID_TWILIGHT_NAUTICAL}, {18000, ID_TWILIGHT_ASTRONOMICAL}};
const int kTwilightCount = sizeof kTwilightItems / sizeof kTwilightItems[0];
const ValueItem kRefreshItems[] = {{15, 172},  {30, 173},   {60, 174},   {300, 175}, {600, 176},
                                   {900, 177}, {1200, 178}, {1800, 179}, {3600, 180}};
const int kRefreshCount = sizeof kRefreshItems / sizeof kRefreshItems[0];

struct ViewItem {
    int32_t item;
    int32_t lat, lon;
};
const ViewItem kStandardViews[] = {
    {ID_VIEW_NORTHPOLE, 90000, 0}, {ID_VIEW_SOUTHPOLE, -90000, 0}, {ID_VIEW_AMERICAS, 0, -90000},
    {ID_VIEW_ASIA, 0, 90000},      {ID_VIEW_PACIFIC, 0, 180000},   {ID_VIEW_EUROPE, 0, 0},
};
}  // namespace

// Records the marks without touching the menu itself. The colour ids are base + position: 248 is
// 240 + 8, Palette index 1, and 385 is 380 + 5, index 10.
void ResetMenuGroups() {
    checkedItem[GROUP_REFRESH] = 0;
    checkedItem[GROUP_TWILIGHT] = 366;
    checkedItem[GROUP_GRID_COLOUR] = 248;
    checkedItem[GROUP_BACK_COLOUR] = 422;
    checkedItem[GROUP_LAND_COLOUR] = 385;
    checkedItem[GROUP_WATER_COLOUR] = 408;
    checkedItem[GROUP_STANDARD_VIEW] = 0;
}

void CheckMenuCommand(int id, bool on) { SetMenuItemChecked(id, on); }

void EnableMenuCommand(int id, bool on) { SetMenuItemEnabled(id, on); }

int32_t ColourMenuPosition(int32_t index) {
    // The order of the colour menus: white, black, red, dark red, green ...
    static const int32_t kPosition[16] = {2, 8, 6, 10, 4, 14, 12, 16, 15, 7, 5, 9, 3, 13, 11, 1};
    return (index >= 0 && index < 16) ? kPosition[index] : 0;
}

int32_t ColourForMenuPosition(int32_t k) {
    for (int32_t index = 0; index < 16; ++index) {
        // Position 0 finds no match, since indexes 0 to 15 have positions 1 to 16.
        if (ColourMenuPosition(index) == k) return index;
    }
    return -1;
}

// The bool is needed because 0 is a real twilight value; for an unknown id the output is left as
// it was. RefreshForMenuItem can use 0 for "no match", as no entry has that value.
bool TwilightForMenuItem(int id, int32_t* millidegrees) {
    for (const ValueItem& entry : kTwilightItems) {
        if (entry.item == id) {
            *millidegrees = entry.value;
            return true;
        }
    }
    return false;
}

int32_t RefreshForMenuItem(int id) {
    for (const ValueItem& entry : kRefreshItems) {
        if (entry.item == id) return entry.value;
    }
    return 0;
}

bool StandardViewForMenuItem(int id, int32_t* lat, int32_t* lon) {
    for (const ViewItem& view : kStandardViews) {
        if (view.item == id) {
            *lat = view.lat;
            *lon = view.lon;
            return true;
        }
    }
    return false;
}

// Changes the setting and the mark only; like the other colour setters and SetTwilight, it
// requests no redraw.
void SetLandColor(int32_t index) {
    GlobeSettings.landColor = index;
    MoveGroupMark(GROUP_LAND_COLOUR, ColourItem(380, index));
}

void SetWaterColor(int32_t index) {
    GlobeSettings.waterColor = index;
    MoveGroupMark(GROUP_WATER_COLOUR, ColourItem(400, index));
}

void SetGridColor(int32_t index) {
    GlobeSettings.gridColor = index;
    // Index 7 has a menu position, 16, but for the grid it clears the mark instead of checking
    // item 256.
    MoveGroupMark(GROUP_GRID_COLOUR, index == 7 ? 0 : ColourItem(240, index));
}

void SetBackColor(int32_t index) {
    GlobeSettings.backColor = index;
    MoveGroupMark(GROUP_BACK_COLOUR, ColourItem(420, index));
}

void SetTwilight(int32_t millidegrees) {
    GlobeSettings.twilight = millidegrees;
    MoveGroupMark(GROUP_TWILIGHT, ItemFor(kTwilightItems, kTwilightCount, millidegrees));
}

void SetRefresh(int32_t seconds) {
    GlobeSettings.refresh = seconds;
    // Values up to 1 share the first item; a value such as 45, which is not in the table, leaves
    // the group unmarked.
    MoveGroupMark(GROUP_REFRESH, seconds <= 1 ? ID_REFRESH_FIRST : ItemFor(kRefreshItems, kRefreshCount, seconds));
    // Raised to at least 1 before ScheduleRefresh is called.
    if (GlobeSettings.refresh <= 0) GlobeSettings.refresh = 1;
    ScheduleRefresh();
}

void SetView(int32_t lat, int32_t lon) {
    // Latitude is clamped but longitude wraps: 95000 becomes 90000, while a longitude of 190000
    // becomes -170000. The comparisons below rely on these normalised values.
    if (lat > 90000) lat = 90000;
    if (lat < -90000) lat = -90000;
    while (lon > 180000) lon -= 360000;
    while (lon < -180000) lon += 360000;
    if (GlobeSettings.spin) GlobeSettings.sunOffset = SunOffsetForViewLon(lon);
    if (lon != GlobeSettings.viewLon || lat != GlobeSettings.viewLat) {
        {
            // Both coordinates change under one lock, so that a reader holding SettingsLock cannot
            // pair a new latitude with an old longitude. The inner block ends the guard before the
            // redraw is requested.
            LockGuard guard(SettingsLock);
            GlobeSettings.viewLat = lat;
            GlobeSettings.viewLon = lon;
        }
        RequestRedraw();
    }
    // Runs for an unchanged view too, so the mark is renewed and UM_VIEWCHANGED posted on every
    // call. Only an exact match with a standard view gets a mark.
    int32_t item = 0;
    for (const ViewItem& view : kStandardViews) {
        if (view.lat == lat && view.lon == lon) item = view.item;
    }
    MoveGroupMark(GROUP_STANDARD_VIEW, item);
    PostToMainWindow(UM_VIEWCHANGED, 0, 0);
}

void SetMenuBar(bool on) {
    GlobeSettings.menuBar = on;
    WindowSetMenuBar(on);
    CheckMenuCommand(ID_MENUBAR, on);
}

void SetTitleBar(bool on) {
    GlobeSettings.titleBar = on;
    WindowSetTitleBar(on);
    CheckMenuCommand(ID_TITLEBAR, on);
}

void SetCircular(bool on) {
    GlobeSettings.circular = on;
    WindowSetCircular(on);
    CheckMenuCommand(ID_CIRCULAR, on);
    RequestRedraw();
}

void SetHover(bool on) {
    GlobeSettings.hover = on;
    WindowSetHover(on);
    CheckMenuCommand(ID_HOVER, on);
}

void SetConsole(bool on) {
    // Unlike the other window switches, this one calls the window only when the state really
    // changes; the mark is renewed either way.
    if (on != (GlobeSettings.console != 0)) {
        WindowSetConsole(on);
        GlobeSettings.console = on;
    }
    CheckMenuCommand(ID_CONSOLE, GlobeSettings.console != 0);
}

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
    if (checkedItem[group] != 0) CheckMenuCommand(checkedItem[group], false);
    checkedItem[group] = item;
    if (item != 0) CheckMenuCommand(item, true);
}

int32_t ColourItem(int32_t base, int32_t index) {
    int32_t k = ColourMenuPosition(index);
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
    return 0;
}
}  // namespace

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
    MoveGroupMark(GROUP_GRID_COLOUR, index == 7 ? 0 : ColourItem(240, index));
}

void SetBackColor(int32_t index) {
    GlobeSettings.backColor = index;
    MoveGroupMark(GROUP_BACK_COLOUR, ColourItem(420, index));
}

void SetTwilight(int32_t millidegrees) {
    static const ValueItem kItems[] = {{0, 361}, {833, 362}, {5000, 365}, {6000, 366}, {12000, 372}, {18000, 378}};
    GlobeSettings.twilight = millidegrees;
    MoveGroupMark(GROUP_TWILIGHT, ItemFor(kItems, 6, millidegrees));
}

void SetRefresh(int32_t seconds) {
    static const ValueItem kItems[] = {{15, 172},  {30, 173},  {60, 174},   {300, 175},  {600, 176},
                                       {900, 177}, {1200, 178}, {1800, 179}, {3600, 180}};
    GlobeSettings.refresh = seconds;
    MoveGroupMark(GROUP_REFRESH, seconds <= 1 ? 171 : ItemFor(kItems, 9, seconds));
    if (GlobeSettings.refresh <= 0) GlobeSettings.refresh = 1;
    ScheduleRefresh();
}

void SetView(int32_t lat, int32_t lon) {
    if (lat > 90000) lat = 90000;
    if (lat < -90000) lat = -90000;
    while (lon > 180000) lon -= 360000;
    while (lon < -180000) lon += 360000;
    if (GlobeSettings.spin) GlobeSettings.sunOffset = SunOffsetForViewLon(lon);
    if (lon != GlobeSettings.viewLon || lat != GlobeSettings.viewLat) {
        {
            LockGuard guard(SettingsLock);
            GlobeSettings.viewLat = lat;
            GlobeSettings.viewLon = lon;
        }
        RequestRedraw();
    }
    int32_t item = 0;
    if (lon == 0) {
        item = lat == 0 ? 209 : (lat == 90000 ? 204 : (lat == -90000 ? 205 : 0));
    }
    if (item == 0 && lat == 0) {
        item = lon == -90000 ? 206 : (lon == 90000 ? 207 : (lon == 180000 ? 208 : 0));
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
    if (on != (GlobeSettings.console != 0)) {
        WindowSetConsole(on);
        GlobeSettings.console = on;
    }
    CheckMenuCommand(ID_CONSOLE, GlobeSettings.console != 0);
}

/*
 * Maps a menu item id to a settings change and reports whether the id was recognised.
 * RunSettingMenuCommand tries the string table first, then twilight, refresh, view, grid and
 * colour items, and last a switch for items with special steps. The first step that knows the id
 * carries it out and ends the search, so id ranges must not overlap. The changes land in the
 * shared GlobeSettings, through ExecuteCommand, a setter or a direct write.
 */
#include "shell/menu_table.h"

#include <cstdio>

#include "core/interpreter.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "resources/resource_ids.h"
#include "shell/menu_state.h"

namespace {
// Items whose whole action is one command string followed by a redraw.
struct StringItem {
    int id;
    const char* command;
};
const StringItem kStringItems[] = {
    {ID_GRID_POLAR, "set gridpolar invert"},      {ID_GRID_TROPIC, "set gridtropic invert"},
    {ID_SUNLIGHT, "set sunlight invert"},         {ID_SHADING, "set shading invert"},
    {ID_DAY_CLASSIC, "set dayimage classic"},     {ID_DAY_DEFAULT, "set dayimage default"},
    {ID_DAY_FILE, "set dayimage file"},           {ID_NIGHT_CLASSIC, "set nightimage classic"},
    {ID_NIGHT_DEFAULT, "set nightimage default"}, {ID_NIGHT_FILE, "set nightimage file"},
    {ID_NIGHT_HALFDAY, "set nightimage halfday"}, {ID_NIGHT_DARKDAY, "set nightimage darkday"},
    {ID_NIGHT_BLACK, "set nightimage black"},
};

// Choosing the spacing that is already shown turns that grid off, so one
// item both shows and hides its lines.
void ToggleGridSpacing(bool latitude, int32_t degrees) {
    const GlobeSettingsRecord& s = GlobeSettings;
    bool shown;
    if (latitude) {
        // The last arm takes whatever is not 10, 15 or 30, which is how the equator item's 90
        // reads gridLat90.
        shown = degrees == 10 ? s.gridLat10 : degrees == 15 ? s.gridLat15 : degrees == 30 ? s.gridLat30 : s.gridLat90;
    } else {
        shown = degrees == 10 ? s.gridLon10 : degrees == 15 ? s.gridLon15 : s.gridLon30;
    }
    char command[40];
    // With the 15 degree longitude grid hidden this gives "set gridlon 15"; with it shown, "set
    // gridlon 0".
    snprintf(command, sizeof command, "set %s %i", latitude ? "gridlat" : "gridlon",
             shown ? 0 : static_cast<int>(degrees));
    ExecuteCommand(command);
}

// The pointer carries no length, so count must match the array; a new entry needs its caller's
// number raised too.
void RunAll(const char* const* commands, int count) {
    for (int i = 0; i < count; ++i) ExecuteCommand(commands[i]);
}

bool RunViewCommand(int id) {
    // Both start at the current view, so an item that changes one coordinate can pass the other on
    // as it stands.
    int32_t lat = GlobeSettings.viewLat, lon = GlobeSettings.viewLon;
    if (StandardViewForMenuItem(id, &lat, &lon)) {
        SetView(lat, lon);
        return true;
    }
    switch (id) {
    case ID_SNAP_EQUATOR:
        SetView(0, lon);
        return true;
    case ID_SNAP_GREENWICH:
        SetView(lat, 0);
        return true;
    case ID_ROTATE_WEST:
        SetView(lat, lon - 30000);
        return true;
    case ID_ROTATE_EAST:
        SetView(lat, lon + 30000);
        return true;
    case ID_TILT_NORTH:
        SetView(lat + 15000, lon);
        return true;
    case ID_TILT_SOUTH:
        SetView(lat - 15000, lon);
        return true;
    default:
        return false;
    }
}

bool RunGridCommand(int id) {
    static const int32_t kSpacing[3] = {10, 15, 30};
    // Indexing kSpacing by the distance from the first id needs the 10, 15 and 30 items to have
    // consecutive ids in that order.
    if (id >= ID_GRIDLON_10 && id <= ID_GRIDLON_30) {
        ToggleGridSpacing(false, kSpacing[id - ID_GRIDLON_10]);
    } else if (id >= ID_GRIDLAT_10 && id <= ID_GRIDLAT_30) {
        ToggleGridSpacing(true, kSpacing[id - ID_GRIDLAT_10]);
    } else if (id == ID_GRID_EQUATOR) {
        ToggleGridSpacing(true, 90);
    } else if (id == ID_GRID_NONE) {
        static const char* const kNone[] = {"set gridlat 0", "set gridlon 0", "set gridpolar off",
                                            "set gridtropic off"};
        RunAll(kNone, 4);
    } else if (id == ID_GRID_ALL) {
        static const char* const kAll[] = {"set gridlat 10", "set gridlon 10", "set gridpolar on", "set gridtropic on"};
        RunAll(kAll, 4);
    } else {
        return false;
    }
    // Reached by every recognised grid item; the final else has already left.
    RequestRedraw();
    return true;
}

// The four colour menus; the grid's has no pale gray, which is not a grid
// colour.
bool RunColourCommand(int id) {
    struct ColourMenu {
        int base;
        int32_t lastK;
        void (*setter)(int32_t);
    };
    static const ColourMenu kMenus[] = {{ID_GRIDCOLOR_BASE, COLOUR_K_GRAY, SetGridColor},
                                        {ID_LANDCOLOR_BASE, COLOUR_K_PALEGRAY, SetLandColor},
                                        {ID_WATERCOLOR_BASE, COLOUR_K_PALEGRAY, SetWaterColor},
                                        {ID_BACKCOLOR_BASE, COLOUR_K_PALEGRAY, SetBackColor}};
    for (const ColourMenu& menu : kMenus) {
        // Positions count from 1, so the base id itself matches nothing, and an id below the base
        // gives a negative k that the test rejects. Base + 3 gives k = 3.
        int32_t k = id - menu.base;
        if (k >= 1 && k <= menu.lastK) {
            menu.setter(ColourForMenuPosition(k));
            RequestRedraw();
            return true;
        }
    }
    return false;
}
}  // namespace

bool RunSettingMenuCommand(int id) {
    for (const StringItem& item : kStringItems) {
        if (item.id == id) {
            ExecuteCommand(item.command);
            RequestRedraw();
            return true;
        }
    }
    int32_t twilight;
    if (TwilightForMenuItem(id, &twilight)) {
        SetTwilight(twilight);
        RequestRedraw();
        return true;
    }
    if (id >= ID_REFRESH_FIRST && id <= ID_REFRESH_LAST) {
        SetRefresh(RefreshForMenuItem(id));
        return true;
    }
    // A helper that returns true has already done its work, and the short circuit keeps the later
    // ones from running.
    if (RunViewCommand(id) || RunGridCommand(id) || RunColourCommand(id)) return true;
    switch (id) {
    case ID_CROSSHAIR:
        // Kept out of kStringItems because that path also requests a redraw.
        ExecuteCommand("set crosshair invert");
        return true;
    case ID_FOCUSRIGHT:
        // No command string runs here, so the menu mark has to be updated by hand.
        GlobeSettings.focusRight = GlobeSettings.focusRight ? 0 : 1;
        CheckMenuCommand(ID_FOCUSRIGHT, GlobeSettings.focusRight != 0);
        return true;
    case ID_SPIN:
        // Must come before the test of spin, which looks at the state after the inversion: SetView
        // runs only when spin has just been turned on.
        ExecuteCommand("set spin invert");
        // The sun offset is taken from the view the user sees now.
        if (GlobeSettings.spin) SetView(GlobeSettings.viewLat, GlobeSettings.viewLon);
        RequestRedraw();
        return true;
    default:
        return false;
    }
}

#pragma once
#include <cstdint>

// Keeping the menus and the view in step with the settings.  Each group
// setter unchecks its group's checked item, stores the value and checks the
// item for it, if the menu has one.

enum MenuGroup {
    GROUP_REFRESH,
    GROUP_TWILIGHT,
    GROUP_GRID_COLOUR,
    GROUP_BACK_COLOUR,
    GROUP_LAND_COLOUR,
    GROUP_WATER_COLOUR,
    GROUP_STANDARD_VIEW,
    GROUP_COUNT
};

// The id of the item that bears each group's check mark (0 = none).
extern int32_t checkedItem[GROUP_COUNT];
// The starting marks that go with the default settings.
void ResetMenuGroups();

void CheckMenuCommand(int id, bool on);
void EnableMenuCommand(int id, bool on);

// The position of a Palette index in the colour menus; 0 for none.
int32_t ColourMenuPosition(int32_t index);
// The colour menus: item id = base + k.  The Palette index of k (1 to 16);
// -1 when k is outside the menu.
int32_t ColourForMenuPosition(int32_t k);
// The values of the twilight, refresh and standard-view items: false (or
// 0 seconds) for other ids.
bool TwilightForMenuItem(int id, int32_t* millidegrees);
int32_t RefreshForMenuItem(int id);
bool StandardViewForMenuItem(int id, int32_t* lat, int32_t* lon);

void SetLandColor(int32_t index);
void SetWaterColor(int32_t index);
void SetGridColor(int32_t index);
void SetBackColor(int32_t index);
void SetTwilight(int32_t millidegrees);
void SetRefresh(int32_t seconds);
void SetView(int32_t lat, int32_t lon);

// The window's own setters that SET reaches.
void SetMenuBar(bool on);
void SetTitleBar(bool on);
void SetCircular(bool on);
void SetHover(bool on);
void SetConsole(bool on);

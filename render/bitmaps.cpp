/*
 * Makes and frees the bitmaps the globe is drawn in, tells the window what to repaint, and reports
 * failures through one alert buffer. CreateGlobeBitmaps adds what Bitmaps lacks and BitmapCleanup
 * frees it, so a new size or background takes a cleanup and then a create. GlobeUntouched starts
 * at the full height, sinks as rows are drawn and is zero after cleanup.
 */
#include "render/bitmaps.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "core/palette.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "platform/window.h"
#include "render/render_state.h"

RenderBitmaps Bitmaps;
UntouchedGlobeRows GlobeUntouched;
Lock* BitmapMutex = NewLock();
Relaxed<uint8_t> alertPending;

namespace {
// The posted message carries this address, not a copy, so the text must not change while
// alertPending is set.
char alertText[401];
}  // namespace

// Text beyond 400 characters is cut. A formatting failure returns before alertPending is set and
// so does not block the next alert.
void RenderAlert(const char* format, ...) {
    if (alertPending) return;  // one alert at a time; later ones are dropped
    va_list args;
    va_start(args, format);
    int length = vsnprintf(alertText, sizeof alertText, format, args);
    va_end(args);
    if (length < 0) return;
    alertPending = 1;
    if (GlobeSettings.diag) ConsolePrintf("=Alert> %s\n", alertText);
    PostToMainWindow(UM_ALERT, reinterpret_cast<intptr_t>(alertText), 0);
}

const char* PendingAlertText() { return alertText; }

bool CreateGlobeBitmaps(int32_t size, int32_t backIndex) {
    // A surface that has bits is left alone: after a failed sprite, a second call keeps the globe
    // and retries the sprite.
    if (!Bitmaps.globe.bits) {
        // A thread that sees the new count must find the matching colour index already there.
        GlobeUntouched.index.store(backIndex);
        GlobeUntouched.count.store(size);
        if (int32_t code = CreateGlobeSurface(size, &Bitmaps.globe)) {
            RenderAlert("Error %ld trying to create shadow bitmap", static_cast<long>(code));
            return false;
        }
        const PaletteEntry& back = Palette[backIndex];
        // A fresh bitmap is already black, and a grey is one byte over and
        // over: only other colours need the pixel loop.
        const bool grey = back.blue == back.green && back.green == back.red;
        for (int32_t row = 0; row < size && !(grey && back.red == 0); ++row) {
            uint8_t* pixel = Bitmaps.globe.bits + static_cast<size_t>(row) * Bitmaps.globe.stride;
            if (grey) {
                memset(pixel, back.red, static_cast<size_t>(size) * 3);
                continue;
            }
            for (int32_t column = 0; column < size; ++column, pixel += 3) {
                pixel[0] = back.blue;
                pixel[1] = back.green;
                pixel[2] = back.red;
            }
        }
        InvalidateWholeWindow();
    }
    if (!Bitmaps.sprite.bits) {
        int step = SPRITE_STEP_NONE;
        if (int32_t code = CreateSpriteSurface(size, &Bitmaps.sprite, &step)) {
            const char* what = step == SPRITE_STEP_CONTEXT ? "Error %lxx trying to create sprite DC"
                               : step == SPRITE_STEP_SELECT ? "Error %lxx trying to select sprite BM"
                                                            : "Error %lxx trying to create sprite bitmap";
            RenderAlert(what, static_cast<unsigned long>(code));
            return false;
        }
    }
    return true;
}

void BitmapCleanup(bool withImages) {
    LockGuard guard(BitmapMutex);
    GlobeUntouched.count.store(0);
    if (int32_t code = DeleteGlobeSurface(&Bitmaps.globe)) {
        ConsolePrintf("DeleteObject globe failed GLE=%li\n", static_cast<long>(code));
    }
    // The context goes first: GDI does not delete a bitmap still selected into one.
    if (int32_t code = DeleteSpriteContext(&Bitmaps.sprite)) {
        ConsolePrintf("DeleteDC sprite failed GLE=%li\n", static_cast<long>(code));
    }
    if (int32_t code = DeleteSpriteBitmap(&Bitmaps.sprite)) {
        ConsolePrintf("DeleteObject sprite failed GLE=%li\n", static_cast<long>(code));
    }
    if (!withImages) return;
    if (int32_t code = DeleteImageSurface(&Bitmaps.day)) {
        ConsolePrintf("DeleteObject day failed GLE=%li\n", static_cast<long>(code));
    }
    if (int32_t code = DeleteImageSurface(&Bitmaps.night)) {
        ConsolePrintf("DeleteObject night failed GLE=%li\n", static_cast<long>(code));
    }
}

// Rows count up from the globe's bottom, so topRow is the larger. With d 100 in a 200 by 200
// client area, rows 99 down to 90 give y 50 to 61 and x 50 to 151, one pixel spare below and at
// the right.
void InvalidateGlobeRows(int32_t topRow, int32_t bottomRow) {
    if (bottomRow > topRow) return;
    int32_t d = GlobeSettings.diameter;
    int32_t ox = (GlobeSettings.clientWidth - d) / 2;
    int32_t oy = (GlobeSettings.clientHeight - d) / 2;
    InvalidateClientArea(ox, oy + d - topRow - 1, ox + d + 1, oy + d - bottomRow + 1);
}

void TouchGlobeRowsFrom(int32_t lowest) {
    // Two threads of one pass lower it at once.
    int32_t count = GlobeUntouched.count.load();
    // A failed exchange reloads count, so the value only sinks: from 400, calls with 300 and 200
    // leave 200 in either order.
    while (lowest < count && !GlobeUntouched.count.compare_exchange_weak(count, lowest)) {
    }
}

void InvalidateWholeWindow() { InvalidateClientArea(0, 0, GlobeSettings.clientWidth, GlobeSettings.clientHeight); }

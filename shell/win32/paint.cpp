// WM_PAINT: the globe bitmap into the window, the margins in the
// background colour.  The RenderThread writes the bitmap's pixels while
// this copies them; the rows it redraws are invalidated again afterwards.
#include <vector>

#include "core/palette.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "render/bitmaps.h"
#include "render/render_state.h"
#include "shell/window_rules.h"
#include "shell/window_shape.h"
#include "shell/win32/viewer.h"

namespace {
// The circular window's copy of the globe: globe pixels that equal the
// colour key are shown in a neighbouring colour, so that only the background
// is transparent.  False when nothing was copied.
bool PaintKeyedGlobe(HDC dc, const PaintPlan& plan) {
    const GlobeSurface& globe = Bitmaps.globe;
    int32_t width = plan.target.right - plan.target.left, height = plan.target.bottom - plan.target.top;
    if (!globe.bits || width <= 0 || height <= 0) return false;
    int32_t stride = ((24 * width + 31) / 32) * 4;
    // Painting runs on the UI thread only; the buffer is kept for the next
    // paint, which is usually of the same rows.
    static std::vector<uint8_t> scratch;
    scratch.resize(static_cast<size_t>(stride) * height);
    GdiFlush();
    CopyGlobeKeepingKey(globe.bits, globe.stride, globe.size, plan.sourceX, plan.sourceY, width, height, scratch.data(),
                        stride);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return SetDIBitsToDevice(dc, plan.target.left, plan.target.top, width, height, 0, 0, 0, height, scratch.data(),
                             &info, DIB_RGB_COLORS) != 0;
}
}  // namespace

LRESULT PaintGlobe(HWND hwnd) {
    // Held for the whole paint: the bitmap must not be deleted under it.
    LockGuard guard(BitmapMutex);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const RECT& r = ps.rcPaint;
    int32_t clientWidth = GlobeSettings.clientWidth, clientHeight = GlobeSettings.clientHeight;
    if (GlobeSettings.diag) {
        ConsolePrintf("Paint: %ld %ld %ld %ld : %ld %ld\n", static_cast<long>(r.left), static_cast<long>(r.right),
                      static_cast<long>(r.top), static_cast<long>(r.bottom), static_cast<long>(clientWidth),
                      static_cast<long>(clientHeight));
    }
    int32_t backIndex = GlobeSettings.circular ? PALETTE_COLOUR_KEY : GlobeSettings.backColor.Get();
    if (backIndex < 0 || backIndex >= PALETTE_SIZE) backIndex = 0;
    HBRUSH back = paletteBrush[backIndex];

    const GlobeSurface& globe = Bitmaps.globe;
    int32_t diameter = GlobeSettings.diameter;
    // A globe of another size is stale until the RenderThread replaces it.
    bool haveGlobe = globe.bits && globe.platform && globe.size == diameter;
    PaintPlan plan = PlanPaint(ClientRect{r.left, r.top, r.right, r.bottom}, clientWidth, clientHeight, diameter,
                               haveGlobe);
    // The circular window's copy changes the colour key inside the globe,
    // which a fill would not.
    int32_t untouchedIndex = -1;
    if (haveGlobe && !GlobeSettings.circular) {
        int32_t untouched = GlobeUntouched.count.load();
        untouchedIndex = GlobeUntouched.index.load();
        if (untouchedIndex >= 0 && untouchedIndex < PALETTE_SIZE) {
            SkipUntouchedRows(&plan, clientHeight, diameter, untouched);
        }
    }
    for (int32_t i = 0; i < plan.fillCount; ++i) {
        RECT fill = {plan.fills[i].left, plan.fills[i].top, plan.fills[i].right, plan.fills[i].bottom};
        FillRect(dc, &fill, back);
    }
    if (plan.fillUntouched) {
        RECT fill = {plan.untouched.left, plan.untouched.top, plan.untouched.right, plan.untouched.bottom};
        FillRect(dc, &fill, paletteBrush[untouchedIndex]);
    }
    if (plan.copy && GlobeSettings.circular && PaintKeyedGlobe(dc, plan)) plan.copy = false;
    if (plan.copy) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, static_cast<HBITMAP>(globe.platform));
        bool copied = old && BitBlt(dc, plan.target.left, plan.target.top, plan.target.right - plan.target.left,
                                    plan.target.bottom - plan.target.top, memory, plan.sourceX, plan.sourceY, SRCCOPY);
        if (!copied) {
            ConsolePrintf("Could not BitBlit to screen, obj=%ld GLE=%ld\n",
                          static_cast<long>(reinterpret_cast<intptr_t>(old)), static_cast<long>(GetLastError()));
        }
        if (old) SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

void ShowDrawnRows(HWND hwnd) {
    // WM_PAINT would come only after every posted message, so a close that
    // a macro posts next would win.
    UpdateWindow(hwnd);
    GdiFlush();
    // A look into the queue that finds nothing is where a window system
    // that batches the window's pixels (Wine's X11 driver) sends them on;
    // a painted window that closes before its thread next waits would
    // otherwise never show them.
    MSG none;
    PeekMessageA(&none, hwnd, WM_NULL, WM_NULL, PM_NOREMOVE);
}

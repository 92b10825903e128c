#include "cli/startup.h"

#include "core/clock.h"
#include "core/settings.h"
#include "macro/command_thread.h"
#include "macro/rexx_host.h"
#include "render/render_thread.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "shell/menu_state.h"
#include "shell/startup_lines.h"

const char kNoRexxText[] =
    "Sorry, Rexx is not installed, so Rexx macros cannot be run.\n\n"
    "For more information, please try https://regina-rexx.sourceforge.io/";

bool StartHeadless(int32_t width, int32_t height) {
    ApplyProgramStartDefaults();
    // The RenderThread first: it decodes the images while the rest starts.
    if (!StartRenderThread()) return false;
    LoadRexxOnFirstUse();
    if (!StartCommandThread()) return false;
    {
        LockGuard guard(SettingsLock);
        GlobeSettings.clientWidth = width;
        GlobeSettings.clientHeight = height;
    }
    GlobeSettings.pixelsPerInch = ScreenPixelsPerInch();
    ApplyWindowDefaults(NowUnixSeconds());
    ResetMenuGroups();
    SignalEvent(RenderStartEvent);
    RunStartupLines();
    return true;
}

bool CanWritePictures() { return true; }

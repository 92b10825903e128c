#include "cli/startup.h"

#include "cli/quick_lines.h"
#include "core/clock.h"
#include "core/settings.h"
#include "core/words.h"
#include "macro/command_thread.h"
#include "macro/rexx_host.h"
#include "render/images.h"
#include "render/render_thread.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "shell/menu_state.h"
#include "shell/startup_lines.h"

const char kNoRexxText[] =
    "Sorry, Rexx is not installed, so Rexx macros cannot be run.\n\n"
    "For more information, please try https://regina-rexx.sourceforge.io/";

bool StartHeadless(int32_t width, int32_t height, bool holdFirstPass) {
    ApplyProgramStartDefaults();
    // The RenderThread first: it decodes the images while the rest starts.
    // The threads are waited for only after the start-up lines, which need
    // neither: a new thread may be woken a millisecond late.
    if (!StartRenderThread() || !StartCommandThread()) return false;
    LoadRexxOnFirstUse();
    {
        LockGuard guard(SettingsLock);
        GlobeSettings.clientWidth = width;
        GlobeSettings.clientHeight = height;
    }
    GlobeSettings.pixelsPerInch = ScreenPixelsPerInch();
    ApplyWindowDefaults(NowUnixSeconds());
    ResetMenuGroups();
    if (!holdFirstPass) ReleaseFirstPass();
    RunStartupLines();
    return WaitForRenderThread() && WaitForCommandThread();
}

void ReleaseFirstPass() {
    static bool released = false;
    if (released) return;
    released = true;
    SignalEvent(RenderStartEvent);
}

bool OnlyChangesSettings(const std::string& line) {
    if (IsQuickLine(line)) return true;
    WordCursor cursor{line.c_str()};
    return KeywordEquals(NextWord(cursor), "SET");
}

void PlanEarlyDecodes(const std::vector<std::string>& commands) {
    // Only a plain SET that names another source counts; anything subtler
    // (a macro, a settings file) leaves the decode to give up on its own
    // once the setting changes.
    bool day = false, night = false;
    for (const std::string& command : commands) {
        WordCursor cursor{command.c_str()};
        if (!KeywordEquals(NextWord(cursor), "SET")) continue;
        const std::string item = NextWord(cursor);
        const std::string value = NextWord(cursor);
        if (value.empty() || KeywordEquals(value, "DEFAULT")) continue;
        if (KeywordEquals(item, "DAYIMAGE")) day = true;
        if (KeywordEquals(item, "NIGHTIMAGE")) night = true;
    }
    SkipEarlyDecodes(day, night);
}

bool CanWritePictures() { return true; }

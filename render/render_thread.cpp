#include "render/render_thread.h"

#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "platform/sync.h"
#include "platform/window.h"

Event* RenderReadyEvent = NewAutoEvent();
Event* RenderStartEvent = NewAutoEvent();

namespace {
void RenderThreadBody(void*) {
    SignalEvent(RenderReadyEvent);
    WaitForEvent(RenderStartEvent, -1);
    while (true) {
        WaitForEvent(RedrawEvent, -1);
        {
            LockGuard guard(SettingsLock);
            GlobeSettings.interruptDrawing = 0;
        }
        PostToMainWindow(UM_DRAWDONE, 0, 0);
    }
}
}  // namespace

bool StartRenderThread() {
    if (!StartThread(RenderThreadBody, nullptr, 32768)) return false;
    return WaitForEvent(RenderReadyEvent, 5000);
}

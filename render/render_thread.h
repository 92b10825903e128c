#pragma once

struct Event;

extern Event* RenderReadyEvent;
extern Event* RenderStartEvent;

// Starts the RenderThread and waits at most 5000 ms for it to be ready.
bool StartRenderThread();

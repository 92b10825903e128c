#include "platform/desktop.h"

// The live window and the desktop background are the X desktop's; Windows
// has the viewer itself.
bool OpenDesktop(std::string* reason) {
    *reason = "--window and --root need an X display; on Windows use Quorvel.exe";
    return false;
}
void DesktopScreenSize(int32_t* width, int32_t* height) { *width = *height = 0; }
bool WatchDesktop(void (*)()) { return false; }
bool OpenGlobeWindow(int32_t, int32_t) { return false; }
void TakeDesktopEvents(DesktopEvents*) {}
void ShowInWindow(int32_t, int32_t, const std::vector<uint8_t>&) {}
void SetGlobeWindowTitle(const std::string&) {}
void ShapeGlobeWindow(int32_t) {}
bool ShowOnRoot(int32_t, int32_t, const std::vector<uint8_t>&, std::string* reason) {
    *reason = "no X display";
    return false;
}

#include "macro/rexx_host.h"

#include "core/messages.h"
#include "platform/window.h"

bool rexxAvailable = false;

int RunRexxMacro(const std::string& /*name*/, const char* /*arguments*/) {
    if (!rexxAvailable) {
        PostToMainWindow(UM_NOREXX, 0, 0);
        return -1;
    }
    return -1;
}

#include "platform/process_copies.h"

#include <windows.h>

// Windows cannot copy a running process; the time-lapse is refused there.
long StartProcessCopy() { return -1; }

bool WaitForProcessCopy(long*, int*) { return false; }

int ProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

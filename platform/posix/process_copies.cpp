/*
 * Forks copies of the process, collects them in whatever order they end, and counts the processors
 * online.
 */
#include "platform/process_copies.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

long StartProcessCopy() {
    pid_t pid = fork();
    return pid < 0 ? -1 : static_cast<long>(pid);
}

// A copy ended by a signal reports status 1; false also means no children are left.
bool WaitForProcessCopy(long* id, int* status) {
    int raw = 0;
    pid_t pid;
    do {
        pid = waitpid(-1, &raw, 0);
    } while (pid < 0 && errno == EINTR);
    if (pid < 0) return false;
    *id = static_cast<long>(pid);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1;
    return true;
}

int ProcessorCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

/* Runs a command as root of a new user namespace (uids and gids 0-65535
 * mapped to themselves) with new mount and pid namespaces, so that the
 * emulated 32-bit userland can mount a private binfmt_misc and its own /proc
 * without touching the host.  The whole tree dies with the caller. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

static void WriteProcFile(pid_t pid, const char *name, const char *text) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/%s", (int)pid, name);
  int fd = open(path, O_WRONLY);
  if (fd < 0 || write(fd, text, strlen(text)) < 0) {
    perror(path);
    exit(1);
  }
  close(fd);
}

static int WaitStatus(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char **argv) {
  int go[2], ready[2];
  char byte;
  if (argc < 2 || pipe(go) || pipe(ready)) return 2;
  pid_t child = fork();
  if (child == 0) {
    close(go[1]);
    close(ready[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (unshare(CLONE_NEWUSER)) {
      perror("unshare user namespace");
      _exit(1);
    }
    /* The parent writes our id maps; only then may we become root in here. */
    if (write(ready[1], "r", 1) != 1 || read(go[0], &byte, 1) != 1) _exit(1);
    if (setresgid(0, 0, 0) || setresuid(0, 0, 0)) {
      perror("setresuid");
      _exit(1);
    }
    if (unshare(CLONE_NEWNS | CLONE_NEWPID)) {
      perror("unshare mount/pid namespace");
      _exit(1);
    }
    pid_t init = fork();
    if (init == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      execvp(argv[1], argv + 1);
      perror(argv[1]);
      _exit(127);
    }
    _exit(WaitStatus(init));
  }
  close(go[0]);
  close(ready[1]);
  if (read(ready[0], &byte, 1) != 1) return 1;
  WriteProcFile(child, "uid_map", "0 0 65536\n");
  WriteProcFile(child, "gid_map", "0 0 65536\n");
  if (write(go[1], "g", 1) != 1) return 1;
  return WaitStatus(child);
}

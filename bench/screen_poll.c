/* Times a program from its start to the moment its finished picture is on
 * the screen, from outside.  Starts the command, then reads 32 rows of the
 * X screen, evenly spread over TOP..TOP+HEIGHT, again and again until the
 * command ends, noting each change.  The program is expected to hold its
 * finished picture for a second or more before it ends (a macro that
 * waits): the state that stayed longest is that picture, and the time it
 * first appeared is printed in milliseconds from the start (-1 when the
 * screen never left its first state).  A poll costs well under a
 * millisecond, so it takes little from the program it watches.  The
 * screen as it was before the start does not count, so the time after the
 * window has gone does not either.
 *   screen_poll TOP HEIGHT -- COMMAND [ARG...] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kRows = 32, kStates = 4096 };

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* FNV-1a over the sampled rows. */
static uint64_t Sample(Display* display, Window root, int width, const int* rows) {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < kRows; ++i) {
        XImage* image = XGetImage(display, root, 0, rows[i], (unsigned)width, 1, AllPlanes, ZPixmap);
        if (!image) return 0;
        for (int x = 0; x < width; ++x) {
            hash = (hash ^ (XGetPixel(image, x, 0) & 0xFFFFFF)) * 1099511628211ull;
        }
        XDestroyImage(image);
    }
    return hash;
}

int main(int argc, char** argv) {
    if (argc < 5 || strcmp(argv[3], "--") != 0) {
        fprintf(stderr, "usage: screen_poll TOP HEIGHT -- COMMAND [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "screen_poll: no display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int top = atoi(argv[1]), span = atoi(argv[2]);
    int rows[kRows];
    for (int i = 0; i < kRows; ++i) rows[i] = top + (int)((long)span * (2 * i + 1) / (2 * kRows));

    static uint64_t hashes[kStates];
    static double since[kStates];
    int states = 0;
    hashes[states] = Sample(display, root, width, rows);
    const double start = NowMs();
    since[states++] = 0;
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    int status;
    while (waitpid(child, &status, WNOHANG) == 0) {
        uint64_t hash = Sample(display, root, width, rows);
        if (hash != hashes[states - 1] && states < kStates) {
            hashes[states] = hash;
            since[states++] = NowMs() - start;
        }
    }
    const double end = NowMs() - start;
    if (getenv("SCREEN_POLL_TRACE")) {
        for (int i = 0; i < states; ++i) fprintf(stderr, "%8.0f ms %016llx\n", since[i], (unsigned long long)hashes[i]);
        fprintf(stderr, "%8.0f ms end\n", end);
    }
    int longest = 0;
    for (int i = 1; i < states; ++i) {
        if (hashes[i] == hashes[0]) continue;  /* the screen without the program */
        double lasted = (i + 1 < states ? since[i + 1] : end) - since[i];
        double best = (longest + 1 < states ? since[longest + 1] : end) - since[longest];
        if (longest == 0 || lasted > best) longest = i;
    }
    printf("%.0f\n", longest == 0 ? -1.0 : since[longest]);
    XCloseDisplay(display);
    return 0;
}

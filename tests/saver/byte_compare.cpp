// Takes the place of fc.exe in the install scripts' test: Wine's fc is a
// stub that calls every pair of files equal, which would make changed
// sample macros look untouched.  "fc /b A B" with the exit codes of the
// real one: 0 the same bytes, 1 different, 2 a file that cannot be read.
#include <cstdio>
#include <cstring>

namespace {
int Compare(const char* a, const char* b) {
    FILE* first = fopen(a, "rb");
    FILE* second = fopen(b, "rb");
    int rc = 2;
    if (first && second) {
        int x, y;
        do {
            x = fgetc(first);
            y = fgetc(second);
        } while (x == y && x != EOF);
        rc = x == y ? 0 : 1;
    }
    if (first) fclose(first);
    if (second) fclose(second);
    return rc;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (strcmp(argv[1], "/b") != 0 && strcmp(argv[1], "/B") != 0)) {
        fputs("usage: fc /b FILE1 FILE2\n", stderr);
        return 2;
    }
    return Compare(argv[2], argv[3]);
}

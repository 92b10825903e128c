// REXX.DLL of the test interpreter.  Its "language" is just enough to
// drive the host: every line of the program is a command for the initial
// environment, except `say TEXT` (through the I/O exit) and `exit N` (the
// numeric result).  The halt exit is tested before each line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/rexx_fixture/convention.h"
#include "tests/rexx_fixture/registry.h"

namespace {
// The published negated error numbers.
const RexxLong kProgramNotFound = -3;
const RexxLong kHalted = -4;
const RexxLong kSystemServiceFailed = -48;
// Returned for an exit list with a code other than RXSIO or RXHLT; it is positive, unlike the
// three codes above.
const RexxLong kBadCall = 1;

// Compares without regard to case, then wants a space or the end of the line, so "EXIT 3" matches
// "exit" but "exits" does not. The character after the word is looked at only once the whole word
// has matched, which keeps the read inside the line.
bool StartsWithWord(const char* line, const char* word) {
    size_t n = strlen(word);
    return _strnicmp(line, word, n) == 0 && (line[n] == '\0' || line[n] == ' ');
}

// The two numbers travel in pointer-sized arguments because CallHostHandler passes three of those
// whatever the handler does with them.
long CallExit(const char* what, void* handler, RexxLong code, RexxLong function, void* parameter) {
    return CallHostHandler(what, handler, reinterpret_cast<void*>(code), reinterpret_cast<void*>(function), parameter);
}

// Asks first and clears second: the handler answers through bit 0 of flags, and the clearing call
// is made only when that bit came back set. Without a halt exit a program cannot be halted.
bool Halted(void* halt) {
    if (!halt) return false;
    RxHaltTestParm test = {0};
    CallExit("halt exit", halt, RXHLT, RXHLTTST, &test);
    if (!(test.flags & 1)) return false;
    CallExit("halt exit", halt, RXHLT, RXHLTCLR, &test);
    return true;
}

// The result string, allocated as callers of this interface release it.
void SetResult(RxString* result, const char* text) {
    size_t length = strlen(text);
    // With GMEM_FIXED the returned handle is the memory's address, so it can be stored as a plain
    // pointer. The extra byte holds the closing zero, which the length leaves out: "7" takes two
    // bytes and has length 1.
    char* copy = static_cast<char*>(GlobalAlloc(GMEM_FIXED, length + 1));
    if (!copy) return;
    memcpy(copy, text, length + 1);
    result->length = static_cast<RexxUlong>(length);
    result->pointer = copy;
}
}  // namespace

extern "C" __declspec(dllexport) RexxLong FIXTURE_ENTRY RexxStart(RexxLong /*argumentCount*/, RxString* /*arguments*/,
                                                                 const char* programName, RxString* /*inStorage*/,
                                                                 const char* environment, RexxLong /*callType*/,
                                                                 RxSysExit* exits, short* returnCode,
                                                                 RxString* result) {
    void* io = nullptr;
    void* halt = nullptr;
    // The list has no count; RXENDLST closes it, and a null list means no exits.
    for (RxSysExit* exit = exits; exit && exit->code != RXENDLST; ++exit) {
        void* handler = FixtureFindHandler(exit->name);
        if (exit->code == RXSIO) {
            io = handler;
        } else if (exit->code == RXHLT) {
            halt = handler;
        } else {
            return kBadCall;
        }
    }
    // Null when the environment has no handler; command lines are then passed over without an
    // error.
    void* commands = FixtureFindHandler(environment);
    FILE* file = programName ? fopen(programName, "rb") : nullptr;
    if (!file) return kProgramNotFound;

    RexxLong rc = 0;
    char line[1024];
    while (fgets(line, sizeof line, file)) {
        // Tested after a line is read but before it runs, so a halt raised by one command stops
        // the next. After the last line there is no further test and the run ends normally.
        if (Halted(halt)) {
            rc = kHalted;
            break;
        }
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0') continue;
        // For "exit 7", atoi starts at the space, skips it and gives 7, while the result text
        // starts one character later, at "7". A bare "exit" gives 0 and "0". The function's own
        // return value stays 0 either way.
        if (StartsWithWord(line, "exit")) {
            *returnCode = static_cast<short>(atoi(line + 4));
            SetResult(result, line[4] ? line + 5 : "0");
            break;
        }
        if (StartsWithWord(line, "say")) {
            const char* text = line[3] ? line + 4 : "";
            RxSioSayParm say = {{static_cast<RexxUlong>(strlen(text)), const_cast<char*>(text)}};
            // Starting from "not handled" sends the text to standard output both when there is no
            // I/O exit and when the exit declines it.
            RexxLong handled = RXEXIT_NOT_HANDLED;
            if (io) handled = CallExit("say exit", io, RXSIO, RXSIOSAY, &say);
            if (handled == RXEXIT_RAISE_ERROR) {
                rc = kSystemServiceFailed;
                break;
            }
            if (handled == RXEXIT_NOT_HANDLED) printf("%s\n", text);
            continue;
        }
        if (commands) {
            // The handler needs somewhere to write its answer and flags, but neither is looked at
            // afterwards.
            char answer[256];
            RxString returned = {sizeof answer, answer};
            unsigned short flags = 0;
            RxString command = {static_cast<RexxUlong>(strlen(line)), line};
            CallHostHandler("subcommand", commands, &command, &flags, &returned);
        }
    }
    fclose(file);
    return rc;
}

// Variables are not kept: a request simply succeeds.
extern "C" __declspec(dllexport) RexxUlong FIXTURE_ENTRY RexxVariablePool(ShvBlock* request) {
    for (ShvBlock* block = request; block; block = block->next) block->result = RXSHV_OK;
    return RXSHV_OK;
}

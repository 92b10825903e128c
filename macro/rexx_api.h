#pragma once
#include <cstdint>

// The records, constants and call signatures of the Rexx application
// programming interface, as far as the host uses them.  The interpreter is
// a library found at run time, so nothing here links against it.
//
// The interface is written in terms of ULONG and LONG, which each platform
// gives its own width: 32 bits on Windows (where `long` is 32-bit), the
// machine word on LP64 systems such as Linux x86_64.  C's `long` has
// exactly that width on every platform we build for, so the records use it
// and stay layout-compatible without per-platform declarations.
typedef unsigned long RexxUlong;
typedef long RexxLong;

// Windows i686 interpreters use the standard call convention (APIENTRY);
// elsewhere the platform's only convention applies.
#if defined(_WIN32) && defined(__i386__)
#define REXX_ENTRY __attribute__((stdcall))
#else
#define REXX_ENTRY
#endif

// A counted string (RXSTRING); the characters are not terminated.
struct RxString {
    RexxUlong length;
    char* pointer;
};

// One entry of the exit list (RXSYSEXIT); the list ends with code 0.
struct RxSysExit {
    const char* name;
    RexxLong code;
};

// A shared variable request block (SHVBLOCK).
struct ShvBlock {
    ShvBlock* next;
    RxString name;
    RxString value;
    RexxUlong nameLength;
    RexxUlong valueLength;
    unsigned char code;
    unsigned char result;  // set by the interpreter
};

// The I/O exit's parameter for say and trace lines (RXSIOSAY_PARM).
struct RxSioSayParm {
    RxString line;
};

// The halt exit's parameter (RXHLTTST_PARM): bit 0 is the halt flag.
struct RxHaltTestParm {
    uint32_t flags;
};

enum {
    RXCOMMAND = 0,

    RXSIO = 5,
    RXSIOSAY = 1,
    RXSIOTRC = 2,
    RXHLT = 7,
    RXHLTCLR = 1,
    RXHLTTST = 2,
    RXENDLST = 0,

    RXEXIT_HANDLED = 0,
    RXEXIT_NOT_HANDLED = 1,
    RXEXIT_RAISE_ERROR = -1,

    RXSUBCOM_OK = 0,
    RXSUBCOM_FAILURE = 2,

    RXSHV_SET = 0,
    RXSHV_OK = 0,
    RXSHV_NEWV = 1,
};

// Handlers the host registers.
typedef RexxUlong(REXX_ENTRY* RexxSubcomHandler)(RxString* command, unsigned short* flags, RxString* returnString);
typedef RexxLong(REXX_ENTRY* RexxExitHandler)(RexxLong exitCode, RexxLong function, void* parameter);

// The four entry points of the interpreter.  RexxStart reports failures as
// negated error numbers, so its result is read as signed.
typedef RexxLong(REXX_ENTRY* RexxStartCall)(RexxLong argumentCount, RxString* arguments, const char* programName,
                                            RxString* inStorage, const char* environment, RexxLong callType,
                                            RxSysExit* exits, short* returnCode, RxString* result);
typedef RexxUlong(REXX_ENTRY* RexxVariablePoolCall)(ShvBlock* request);
typedef RexxUlong(REXX_ENTRY* RexxRegisterSubcomExeCall)(const char* environment, RexxSubcomHandler handler,
                                                         unsigned char* userArea);
typedef RexxUlong(REXX_ENTRY* RexxRegisterExitExeCall)(const char* exitName, RexxExitHandler handler,
                                                       unsigned char* userArea);

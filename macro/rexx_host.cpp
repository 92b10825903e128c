#include "macro/rexx_host.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/messages.h"
#include "core/query.h"
#include "core/settings.h"
#include "core/words.h"
#include "macro/macro_state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/rexx_binding.h"
#include "platform/window.h"

bool rexxAvailable = false;

namespace {
// Commands and say lines from a program are held to the interpreter's own
// command limit.
const RexxUlong kStringLimit = 200;

RexxEntryPoints rexx = {};

// The handlers are registered by the first Rexx macro and stay registered.
bool rexxRegistered = false;

// Set for the rest of the run when the interpreter refuses a program whose
// exit list names the halt exit (not every interpreter offers that exit).
// Halts then reach the program through RexxSetHalt: raised from the
// handlers the interpreter does call (after each command and each say or
// trace line), and, for a loop that issues neither, from the binding's
// interruption when InterruptRexxMacro asks.  Read by the halting thread.
Relaxed<bool> haltExitRefused{false};

RxSysExit exitList[] = {{"GLSIO", RXSIO}, {"GLHLT", RXHLT}, {nullptr, RXENDLST}};
RxSysExit exitListWithoutHalt[] = {{"GLSIO", RXSIO}, {nullptr, RXENDLST}};

unsigned char userArea[8] = {};

// With LoadRexxOnFirstUse: whether the first use is still to come, and
// whether the binding is complete (a halting thread must not read the
// entry points while the first use writes them).
std::atomic<bool> bindOnFirstUse{false};
std::atomic<bool> bindingComplete{true};
std::once_flag firstUse;

void BindOnFirstUse() {
    if (!bindOnFirstUse.load(std::memory_order_acquire)) return;
    std::call_once(firstUse, [] {
        LoadRexx();
        bindingComplete.store(true, std::memory_order_release);
    });
}

void RegisterHandlers() {
    if (rexxRegistered) return;
    RexxUlong rc = rexx.registerSubcom("GLOBE", GlobeSubcomHandler, userArea);
    if (rc != 0 && GlobeSettings.diag) ConsolePrintf("RRSE failed, RC=%li\n", static_cast<long>(rc));
    rc = rexx.registerExit("GLSIO", SioExitHandler, userArea);
    if (rc != 0 && GlobeSettings.diag) ConsolePrintf("RREE failed, RC=%li\n", static_cast<long>(rc));
    rc = rexx.registerExit("GLHLT", HaltExitHandler, userArea);
    if (rc != 0 && GlobeSettings.diag) ConsolePrintf("RREE2 failed, RC=%li\n", static_cast<long>(rc));
    rexxRegistered = true;
}

// The halt flag of the running macro's level; null outside a macro.
Relaxed<uint8_t>* LevelHaltFlag() {
    if (macroDepth < 1 || macroDepth > MACRO_DEPTH_LIMIT) return nullptr;
    return &rexxHaltFlags[macroDepth - 1];
}

// What the halt exit's test and clear would do together, at the level that
// runs now.  Called in signal context on the thread that runs the macro:
// lock-free atomics only, no printing.
bool TakeLevelHalt() {
    Relaxed<uint8_t>* flag = LevelHaltFlag();
    if (!flag || !*flag) return false;
    *flag = 0;
    return true;
}

// Does what the halt exit would do at its next test, for an interpreter
// that refused it: report the level's flag once and clear it.
void RaiseHaltWithoutExit() {
    if (!haltExitRefused || !rexx.setHalt || !TakeLevelHalt()) return;
    if (GlobeSettings.diag) ConsolePrintf("Raising Halt at level %d\n", static_cast<int>(macroDepth - 1));
    rexx.setHalt(0, 0);
}

// The interpreter looks a bare file name up along its own search path,
// which need not hold the working directory where MACRO found the file.
std::string ProgramPath(const std::string& name) {
    if (PathHasFolder(name.c_str())) return name;
    return "./" + name;
}

RexxLong StartProgram(const std::string& path, RxString* argument, short* returnCode, RxString* result) {
    if (!haltExitRefused) {
        RexxLong rc = rexx.start(1, argument, path.c_str(), nullptr, "GLOBE", RXCOMMAND, exitList, returnCode,
                                 result);
        // A positive result is a refusal before the program ran.
        if (rc <= 0) return rc;
        *returnCode = 0;
        *result = RxString{0, nullptr};
        // The handlers must know before the program runs.
        haltExitRefused = true;
        rc = rexx.start(1, argument, path.c_str(), nullptr, "GLOBE", RXCOMMAND, exitListWithoutHalt, returnCode,
                        result);
        // Refused again: the halt exit was not the reason.
        if (rc > 0) haltExitRefused = false;
        return rc;
    }
    return rexx.start(1, argument, path.c_str(), nullptr, "GLOBE", RXCOMMAND, exitListWithoutHalt, returnCode,
                      result);
}

void SetReturnZero(RxString* returnString) {
    if (returnString->pointer) {
        // Counted: no terminator, which the buffer may have no room for.
        returnString->length = 1;
        returnString->pointer[0] = '0';
    } else {
        returnString->length = 0;
    }
}
}  // namespace

bool LoadRexx() {
    RexxEntryPoints found;
    rexxAvailable = BindRexx(&found);
    if (rexxAvailable && found.start != rexx.start) {
        // Another interpreter knows nothing of the first one's registrations.
        rexx = found;
        rexxRegistered = false;
        haltExitRefused = false;
    }
    return rexxAvailable;
}

void UnloadRexx() { rexxAvailable = false; }

void LoadRexxOnFirstUse() {
    bindingComplete.store(false, std::memory_order_relaxed);
    bindOnFirstUse.store(true, std::memory_order_release);
}

void InterruptRexxMacro() {
    if (!bindingComplete.load(std::memory_order_acquire)) return;  // no Rexx macro has run yet
    if (!haltExitRefused || !rexx.interruptProgram) return;  // the halt exit sees the flags itself
    rexx.interruptProgram(TakeLevelHalt);
}

void CopyRexxString(char* destination, RexxUlong length, const char* characters) {
    RexxUlong n = length < kStringLimit ? length : kStringLimit;
    for (RexxUlong i = 0; i < n; ++i) destination[i] = characters[i] == '\0' ? ' ' : characters[i];
    destination[n] = '\0';
}

RexxUlong REXX_ENTRY GlobeSubcomHandler(RxString* command, unsigned short* flags, RxString* returnString) {
    *flags = RXSUBCOM_OK;
    if (command->length > kStringLimit) {
        ConsolePrintf("Command string too long to handle\n");
        *flags = RXSUBCOM_FAILURE;
        // RC would otherwise be whatever the interpreter's buffer held.
        SetReturnZero(returnString);
        return static_cast<RexxUlong>(-2);
    }
    char text[kStringLimit + 1];
    CopyRexxString(text, command->length, command->pointer);
    // A MACRO command nests here: the next macro runs at the next level.
    int rc = ExecuteCommand(text);
    // The program's RC is "0" whatever the command did: commands report
    // their own errors.
    SetReturnZero(returnString);
    RaiseHaltWithoutExit();
    return static_cast<RexxUlong>(static_cast<RexxLong>(rc));
}

RexxLong REXX_ENTRY SioExitHandler(RexxLong exitCode, RexxLong function, void* parameter) {
    if (exitCode != RXSIO) return RXEXIT_RAISE_ERROR;
    if (function != RXSIOSAY && function != RXSIOTRC) return RXEXIT_NOT_HANDLED;
    const RxSioSayParm* say = static_cast<const RxSioSayParm*>(parameter);
    if (say->line.length > kStringLimit) {
        // The interpreter reports its errors as trace lines, which quote the
        // program's source: raising an error for a long one would report it
        // again, without end.  It writes such a line itself.
        return function == RXSIOTRC ? RXEXIT_NOT_HANDLED : RXEXIT_RAISE_ERROR;
    }
    char line[kStringLimit + 1];
    CopyRexxString(line, say->line.length, say->line.pointer);
    ConsolePrintf("%s\n", line);
    RaiseHaltWithoutExit();
    return RXEXIT_HANDLED;
}

RexxLong REXX_ENTRY HaltExitHandler(RexxLong exitCode, RexxLong function, void* parameter) {
    if (exitCode != RXHLT) return RXEXIT_RAISE_ERROR;
    Relaxed<uint8_t>* flag = LevelHaltFlag();
    if (function == RXHLTTST) {
        bool halt = flag && *flag;
        static_cast<RxHaltTestParm*>(parameter)->flags = halt ? 1 : 0;
        if (halt && GlobeSettings.diag) ConsolePrintf("Raising Halt at level %d\n", static_cast<int>(macroDepth - 1));
    } else if (function == RXHLTCLR) {
        if (flag) *flag = 0;
        if (GlobeSettings.diag) ConsolePrintf("Clearing Halt at level %d\n", static_cast<int>(macroDepth - 1));
    }
    return RXEXIT_HANDLED;
}

int RunRexxMacro(const std::string& name, const char* arguments) {
    BindOnFirstUse();
    if (!rexxAvailable) {
        PostToMainWindow(UM_NOREXX, 0, 0);
        return -1;
    }
    RegisterHandlers();
    if (macroDepth >= MACRO_DEPTH_LIMIT) return -2;
    if (!arguments) arguments = "";

    BeginMacro();
    if (GlobeSettings.diag) ConsolePrintf("Calling macro '%s' with '%s'...\n", name.c_str(), arguments);
    // The interpreter only reads the argument: it is passed without a copy.
    RxString argument = {static_cast<RexxUlong>(strlen(arguments)), const_cast<char*>(arguments)};
    short returnCode = 0;
    RxString result = {0, nullptr};
    RexxLong rc = StartProgram(ProgramPath(name), &argument, &returnCode, &result);
    if (rc == 0) {
        if (result.length > 0) rc = returnCode;
    } else {
        if (rc < 0) rc = -rc;
        if (rc == 3) {
            ShowResult("Could not find the macro file '%s'\n", name.c_str());
        } else if (rc == 4) {
            // Nested macros end silently: the outermost one reports.
            if (macroDepth == 1) ShowResult("Macro '%s' halted\n", name.c_str());
        } else {
            ShowResult("Sorry, REXX error %i running macro '%s' with arguments '%s'", static_cast<int>(rc),
                       name.c_str(), arguments);
        }
    }
    // An empty result may still have been allocated.
    if (result.pointer) rexx.releaseResult(result.pointer);
    EndMacro();
    return static_cast<int>(rc);
}

int ExtractToRexx(const char* text) {
    std::string copy = text ? text : "";
    WordCursor cursor = {copy.c_str()};
    std::string word = NextWord(cursor);
    if (word.empty()) {
        ConsolePrintf("No item given.  Try 'EXTRACT item [item]...'\n");
        return 2;
    }
    while (!word.empty()) {
        std::string item = UpperCase(word);
        std::string value;
        if (!QueryItem(item, &value)) return 1;
        // Without an interpreter there is no variable pool to call: the
        // user learns why as a Rexx macro would tell them.
        BindOnFirstUse();
        if (!rexxAvailable) {
            PostToMainWindow(UM_NOREXX, 0, 0);
            return -1;
        }
        ShvBlock request = {};
        request.next = nullptr;
        request.name = RxString{static_cast<RexxUlong>(item.size()), &item[0]};
        request.value = RxString{static_cast<RexxUlong>(value.size()), &value[0]};
        request.nameLength = static_cast<RexxUlong>(item.size());
        request.valueLength = static_cast<RexxUlong>(value.size());
        request.code = RXSHV_SET;
        RexxUlong rc = rexx.variablePool(&request);
        if (rc != RXSHV_OK && rc != RXSHV_NEWV) {
            ConsolePrintf("%s: return code from RxVar was %i\n", "Quorvel", static_cast<int>(rc));
            return static_cast<int>(rc);
        }
        word = NextWord(cursor);
    }
    return 0;
}

int ExtractCommand(Command& command) { return ExtractToRexx(command.cursor.rest); }

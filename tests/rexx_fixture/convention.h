#pragma once
// The interpreter's calling convention, spelt out here instead of taken
// from the host's header: were the host to declare its handlers or the
// imported entry points with another convention, the two sides would
// disagree, as they would with a real 32-bit interpreter.
#if defined(__i386__)
#define FIXTURE_ENTRY __attribute__((stdcall))
#else
#define FIXTURE_ENTRY
#endif

typedef long(FIXTURE_ENTRY* FixtureHandler)(void* first, void* second, void* third);

// Calls a host handler (every one of them takes three word-sized
// arguments) and checks that the stack pointer came back where it was: on
// 32-bit Windows a handler of the wrong convention leaves it off by the
// size of its arguments, which an optimised caller may not notice at once.
// A mismatch ends the process with a line naming the handler.
long CallHostHandler(const char* what, void* handler, void* first, void* second, void* third);

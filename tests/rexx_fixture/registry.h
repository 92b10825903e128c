#pragma once
#include "macro/rexx_api.h"

#if defined(QV_FIXTURE_REGISTRY)
#define QV_FIXTURE_API __declspec(dllexport)
#else
#define QV_FIXTURE_API __declspec(dllimport)
#endif

// What REXXAPI.DLL of the test interpreter shares with its REXX.DLL: the
// handlers registered by name (null when none is).
extern "C" QV_FIXTURE_API void* FixtureFindHandler(const char* name);

#pragma once
#include <cstdint>

#include "render/render_state.h"

// The surface pass written out plainly, one step after the other, with no
// attempt at speed: every pixel recomputes what it needs and every
// condition is tested where the algorithm states it.  The tests and the
// benchmark compare SurfacePass against it pixel by pixel, so it must call
// LSQRT with the same arguments in the same order as the real pass (LSQRT
// starts from its previous result, and the start can change the last bit).
// Same inputs, globals and outputs as SurfacePass.
bool ReferenceSurfacePass(const PassInputs& inputs, int32_t* resumeRows);

// The one place that includes the GL ES 2 headers, plus the switch that says whether a GL context is
// live. Textures and programs touch GL only while it is on; under the null renderer it stays off, so
// layout code runs unchanged without a context.
#pragma once

#include <GLES2/gl2.h>

namespace lx::gl {

bool available();
// Set by whoever makes a context current (the desktop window, the offscreen backend, tests).
// Turning it on after it was off means a new context: GL objects of the old one are gone.
void setAvailable(bool on);
// Counts the contexts made so far; objects remember the one they were made in.
unsigned contextGeneration();
// Reports every pending GL error on stderr naming `where`; true when there was none.
bool checkErrors(const char* where);

} // namespace lx::gl

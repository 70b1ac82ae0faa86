// The one place that includes the GL ES 2 headers, plus the switch that says whether a GL context is
// live. Textures and programs touch GL only while it is on; under the null renderer it stays off, so
// layout code runs unchanged without a context.
#pragma once

#include <GLES2/gl2.h>

namespace lx::gl {

bool available();
// Set by whoever makes a context current (the desktop window, the offscreen backend, tests).
void setAvailable(bool on);
// Reports every pending GL error on stderr naming `where`; true when there was none.
bool checkErrors(const char* where);

} // namespace lx::gl

// A count of the changes a frame can show without any of its quads changing: a texture's pixels
// replaced, a program state's uniform set. The director redraws an unchanged scene when it moved.
#pragma once

namespace lx {

unsigned renderVersion();
void bumpRenderVersion();

} // namespace lx

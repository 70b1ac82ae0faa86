// Work done ahead of need (decoding pictures before a frame asks for them) must not take a core from
// the work it runs ahead of: the window coming up, the frame being drawn.
#pragma once

namespace lx {

// Asks the system to run the calling thread only when no other thread wants its core. Where the system
// has no such class, the thread keeps its priority.
void runThisThreadInTheBackground();

} // namespace lx

#include "engine/core/ThreadPriority.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#endif

namespace lx {

void runThisThreadInTheBackground() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Any thread may lower itself to the idle class; none needs a privilege for it.
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
#endif
}

} // namespace lx

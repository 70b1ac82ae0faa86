#include "StdoutTracker.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

bool gAtLineStart = true;

#ifndef __EMSCRIPTEN__
ssize_t writeToFd1(void*, const char* buf, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(STDOUT_FILENO, buf + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? ssize_t(done) : -1;
        }
        done += size_t(n);
    }
    if (size > 0) gAtLineStart = buf[size - 1] == '\n';
    return ssize_t(size);
}
#endif

} // namespace

void installStdoutTracker() {
#ifndef __EMSCRIPTEN__ // the browser's console is written a whole line at a time: nothing to track
    static bool installed = false;
    if (installed) return;
    cookie_io_functions_t io = {nullptr, writeToFd1, nullptr, nullptr};
    FILE* tracked = fopencookie(nullptr, "w", io);
    if (!tracked) return;
    std::fflush(stdout);
    setvbuf(tracked, nullptr, _IOLBF, 0);
    stdout = tracked;
    installed = true;
#endif
}

bool stdoutAtLineStart() {
    std::fflush(stdout);
    return gAtLineStart;
}

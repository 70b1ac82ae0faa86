#include "StdoutTracker.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

bool gAtLineStart = true;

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

} // namespace

void installStdoutTracker() {
    static bool installed = false;
    if (installed) return;
    cookie_io_functions_t io = {nullptr, writeToFd1, nullptr, nullptr};
    FILE* tracked = fopencookie(nullptr, "w", io);
    if (!tracked) return;
    std::fflush(stdout);
    setvbuf(tracked, nullptr, _IOLBF, 0);
    stdout = tracked;
    installed = true;
}

bool stdoutAtLineStart() {
    std::fflush(stdout);
    return gAtLineStart;
}

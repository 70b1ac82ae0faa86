/*
 * Folds lines that repeat within a frame. installStdoutTracker swaps stdout and stderr for cookie
 * streams that feed gOut and gErr; the first copy of a line is written once it is complete, and
 * later copies are only counted. endOutputFrame, run by the Director's hook and at exit, writes
 * the counts and starts afresh. Under Emscripten only the plain path of writeStdoutLine remains.
 */
#include "StdoutTracker.h"

#include "engine/core/Director.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

#ifndef __EMSCRIPTEN__
bool writeAll(int fd, const char* buf, size_t size) {
    size_t done = 0;
    while (done < size) {
        // write may take only part of the buffer, so the loop goes on from done. An interrupted
        // call is retried; another error drops the rest.
        ssize_t n = ::write(fd, buf + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// One folded stream: whole lines are compared with the lines of the current frame.
struct FoldedStream {
    explicit FoldedStream(int descriptor) : fd(descriptor) {}
    int fd;
    bool atLineStart = true;
    // The unfinished line; once part of it has been written (see flushPartial), its end is not folded.
    std::string partial;
    bool partialStarted = false;
    // Maps a line, newline included, to the copies held back after the first: a line printed three
    // times holds 2.
    std::unordered_map<std::string, size_t> heldBack;
    std::vector<std::string> repeated; // lines with copies held back, in the order they first repeated

    void raw(const std::string& text) {
        if (text.empty()) return;
        writeAll(fd, text.data(), text.size());
        atLineStart = text.back() == '\n';
    }
    void line(std::string text) {
        // The start of this line is already out, so its end must follow as it is and cannot be
        // counted as a repeat.
        if (partialStarted) {
            partialStarted = false;
            raw(text);
            return;
        }
        auto seen = heldBack.emplace(text, 0);
        if (seen.second) {
            raw(text);
            return;
        }
        if (seen.first->second++ == 0) repeated.push_back(std::move(text));
    }
    void write(const char* buf, size_t size) {
        partial.append(buf, size);
        size_t start = 0;
        for (size_t nl = partial.find('\n'); nl != std::string::npos; nl = partial.find('\n', start)) {
            // 'a\nb' passes 'a\n' on and keeps 'b' until its newline comes or the partial text is
            // flushed.
            line(partial.substr(start, nl + 1 - start));
            start = nl + 1;
        }
        partial.erase(0, start);
    }
    void flushPartial() {
        if (partial.empty()) return;
        raw(partial);
        partial.clear();
        partialStarted = true;
    }
    void endFrame() {
        flushPartial();
        for (const std::string& text : repeated) {
            // Every text here came from write's cut after a newline, so dropping the last
            // character removes just that. 'hit' printed three times gives 'hit (repeated 2
            // times)'.
            std::string notice = text.substr(0, text.size() - 1) + " (repeated " +
                                 std::to_string(heldBack[text]) + " times)\n";
            raw(notice);
        }
        repeated.clear();
        heldBack.clear();
    }
};

FoldedStream gOut(STDOUT_FILENO);
FoldedStream gErr(STDERR_FILENO);
bool gInstalled = false;

template <FoldedStream& stream> ssize_t writeFolded(void*, const char* buf, size_t size) {
    stream.write(buf, size);
    // Reports the whole buffer as taken even if the descriptor failed, so stdio sees no error on
    // the stream.
    return ssize_t(size);
}

FILE* foldedFile(cookie_write_function_t* writer, int mode) {
    cookie_io_functions_t io = {nullptr, writer, nullptr, nullptr};
    FILE* f = fopencookie(nullptr, "w", io);
    if (f) setvbuf(f, nullptr, mode, 0);
    return f;
}
#endif

} // namespace

void installStdoutTracker() {
#ifndef __EMSCRIPTEN__ // the browser's console is written a whole line at a time: nothing to track
    if (gInstalled) return;
    FILE* out = foldedFile(writeFolded<gOut>, _IOLBF);
    FILE* err = foldedFile(writeFolded<gErr>, _IONBF);
    if (!out || !err) return;
    // Text still buffered in the old streams has to go out before the new ones write.
    std::fflush(stdout);
    std::fflush(stderr);
    stdout = out;
    stderr = err;
    gInstalled = true;
    lx::Director::get()->setEndOfFrameHook(endOutputFrame);
    // Lines repeated after the last frame still get their count.
    std::atexit(endOutputFrame);
#endif
}

void writeStdoutLine(const std::string& line) {
#ifndef __EMSCRIPTEN__
    if (gInstalled) {
        // The order matters: stdio's buffer goes into gOut, then the unfinished line goes out,
        // then a newline if needed, so the new line stands alone and is never folded.
        std::fflush(stdout);
        gOut.flushPartial();
        if (!gOut.atLineStart) gOut.raw("\n");
        gOut.raw(line + "\n");
        // That newline closed the unfinished line; left set, the flag would let the next line pass
        // unfolded.
        gOut.partialStarted = false;
        return;
    }
#endif
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void endOutputFrame() {
#ifndef __EMSCRIPTEN__
    if (!gInstalled) return;
    // Empties stdio's buffers into the folded streams first, so this frame's text is counted in
    // this frame.
    std::fflush(stdout);
    std::fflush(stderr);
    gOut.endFrame();
    gErr.endFrame();
#endif
}

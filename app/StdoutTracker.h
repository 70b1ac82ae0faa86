// `dump -` must start on a fresh line even when the game's own diagnostics (printf, puts) left a
// line unfinished. Standard output is routed through a stream that remembers its last byte.
#pragma once

void installStdoutTracker();
// Flushes standard output and tells whether the last byte written was a newline (or nothing was).
bool stdoutAtLineStart();

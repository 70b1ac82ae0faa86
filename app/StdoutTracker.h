// Standard output and standard error of the executable go through streams that fold repeats: a line
// written again within one frame is held back, and when the frame ends one line
// "<the line> (repeated N times)" tells how many copies were held back, so content missing from
// every frame's drawing cannot bury the rest of the output. Standard output also remembers its last
// byte: `dump -` must start on a fresh line even when a diagnostic left one unfinished.
#pragma once

#include <string>

void installStdoutTracker();
// Writes one whole line to standard output, on a fresh line and never folded (the runner's dumps).
void writeStdoutLine(const std::string& line);
// Ends the frame's folding: the held-back counts are written and every line may print again.
void endOutputFrame();

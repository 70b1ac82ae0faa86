// The game's own drawing programs, each built on first request and kept for the whole run.
// Callers wrap one in a program state of their own when they need per-node uniforms.
#pragma once

namespace lx {
class Program;
}

class Shaders {
  public:
    // Plain textured drawing; puts a node back to normal after another program.
    static lx::Program* none();
    // Fades between colour and grey: "u_greyness" (0 to 1) and "u_direction" (1 to grey, -1 back).
    static lx::Program* greyscale();
    // Visibly brighter: the current screen's button on the navigation bar.
    static lx::Program* bright();
    // A struck figure: the node's tint, while it runs, turns the picture red instead of darker.
    static lx::Program* hit();
};

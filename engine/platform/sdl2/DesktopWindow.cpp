/*
 * Starts SDL's video, opens a resizable window with an OpenGL ES 2.0 context and swaps its buffers
 * to show a frame. open() must succeed before present() or setIcon(), which both use window_. Each
 * stage of open() records what it acquired in a member, so the destructor can release a
 * half-finished start as well as a complete one.
 */
#include "engine/platform/sdl2/DesktopWindow.h"

#include "engine/render/GL.h"
#include "engine/storage/FileReader.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <stb_image.h>
#include <vector>

namespace lx {

bool DesktopWindow::open(const char* title, int width, int height, const GLAttributes& attributes, bool vsync,
                         std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL_Init: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // SDL uses these attributes when it creates the window and the context, so setting them after
    // SDL_CreateWindow would be too late for the pixel format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("SDL_CreateWindow: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("SDL_GL_CreateContext (GL ES 2): ") + SDL_GetError();
        return false;
    }
    // Vsync where the driver offers it; pacing by the clock covers drivers that do not.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    return true;
}

void DesktopWindow::setIcon(const std::string& pngFile) {
    std::vector<uint8_t> bytes;
    if (!FileReader::get()->readBytes(pngFile, bytes)) return;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand any PNG to RGBA, which the 32-bit format and the row
    // pitch of w * 4 rely on: 48 pixels across give 192 bytes.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "lumivex: window icon %s: %s\n", pngFile.c_str(), stbi_failure_reason());
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window_, surface); // SDL keeps its own copy
        SDL_FreeSurface(surface);
    } else {
        std::fprintf(stderr, "lumivex: window icon %s: SDL_CreateRGBSurfaceWithFormatFrom: %s\n",
                     pngFile.c_str(), SDL_GetError());
    }
    // The surface borrowed these pixels instead of copying them, so they are freed only after it.
    stbi_image_free(pixels);
}

void DesktopWindow::present() {
    SDL_GL_SwapWindow(window_);
}

DesktopWindow::~DesktopWindow() {
    gl::setAvailable(false);
    // Release runs in reverse of open(): context, window, then SDL itself.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

} // namespace lx

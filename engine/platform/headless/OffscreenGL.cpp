/*
 * Keeps one EGL context, its framebuffer and its renderer in a single shared record, which
 * creation fills and destruction empties. The first request makes the context current, initialises
 * the renderer and then attaches a texture as the drawing target. Later requests find the renderer
 * set, make the same context current again and go straight to the framebuffer. A failed set-up
 * step runs the full tear-down, which copes with a half-filled record.
 */
#include "engine/platform/headless/OffscreenGL.h"

#include "engine/render/GL.h"
#include "engine/render/GLRenderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <memory>

namespace lx {

namespace {

// Each handle starts at its "none" value, which is how the tear-down knows what was made.
struct OffscreenContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE; // only when the display cannot go surfaceless
    GLuint framebuffer = 0, colour = 0;
    // Owned here: callers get a bare pointer that dies with destroyOffscreenGL, also when a later
    // resize fails.
    std::unique_ptr<GLRenderer> renderer;
};

OffscreenContext g_offscreen;

bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name)) {
        // Only a whole space-separated word counts, so a name that merely begins a longer one is
        // passed over. Testing p == list first keeps p[-1] inside the string.
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

EGLDisplay openDisplay() {
    // Without a display this asks for the client extensions; an EGL that has none to report
    // returns null, which hasExtension takes as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

bool makeContext(std::string& error) {
    OffscreenContext& c = g_offscreen;
    c.display = openDisplay();
    EGLint major = 0, minor = 0;
    if (c.display == EGL_NO_DISPLAY || !eglInitialize(c.display, &major, &minor)) {
        error = "eglInitialize failed (no EGL display)";
        // Tear-down then skips its EGL calls, as no display was initialised.
        c.display = EGL_NO_DISPLAY;
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    // Pbuffer support is requested up front because the same configuration serves the fallback
    // surface below.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(c.display, configAttributes, &config, 1, &count) || count < 1) {
        error = "eglChooseConfig found no GL ES 2 configuration";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    c.context = eglCreateContext(c.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (c.context == EGL_NO_CONTEXT) {
        error = "eglCreateContext failed for GL ES 2";
        return false;
    }
    bool surfaceless = hasExtension(eglQueryString(c.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // One pixel is enough: the surface only lets the context become current, while drawing goes to
    // the framebuffer. Otherwise c.surface stays EGL_NO_SURFACE, which the extension permits in
    // eglMakeCurrent.
    if (!surfaceless) {
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        c.surface = eglCreatePbufferSurface(c.display, config, pbuffer);
    }
    if (!eglMakeCurrent(c.display, c.surface, c.surface, c.context)) {
        error = "eglMakeCurrent failed";
        return false;
    }
    gl::setAvailable(true);
    return true;
}

bool makeFramebuffer(int width, int height, std::string& error) {
    OffscreenContext& c = g_offscreen;
    // The names are made once and reused; a new size only replaces the texture's storage.
    if (!c.framebuffer) glGenFramebuffers(1, &c.framebuffer);
    if (!c.colour) glGenTextures(1, &c.colour);
    glBindTexture(GL_TEXTURE_2D, c.colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.colour, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return false;
    }
    // Needs c.renderer, so this runs after the renderer is made. The viewport fills the target,
    // without bars.
    c.renderer->setTarget(c.framebuffer, width, height, Rect(0, 0, float(width), float(height)));
    return true;
}

} // namespace

Renderer* createOffscreenGLRenderer(int widthPixels, int heightPixels, std::string& error) {
    OffscreenContext& c = g_offscreen;
    if (!c.renderer) {
        if (!makeContext(error)) {
            destroyOffscreenGL();
            return nullptr;
        }
        c.renderer = std::make_unique<GLRenderer>();
        if (!c.renderer->init(error)) {
            destroyOffscreenGL();
            return nullptr;
        }
    } else if (!eglMakeCurrent(c.display, c.surface, c.surface, c.context)) {
        // Another context (a window's) may have been current since.
        error = "eglMakeCurrent failed";
        // The record is kept here, unlike in the other failures, so a later call can try again.
        return nullptr;
    } else {
        gl::setAvailable(true);
    }
    if (!makeFramebuffer(widthPixels, heightPixels, error)) {
        destroyOffscreenGL();
        return nullptr;
    }
    return c.renderer.get();
}

void destroyOffscreenGL() {
    OffscreenContext& c = g_offscreen;
    // The renderer goes first, while the context it was initialised in still exists.
    c.renderer.reset();
    if (c.display != EGL_NO_DISPLAY) {
        if (gl::available() && c.framebuffer) glDeleteFramebuffers(1, &c.framebuffer);
        if (gl::available() && c.colour) glDeleteTextures(1, &c.colour);
        // EGL puts off destroying a context that is still current, so it is released first.
        eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (c.surface != EGL_NO_SURFACE) eglDestroySurface(c.display, c.surface);
        if (c.context != EGL_NO_CONTEXT) eglDestroyContext(c.display, c.context);
        eglTerminate(c.display);
    }
    gl::setAvailable(false);
    // Zeroed names make the next creation generate fresh objects instead of reusing ones from the
    // destroyed context.
    c = OffscreenContext();
}

} // namespace lx

// The browser backend: a WebGL 1 context on the page's canvas, driven by the browser's animation
// frames. The game is laid out once for the canvas's first shape held upright (on a landscape screen a
// 9:16 column of its height); later resizes letterbox that frame, as the desktop window does. Time
// advances in fixed 1/60 s ticks paced by the frame clock; the mouse is touch 0 and each finger on the
// canvas keeps one small id (1, 2, ...) from touchstart to touchend.
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TouchIds.h"
#include "engine/render/GL.h"
#include "engine/render/GLRenderer.h"
#include "engine/storage/UserSettings.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace lx {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kTickMs = Director::kTickSeconds * 1000.0;
// A frame that comes a little early still runs its tick, so a 60 Hz display steps once per frame
// instead of alternating between none and two.
constexpr double kEarlyMs = 2.0;
// After a stall (a debugger, a busy page) the clock restarts instead of racing to catch up.
constexpr int kMostTicksPerFrame = 4;

class WebLoop {
  public:
    WebLoop(AppDelegate& app, RunOptions options) : app_(app), options_(std::move(options)) {}
    int start();
    std::string describe() const;

  private:
    static void frameThunk(void* self) { static_cast<WebLoop*>(self)->frame(); }
    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self);
    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);

    void frame();
    // The browser shows what a frame callback drew once that callback has returned, so the next
    // callback or input event reports it to the director before anything else.
    void reportShownFrame();
    void fitCanvas();
    Vec2 toWorld(double cssX, double cssY) const;
    void touch(int type, const EmscriptenTouchEvent& e);
    void mouse(int type, const EmscriptenMouseEvent& e);
    void enterBackground();
    void enterForeground();

    AppDelegate& app_;
    RunOptions options_;
    GLRenderer renderer_;
    TouchIds fingers_;
    double cssWidth_ = 0, cssHeight_ = 0;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    double lastMs_ = -1, owedMs_ = 0;
    bool background_ = false, mouseDown_ = false, firstFrameReported_ = false, frameToReport_ = false;
};

// Pixels of the canvas for its CSS size, at the device pixel ratio, so the game is drawn crisp.
void measureCanvas(double& cssW, double& cssH, int& pw, int& ph) {
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    pw = std::max(1, int(std::lround(cssW * ratio)));
    ph = std::max(1, int(std::lround(cssH * ratio)));
}

void WebLoop::fitCanvas() {
    measureCanvas(cssWidth_, cssHeight_, pixelWidth_, pixelHeight_);
    emscripten_set_canvas_element_size(kCanvas, pixelWidth_, pixelHeight_);
    Size frame = Director::get()->getFrameSize();
    renderer_.setTarget(0, pixelWidth_, pixelHeight_, letterbox(frame, pixelWidth_, pixelHeight_));
    Director::get()->invalidateFrame();
}

Vec2 WebLoop::toWorld(double cssX, double cssY) const {
    double px = cssWidth_ > 0 ? cssX * pixelWidth_ / cssWidth_ : cssX;
    double py = cssHeight_ > 0 ? (cssHeight_ - cssY) * pixelHeight_ / cssHeight_ : cssY; // GL's y runs up
    Rect vp = renderer_.getViewport();
    Director* director = Director::get();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    return {origin.x + float(px - vp.origin.x) * visible.width / vp.size.width,
            origin.y + float(py - vp.origin.y) * visible.height / vp.size.height};
}

std::string WebLoop::describe() const {
    Rect vp = renderer_.getViewport();
    Size visible = Director::get()->getVisibleSize();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"css\":[%.2f,%.2f],\"pixels\":[%d,%d],\"viewport\":[%.1f,%.1f,%.1f,%.1f],"
                  "\"visible\":[%.3f,%.3f],\"background\":%s,\"ticks\":%llu}",
                  cssWidth_, cssHeight_, pixelWidth_, pixelHeight_, vp.origin.x, vp.origin.y, vp.size.width,
                  vp.size.height, visible.width, visible.height, background_ ? "true" : "false",
                  static_cast<unsigned long long>(Director::get()->getTickCount()));
    return buf;
}

void WebLoop::enterBackground() {
    if (background_) return;
    background_ = true;
    mouseDown_ = false;
    fingers_.clear();
    Director::get()->getTouchDispatcher()->cancelAll();
    app_.onEnterBackground();
    // A hidden tab may be discarded without another chance to write.
    UserSettings::get()->flush();
    emscripten_pause_main_loop();
}

void WebLoop::enterForeground() {
    if (!background_) return;
    background_ = false;
    lastMs_ = -1; // the hidden time is not owed
    emscripten_resume_main_loop();
    app_.onEnterForeground();
}

void WebLoop::touch(int type, const EmscriptenTouchEvent& e) {
    TouchDispatcher* touches = Director::get()->getTouchDispatcher();
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (!t.isChanged) continue;
        Vec2 at = toWorld(double(t.clientX), double(t.clientY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            touches->touchBegan(fingers_.begin(t.identifier), at);
            continue;
        }
        int id = fingers_.find(t.identifier);
        if (id < 0) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            touches->touchMoved(id, at);
        } else {
            if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                touches->touchEnded(id, at);
            else
                touches->touchCancelled(id);
            fingers_.end(t.identifier);
        }
    }
}

void WebLoop::mouse(int type, const EmscriptenMouseEvent& e) {
    if (e.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return;
    TouchDispatcher* touches = Director::get()->getTouchDispatcher();
    // The page pins the canvas to the viewport's top-left corner, so client points are canvas points.
    Vec2 at = toWorld(double(e.clientX), double(e.clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (mouseDown_) return;
        mouseDown_ = true;
        touches->touchBegan(0, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (mouseDown_) touches->touchMoved(0, at);
    } else if (mouseDown_) {
        mouseDown_ = false;
        touches->touchEnded(0, at);
    }
}

EM_BOOL WebLoop::onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebLoop*>(self)->fitCanvas();
    return EM_FALSE;
}

EM_BOOL WebLoop::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    WebLoop* loop = static_cast<WebLoop*>(self);
    if (e->hidden)
        loop->enterBackground();
    else
        loop->enterForeground();
    return EM_FALSE;
}

void WebLoop::reportShownFrame() {
    if (!frameToReport_) return;
    frameToReport_ = false;
    Director::get()->framePresented();
}

EM_BOOL WebLoop::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    static_cast<WebLoop*>(self)->reportShownFrame();
    static_cast<WebLoop*>(self)->touch(type, *e);
    return EM_TRUE; // no scrolling, zooming or emulated mouse events over the canvas
}

EM_BOOL WebLoop::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    static_cast<WebLoop*>(self)->reportShownFrame();
    static_cast<WebLoop*>(self)->mouse(type, *e);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

void WebLoop::frame() {
    reportShownFrame();
    double now = emscripten_get_now();
    if (lastMs_ < 0) lastMs_ = now - kTickMs;
    owedMs_ += now - lastMs_;
    lastMs_ = now;
    Director* director = Director::get();
    int ticks = 0;
    while (owedMs_ >= kTickMs - kEarlyMs && ticks < kMostTicksPerFrame) {
        // A tick whose scene looks as the last drawn frame draws nothing: the canvas keeps it.
        director->tick();
        owedMs_ -= kTickMs;
        ++ticks;
        if (director->frameDrawn()) frameToReport_ = true;
        if (director->frameDrawn() && !firstFrameReported_) {
            firstFrameReported_ = true;
            EM_ASM({
                if (Module["onFirstFrame"]) Module["onFirstFrame"]();
            });
        }
    }
    if (ticks == kMostTicksPerFrame) owedMs_ = 0;
}

int WebLoop::start() {
    double cssW = 0, cssH = 0;
    int pw = 0, ph = 0;
    measureCanvas(cssW, cssH, pw, ph);
    options_.width = pw > ph ? std::max(1, int(std::lround(ph * 9.0 / 16.0))) : pw;
    options_.height = ph;
    if (!prepareEngine(options_)) return 1;

    GLAttributes attributes;
    app_.glContextAttributes(attributes);
    EmscriptenWebGLContextAttributes webgl;
    emscripten_webgl_init_context_attributes(&webgl);
    webgl.majorVersion = 1;
    webgl.minorVersion = 0;
    webgl.alpha = EM_FALSE; // an opaque canvas: the page behind never shows through the game
    webgl.depth = attributes.depth > 0;
    webgl.stencil = attributes.stencil > 0;
    webgl.antialias = EM_FALSE;
    webgl.premultipliedAlpha = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &webgl);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::fprintf(stderr, "lumivex: this browser offers no WebGL 1 context on %s\n", kCanvas);
        EM_ASM({
            if (Module["onNoWebGL"]) Module["onNoWebGL"]();
        });
        shutdownEngine();
        return 1;
    }
    gl::setAvailable(true);
    std::string error;
    if (!renderer_.init(error)) {
        std::fprintf(stderr, "lumivex: GL renderer: %s\n", error.c_str());
        shutdownEngine();
        return 1;
    }
    fitCanvas();
    Director* director = Director::get();
    director->setRenderer(&renderer_);
    if (!app_.onLaunched()) {
        std::fprintf(stderr, "lumivex: the application failed to launch\n");
        shutdownEngine();
        return 1;
    }
    fitCanvas();

    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, onMouse);
    // Moves and the release are followed off the canvas, so a drag that leaves it still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
    EM_ASM({
        if (Module["onLaunched"]) Module["onLaunched"]();
    });
    // Paced by the browser's animation frames; the page lives on after this, so the loop never ends.
    emscripten_set_main_loop_arg(frameThunk, this, 0, EM_FALSE);
    return 0;
}

WebLoop* g_loop = nullptr;

} // namespace

// Where the game sits on the page, for the page's tests to aim real pointer events: the canvas in CSS
// and device pixels, the letterboxed viewport in device pixels (origin bottom-left, as GL's) and the
// visible area in design points, whether the tab is hidden and how many ticks have run.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumivex_view() {
    static std::string text;
    if (!g_loop) return "{}";
    text = g_loop->describe();
    return text.c_str();
}

int runWeb(AppDelegate& app, const RunOptions& options) {
    // The page outlives main(): the loop and the application it drives stay for as long as the tab.
    if (!g_loop) g_loop = new WebLoop(app, options);
    return g_loop->start();
}

} // namespace lx

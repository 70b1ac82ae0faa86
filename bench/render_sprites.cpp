// Time per frame to update and draw 10,000 moving sprites from one atlas page, side by side with SDL2's
// own renderer drawing the same 10,000 textured rectangles (SDL_RenderCopy). Both draw into a window of
// SDL's offscreen video driver (Mesa's software GL), so the comparison runs without a display. Both
// sides do the same work: the same 10,000 16 x 16 rectangles from the same 256 x 256 page into a
// 360 x 640 window, each frame moving every sprite, drawing, presenting and waiting until the frame is
// finished (the offscreen swap does not wait); both filter linearly (checked before timing) and blend
// translucent texels. They run in one process, so the software driver's rasteriser threads
// (LP_NUM_THREADS, by default one a core the process may use) are the same for both. "CPU" is the
// time of the submitting thread; `process_cpu_ms` is the whole process's CPU per frame, the
// rasteriser threads included.
#include "RatioReporter.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GL.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSprites = 10000;
constexpr int kWidth = 360, kHeight = 640; // the game's default frame
constexpr int kPage = 256, kCell = 16;     // one page of 16 x 16 frames

// The page: a different colour in each cell, a soft-edged disc in each.
std::vector<uint32_t> pagePixels() {
    std::vector<uint32_t> px(size_t(kPage) * kPage);
    for (int y = 0; y < kPage; ++y) {
        for (int x = 0; x < kPage; ++x) {
            int cx = x % kCell, cy = y % kCell, cell = (y / kCell) * 16 + x / kCell;
            float dx = cx - 7.5f, dy = cy - 7.5f;
            int alpha = dx * dx + dy * dy < 56 ? 255 : dx * dx + dy * dy < 64 ? 128 : 0;
            uint32_t r = 60 + cell % 7 * 30, g = 60 + cell % 5 * 40, b = 60 + cell % 3 * 80;
            px[size_t(y) * kPage + x] = r | (g << 8) | (b << 16) | (uint32_t(alpha) << 24);
        }
    }
    return px;
}

// Positions and velocities in pixels; the same motion drives both renderers.
struct Mover {
    float x, y, vx, vy;
    int frame;
};

std::vector<Mover> movers() {
    std::vector<Mover> m(kSprites);
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / float(1 << 24);
    };
    for (Mover& s : m)
        s = {next() * kWidth, next() * kHeight, next() * 4 - 2, next() * 4 - 2, int(next() * 256)};
    return m;
}

// CPU seconds of the whole process so far, every thread counted.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The process's CPU per frame of the timed loop, set up and tear-down left out.
class ProcessCpu {
  public:
    ProcessCpu() : start_(processCpuSeconds()) {}
    void report(benchmark::State& state) const {
        if (state.iterations() > 0)
            state.counters["process_cpu_ms"] =
                (processCpuSeconds() - start_) * 1e3 / double(state.iterations());
    }

  private:
    double start_;
};

void step(Mover& s) {
    s.x += s.vx;
    s.y += s.vy;
    if (s.x < 0 || s.x > kWidth) s.vx = -s.vx;
    if (s.y < 0 || s.y > kHeight) s.vy = -s.vy;
}

void BM_LumivexSprites(benchmark::State& state) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("lumivex", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_GL_SetSwapInterval(0);
    lx::gl::setAvailable(true);
    {
        lx::GLRenderer renderer;
        std::string error;
        if (!renderer.init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer.setTarget(0, kWidth, kHeight, lx::Rect(0, 0, kWidth, kHeight));
        lx::Director* director = lx::Director::get();
        director->reset();
        director->setDesignResolution(lx::Size(kWidth, kHeight));
        director->setFrameSize(lx::Size(kWidth, kHeight));
        director->setContentScaleFactor(1);
        director->setRenderer(&renderer);
        std::vector<uint32_t> px = pagePixels();
        lx::Texture* page = lx::TextureCache::get()->fromPixels(
            "bench-page", kPage, kPage, reinterpret_cast<const unsigned char*>(px.data()));
        GLint filter = 0;
        glBindTexture(GL_TEXTURE_2D, page->getHandle());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        if (filter != GL_LINEAR) {
            state.SkipWithError("our page does not filter linearly, SDL's does");
            return;
        }
        std::vector<lx::SpriteFrame*> frames;
        for (int i = 0; i < 256; ++i) {
            frames.push_back(lx::SpriteFrame::create(
                page, lx::Rect(float(i % 16 * kCell), float(i / 16 * kCell), kCell, kCell)));
            frames.back()->retain();
        }
        lx::Scene* scene = lx::Scene::create();
        director->runWithScene(scene);
        std::vector<Mover> m = movers();
        std::vector<lx::Sprite*> sprites;
        for (const Mover& s : m) {
            lx::Sprite* sprite = lx::Sprite::createWithFrame(frames[size_t(s.frame)]);
            scene->addChild(sprite);
            sprites.push_back(sprite);
        }
        lx::AutoreleasePool::drain();
        ProcessCpu cpu;
        for (auto _ : state) {
            for (int i = 0; i < kSprites; ++i) {
                step(m[size_t(i)]);
                sprites[size_t(i)]->setPosition(m[size_t(i)].x, m[size_t(i)].y);
            }
            director->drawScene();
            SDL_GL_SwapWindow(window);
            glFinish();
        }
        cpu.report(state);
        state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
        state.counters["quads"] = renderer.lastFrame().quads;
        director->reset();
        director->setRenderer(nullptr);
        for (lx::SpriteFrame* f : frames)
            f->release();
        lx::TextureCache::get()->clear();
        lx::AutoreleasePool::drain();
    }
    lx::gl::setAvailable(false);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

// SDL's renderer: `driver` names the SDL render driver ("" lets SDL choose, as an SDL game would).
void sdlSprites(benchmark::State& state, const char* driver) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); // as our pages filter
    SDL_Window* window = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    std::vector<uint32_t> px = pagePixels();
    SDL_Texture* page =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
    SDL_UpdateTexture(page, nullptr, px.data(), kPage * 4);
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(page, &scale) != 0 || scale != SDL_ScaleModeLinear) {
        state.SkipWithError("SDL's page does not filter linearly, ours does");
        SDL_DestroyTexture(page);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        return;
    }
    std::vector<Mover> m = movers();
    std::vector<SDL_FRect> rects(kSprites);
    std::vector<SDL_Rect> sources(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        int f = m[size_t(i)].frame;
        sources[size_t(i)] = {f % 16 * kCell, f / 16 * kCell, kCell, kCell};
    }
    ProcessCpu cpu;
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            Mover& s = m[size_t(i)];
            step(s);
            // Same placement as a centred sprite, in SDL's y-down window coordinates.
            rects[size_t(i)] = {s.x - kCell / 2.f, kHeight - s.y - kCell / 2.f, float(kCell), float(kCell)};
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i)
            SDL_RenderCopyF(renderer, page, &sources[size_t(i)], &rects[size_t(i)]);
        SDL_RenderPresent(renderer);
        // The renderer's context is current on this thread, whichever GL flavour SDL picked.
        glFinish();
    }
    cpu.report(state);
    SDL_DestroyTexture(page);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

void BM_SdlRendererDefault(benchmark::State& state) {
    sdlSprites(state, "");
}
void BM_SdlRendererGLES2(benchmark::State& state) {
    sdlSprites(state, "opengles2");
}

BENCHMARK(BM_LumivexSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlRendererDefault)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlRendererGLES2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_render_sprites: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("10,000 sprites per frame", "BM_LumivexSprites", "BM_SdlRendererDefault", 0.5);
    reporter.printRatio("10,000 sprites per frame", "BM_LumivexSprites", "BM_SdlRendererGLES2", 0.5);
    SDL_Quit();
    return 0;
}

/*
 * Draws the running scene on demand, reads the pixels back as RGBA and encodes them as PNG through
 * a callback that remembers failed writes. The file is opened only once the pixels are there, so a
 * run without GL or a failed read leaves an existing file untouched.
 */
#include "Screenshot.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

bool takeScreenshot(const std::string& path, std::string& error) {
    lx::Director* director = lx::Director::get();
    lx::Renderer* renderer = director->getRenderer();
    if (!renderer || !renderer->hasGL()) {
        error =
            "screenshot needs GL, and this run draws with the null renderer (--no-render or no offscreen GL)";
        return false;
    }
    director->drawScene();
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Four bytes a pixel: 360x640 needs 921600. The encoder reads that much from the buffer, so a
    // shorter one must stop here.
    if (!renderer->readPixels(width, height, rgba) || width <= 0 || height <= 0 ||
        rgba.size() < size_t(width) * size_t(height) * 4) {
        error = "the renderer returned no pixels";
        return false;
    }
    // stbi_write_png ignores failed writes, so a full disk gave an empty file and success.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    struct Sink {
        FILE* file;
        bool ok;
    } sink{file, true};
    auto write = [](void* context, void* data, int size) {
        auto* s = static_cast<Sink*>(context);
        // After the first short write the later chunks are dropped, and ok stays false.
        if (s->ok && std::fwrite(data, 1, size_t(size), s->file) != size_t(size)) s->ok = false;
    };
    bool encoded = stbi_write_png_to_func(write, &sink, width, height, 4, rgba.data(), width * 4) != 0;
    bool written = sink.ok && std::fflush(file) == 0;
    // Kept now because fclose may change errno, and the message should give the write's own
    // reason.
    int writeError = errno;
    bool closed = std::fclose(file) == 0;
    if (!encoded || !written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}

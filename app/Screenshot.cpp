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
    if (!renderer->readPixels(width, height, rgba) || width <= 0 || height <= 0 ||
        rgba.size() < size_t(width) * size_t(height) * 4) {
        error = "the renderer returned no pixels";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

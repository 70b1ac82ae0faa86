// A GL texture from a PNG (stb_image), stored with premultiplied alpha. Textures are shared through
// the cache: every sprite of an atlas page uses one Texture. Under the null renderer a texture keeps
// only its size, so layout works without GL.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <string>

namespace lx {

class Texture : public Ref {
  public:
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points: pixels / content scale factor.
    Size getContentSize() const;
    unsigned getHandle() const { return handle_; }   // GL name; 0 under the null renderer
    const std::string& getPath() const { return path_; }

    // Internal: filled by the cache.
    int width_ = 0, height_ = 0;
    unsigned handle_ = 0;
    std::string path_;
    bool init() { return true; }
    ~Texture() override;
};

class TextureCache {
  public:
    static TextureCache* get();
    // Loads through the FileReader (search paths apply); null and one stderr line naming the file
    // when missing or undecodable.
    Texture* load(const std::string& file);
    // A texture from raw RGBA8 pixels (not premultiplied yet), kept under `key`.
    Texture* fromPixels(const std::string& key, int width, int height, const unsigned char* rgba);
    // The 1x1 white texel that untextured quads use, so they batch with sprites.
    Texture* white();
    void clear();
};

} // namespace lx

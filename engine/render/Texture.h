// A GL texture from a PNG (stb_image), stored with premultiplied alpha. Textures are shared through
// the cache: every sprite of an atlas page uses one Texture. Under the null renderer a texture keeps
// only its size, so layout works without GL. A loaded picture knows its size at once; its pixels are
// decoded on the decoder's worker and uploaded the first time it is drawn (or finished), so that
// building a screen the player does not see yet costs no decoding on the main thread.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace lx {

class DecodeJob;

class Texture : public Ref {
  public:
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points: pixels / (content scale factor x density).
    Size getContentSize() const;
    // How many of this picture's pixels stand for one pixel of the content scale: 2 for a picture
    // painted at twice the size it is drawn at (the hd backgrounds), 1 for everything else.
    void setDensity(float density) { density_ = density; }
    // Pixels a point: the content scale factor times the density.
    float pixelsPerPoint() const;
    // GL name (0 under the null renderer); uploads the pixels first if they are still on their way.
    unsigned getHandle() const {
        if (pending_ || staged_) finishLoading();
        return handle_;
    }
    // Waits for the pixels and uploads them; false (after a line naming the file) when they would not
    // decode, and the texture stays transparent.
    bool finishLoading() const;
    const std::string& getPath() const { return path_; }
    // A patch of opaque white texels that untextured quads may sample, so that colour layers and
    // lines batch with the page's sprites; `uv` is the patch's centre.
    void setWhiteRegion(Vec2 uv) {
        white_ = uv;
        hasWhite_ = true;
    }
    bool hasWhiteRegion() const { return hasWhite_; }
    Vec2 whiteRegion() const { return white_; }

    // A texture of the given size with undefined pixels, autoreleased (whoever keeps it retains it);
    // glyph pages use it and write every texel they sample. Its GL storage is made when it is first
    // drawn.
    static Texture* createBlank(int width, int height);
    // Replaces a rectangle (x, y from the top-left) with premultiplied RGBA8 rows, top row first.
    void updateRegion(int x, int y, int width, int height, const uint8_t* premultipliedRgba);

    // Internal: filled by the cache.
    int width_ = 0, height_ = 0;
    float density_ = 1;
    mutable unsigned handle_ = 0; // mutable: a draw that finds the pixels pending uploads them
    std::string path_;
    bool init() { return true; }
    // Uploads premultiplied RGBA8 rows (top row first) as the whole picture (null: undefined pixels);
    // without GL only the size is kept.
    void upload(int width, int height, const uint8_t* premultipliedRgba);
    mutable std::shared_ptr<DecodeJob> pending_; // pixels decoding for a texture not uploaded yet
    // A blank texture's pixels kept in memory until it is first drawn (freed with std::free).
    mutable std::unique_ptr<uint8_t, void (*)(void*)> staged_{nullptr, std::free};
    ~Texture() override;

  private:
    // Creates the GL texture; the render version moves only when `replacing` pixels a frame may show.
    void uploadPixels(const uint8_t* premultipliedRgba, bool replacing) const;
    Vec2 white_;
    bool hasWhite_ = false;
};

// A second image laid over a texture's own when it loads (an atlas page's full-colour pictures beside
// its palette-reduced ones), its top-left at (x, y) pixels from the texture's top-left.
struct ImageOverlay {
    std::string file; // empty for none
    int x = 0, y = 0;
};

class TextureCache {
  public:
    static TextureCache* get();
    // Loads through the FileReader (search paths apply), with `overlay` laid over it; null and one
    // stderr line naming the file when missing or undecodable. Pages whose pixels are already premultiplied
    // say so, so that they are not multiplied twice (which would darken every soft edge).
    Texture* load(const std::string& file, bool alreadyPremultiplied = false,
                  const ImageOverlay& overlay = {});
    // As load, with the pixels decoded and uploaded before it returns: null also when they do not
    // decode. For pictures without which nothing can be shown.
    Texture* loadNow(const std::string& file, bool alreadyPremultiplied = false,
                     const ImageOverlay& overlay = {});
    // Starts decoding a picture that a later load will ask for, whether or not GL is up yet. The
    // backends call for it while the window comes up.
    void prefetch(const std::string& file, bool alreadyPremultiplied = false,
                  const ImageOverlay& overlay = {});
    // A texture from raw RGBA8 pixels (not premultiplied yet), kept under `key`.
    Texture* fromPixels(const std::string& key, int width, int height, const unsigned char* rgba);
    // The 1x1 white texel.
    Texture* white();
    // What an untextured quad draws with when no open batch offers a white region: the page named
    // here (the game names its main atlas page, where most colour layers sit among sprites), else
    // the white texel.
    void setDefaultWhite(Texture* page);
    Texture* defaultWhite();
    void clear();

  private:
    Texture* defaultWhite_ = nullptr; // a cached page, so the cache keeps it alive until clear()
};

// Multiplies colour by alpha in place (straight alpha in, premultiplied out).
void premultiplyAlpha(uint8_t* rgba, size_t pixelCount);

} // namespace lx

// A rectangle of a texture that a sprite shows. Atlas regions may be trimmed (offset and original size)
// and rotated (stored turned 90 degrees counter-clockwise on the page, covering h x w page pixels); a
// frame draws them exactly where the untrimmed, unrotated image would. All pixel values are page
// pixels; sizes in points divide by the content scale factor.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <string>
#include <unordered_map>

namespace lx {

class Texture;

class SpriteFrame : public Ref {
  public:
    // rectPx: x, y from the page's top-left, w, h unrotated (the trimmed picture). offsetPx: (offsetX,
    // offsetY) of the trimmed rectangle's centre from the original's centre, y up. originalSizePx: the
    // untrimmed size.
    static SpriteFrame* create(Texture* texture, Rect rectPx, bool rotated, Vec2 offsetPx,
                               Size originalSizePx);
    static SpriteFrame* create(Texture* texture, Rect rectPx); // untrimmed, unrotated
    bool init(Texture* texture, Rect rectPx, bool rotated, Vec2 offsetPx, Size originalSizePx);

    Texture* getTexture() const { return texture_; }
    Rect getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffsetInPixels() const { return offset_; }
    Size getOriginalSizeInPixels() const { return original_; }
    Size getOriginalSize() const; // points
    Size getRectSize() const;     // trimmed size in points

    // Texture coordinate of a point of the untrimmed image given in its pixels from its top-left;
    // points in the trimmed-away margin clamp to the nearest picture edge.
    Vec2 texCoordAt(Vec2 imagePixelFromTopLeft) const;
    // The trimmed picture's corners inside the untrimmed box (points, y up, origin bottom-left) and
    // their texture coordinates, in the order bottom-left, bottom-right, top-left, top-right.
    void getQuad(Vec2 corners[4], Vec2 texCoords[4]) const;

    ~SpriteFrame() override;

  private:
    // The texture's pixels a point (the content scale factor when there is no texture).
    float pixelsPerPoint() const;
    // Margins of the trimmed picture inside the original, pixels from its left and bottom edges.
    float trimLeft() const;
    float trimBottom() const;

    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size original_;
    // getQuad's result and what it was worked out for.
    mutable float quadScale_ = 0;
    mutable int quadTextureWidth_ = -1, quadTextureHeight_ = -1;
    mutable Vec2 quadCorners_[4], quadTexCoords_[4];
};

class SpriteFrameCache {
  public:
    static SpriteFrameCache* get();
    void add(const std::string& name, SpriteFrame* frame); // retains; replaces
    SpriteFrame* find(const std::string& name) const;      // null when absent
    void clear();
    size_t size() const;
    ~SpriteFrameCache() { clear(); }

  private:
    std::unordered_map<std::string, SpriteFrame*> frames_;
};

} // namespace lx

/*
 * Turns an attachment and its atlas region into the four corners and four texture coordinates of a
 * quad. The two functions work separately but share one corner order, so a change to the order in
 * one must be made in the other.
 */
#include "engine/skeleton/RegionQuad.h"

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace lx {

void regionVertices(const RegionAttachment& att, const AtlasRegion& region, const Bone& bone, Vec2 out[4]) {
    // A missing original size becomes 1 to avoid dividing by zero.
    float ow = region.originalWidth > 0 ? static_cast<float>(region.originalWidth) : 1.f;
    float oh = region.originalHeight > 0 ? static_cast<float>(region.originalHeight) : 1.f;
    // Units per image pixel: an attachment 100 wide from a 200 pixel original gives 0.5. Trimmed
    // to 120 pixels at offset 20, it runs from -40 to 20 around the centre.
    float kx = att.width / ow * att.scaleX;
    float ky = att.height / oh * att.scaleY;
    float left = -att.width * att.scaleX / 2 + region.offsetX * kx;
    float bottom = -att.height * att.scaleY / 2 + region.offsetY * ky;
    float right = left + region.width * kx;
    float top = bottom + region.height * ky;
    const Vec2 local[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    float r = att.rotation * 3.14159265358979323846f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    for (int i = 0; i < 4; ++i) {
        // Rotation comes before the offset, so the image turns about its own centre and not the
        // bone's origin.
        float px = local[i].x * cs - local[i].y * sn + att.x;
        float py = local[i].x * sn + local[i].y * cs + att.y;
        out[i] = {bone.a * px + bone.b * py + bone.worldX, bone.c * px + bone.d * py + bone.worldY};
    }
}

void regionUVs(const AtlasRegion& region, float pageWidth, float pageHeight, Vec2 out[4]) {
    float pw = pageWidth > 0 ? pageWidth : 1.f, ph = pageHeight > 0 ? pageHeight : 1.f;
    float u0 = region.x / pw, v0 = region.y / ph;
    if (region.degrees == 90) {
        // The page rectangle is height x width pixels.
        float u1 = (region.x + region.height) / pw, v1 = (region.y + region.width) / ph;
        out[0] = {u1, v1}; // image bottom-left: page bottom-right
        out[1] = {u1, v0}; // image bottom-right: page top-right
        out[2] = {u0, v1}; // image top-left: page bottom-left
        out[3] = {u0, v0}; // image top-right: page top-left
        return;
    }
    float u1 = (region.x + region.width) / pw, v1 = (region.y + region.height) / ph;
    out[0] = {u0, v1};
    out[1] = {u1, v1};
    out[2] = {u0, v0};
    out[3] = {u1, v0};
}

} // namespace lx

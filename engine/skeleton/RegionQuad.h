// Where a region attachment's image lands: its four corners in skeleton space and the matching
// texture coordinates on the atlas page, in the renderer's corner order (bottom-left, bottom-right,
// top-left, top-right of the unrotated image).
#pragma once

#include "engine/core/Types.h"

namespace lx {

struct AtlasRegion;
struct Bone;
struct RegionAttachment;

// Trimmed regions draw where the untrimmed image would: the packed rectangle is placed by the
// region's offsets inside the attachment's width x height, then the attachment's scale, rotation and
// offset apply, then the bone's world transform.
void regionVertices(const RegionAttachment& attachment, const AtlasRegion& region, const Bone& bone,
                    Vec2 out[4]);

// Page coordinates with v = 0 at the page's top row. A region rotated by 90 degrees is stored turned
// counter-clockwise, so the image's top-right corner sits at the page rectangle's top-left.
void regionUVs(const AtlasRegion& region, float pageWidth, float pageHeight, Vec2 out[4]);

} // namespace lx

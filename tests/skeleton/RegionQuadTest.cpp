/*
 * Checks the two halves of drawing an atlas region: where its corners stand in the world and which
 * page coordinates they take. Attachment, bone and region are set up by hand, and both results
 * list their corners in the order that expectCorners names.
 */
#include "SkeletonFixtures.h"

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/RegionQuad.h"
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

using namespace lx;

namespace {

void expectCorners(const Vec2 got[4], const Vec2 want[4]) {
    const char* names[] = {"bottom-left", "bottom-right", "top-left", "top-right"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << names[i];
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << names[i];
    }
}

RefPtr<Atlas> atlas() {
    return Atlas::parse(readFixture("regions-4x.atlas"), "regions-4x.atlas", "");
}

} // namespace

TEST(RegionQuad, RegionTurnedNinetyDegreesMapsItsCornersOntoThePage) {
    // Keeps the atlas alive while the region references below point into it.
    RefPtr<Atlas> a = atlas();
    const AtlasRegion& turned = *a->findRegion("turned"); // 8 x 4 image stored as 4 x 8 at (20, 0)
    RegionAttachment att;
    att.width = 8;
    att.height = 4;
    Bone bone;
    Vec2 v[4], uv[4];
    regionVertices(att, turned, bone, v);
    const Vec2 wantV[4] = {{-4, -2}, {4, -2}, {-4, 2}, {4, 2}};
    expectCorners(v, wantV);
    regionUVs(turned, 64, 32, uv);
    // Page rectangle u 20/64..24/64, v 0..8/32; the image's top-right is the page rectangle's top-left.
    const Vec2 wantUV[4] = {{0.375f, 0.25f}, {0.375f, 0}, {0.3125f, 0.25f}, {0.3125f, 0}};
    // Along the image's bottom edge u stays at 24/64 = 0.375 while v falls from 8/32 to 0: that
    // edge is the page rectangle's right side.
    expectCorners(uv, wantUV);

    const AtlasRegion& plain = *a->findRegion("plain");
    // Unturned, 10/64 = 0.15625 and 20/32 = 0.625; v grows downwards, so the bottom corners have
    // the larger one.
    regionUVs(plain, 64, 32, uv);
    const Vec2 plainUV[4] = {{0, 0.625f}, {0.15625f, 0.625f}, {0, 0}, {0.15625f, 0}};
    expectCorners(uv, plainUV);
}

TEST(RegionQuad, TrimmedRegionDrawsWhereTheWholeImageWould) {
    RefPtr<Atlas> a = atlas();
    const AtlasRegion& trimmed = *a->findRegion("trimmed"); // 6 x 4 at offset (1, 2) of 10 x 8
    RegionAttachment att;
    att.width = 10;
    att.height = 8;
    att.scaleX = 2;
    att.x = 5;
    att.rotation = 90;
    Bone bone;
    bone.worldX = 100;
    bone.worldY = 50;
    Vec2 v[4];
    // Left is (-5 + 1) x 2 = -8 and bottom is -4 + 2 = -2, so the offset counts from the image's
    // lower left. A quarter turn takes (-8, -2) to (2, -8), and adding (105, 50) gives (107, 42).
    regionVertices(att, trimmed, bone, v);
    // kx = 2, ky = 1: left -8, bottom -2, right 4, top 2; turned by 90, moved by (5, 0) and (100, 50).
    const Vec2 want[4] = {{107, 42}, {107, 54}, {103, 42}, {103, 54}};
    expectCorners(v, want);
}

// Every ranged attack of the monster catalogue leaves its monster where the picture shows it come
// from: the battle puts a shot's start at the monster's position plus its "proj_from" offset, turned
// toward the wizard, and that point must lie on the figure as drawn when the shot leaves, on the side
// that faces the wizard (the left: monsters stand to the right of the wizard and face left).
#include "ContentTestSupport.h"

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

// The monster's shot is launched this long after its attack animation is started.
constexpr float kLaunchDelay = 0.46666667f;

// Collects the rectangle that every drawn quad covers.
class BoundsRenderer : public lx::NullRenderer {
  public:
    void submit(const lx::Quad& quad, lx::Texture* texture, lx::ProgramState* state,
                lx::BlendMode blend) override {
        for (const lx::QuadVertex& v : quad.v) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        NullRenderer::submit(quad, texture, state, blend);
    }
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
};

bool isRanged(const std::string& type) {
    return type != "melee" && type != "heal" && type != "heal_self" && type != "heal_other";
}

class LaunchPointContentTest : public content::ShippedAtlases {};

} // namespace

TEST_F(LaunchPointContentTest, EveryRangedAttackLeavesFromTheFigureOnTheSideFacingTheWizard) {
    rapidjson::Document monsters;
    ASSERT_TRUE(content::ReadJson("data/monsters.json", monsters));
    ASSERT_TRUE(monsters.IsArray());
    int checked = 0;
    for (const auto& m : monsters.GetArray()) {
        const std::string name = m["name"].GetString();
        const auto& sk = m["skeleton"];
        float scale = m.HasMember("scale") ? m["scale"].GetFloat() : 1.0f;
        for (const auto& attack : m["attacks"].GetArray()) {
            if (!isRanged(attack["type"].GetString())) continue;
            SCOPED_TRACE(name + " " + attack["animation"].GetString());
            ASSERT_TRUE(m.HasMember("offsets") && m["offsets"].HasMember("proj_from"))
                << "a ranged attack without a launch point leaves from the feet";
            const auto& from = m["offsets"]["proj_from"];
            // Toward a wizard on the left, the battle's rule turns both parts of the offset round.
            float x = -from[0].GetFloat(), y = -from[1].GetFloat();

            lx::SkeletonNode* node = lx::SkeletonNode::create(
                std::string("spine/") + sk["name"].GetString() + ".json", hd, 0.25f * scale);
            ASSERT_NE(node, nullptr);
            if (sk.HasMember("skins")) node->setSkin(sk["skins"][0].GetString());
            if (sk.HasMember("attachments"))
                for (const auto& element : sk["attachments"].GetArray())
                    for (const auto& member : element.GetObject())
                        node->setAttachment(member.name.GetString(), member.value.GetString());
            ASSERT_TRUE(node->setAnimation(0, attack["animation"].GetString(), false));
            node->update(kLaunchDelay);
            // At its default anchor and position (0, 0) the skeleton's origin, between its feet, is (0, 0).
            BoundsRenderer drawn;
            node->visit(&drawn, lx::Affine::identity(), lx::Color4B(255, 255, 255, 255), false, false);
            EXPECT_GE(x, drawn.minX) << "behind the figure";
            EXPECT_LT(x, 0) << "on the side away from the wizard";
            EXPECT_GE(y, drawn.minY) << "below the figure";
            EXPECT_LE(y, drawn.maxY) << "above the figure";
            ++checked;
        }
    }
    EXPECT_GE(checked, 8) << "the catalogue's eight ranged attacks";
}

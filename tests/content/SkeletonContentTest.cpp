// Every shipped skeleton loads with our runtime, wears every skin and attachment the monster
// catalogue asks for, plays every animation the battle calls with finite poses, finds each of its
// pictures in both atlases, and stands where the battle anchors it.
#include "ContentTestSupport.h"

#include "engine/core/Ref.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// What the battle will ask of one skeleton. The initial animations are those expected of a
// monster, and entries left alone count as monsters. Sets let several monsters that share a
// skeleton add their demands without repeating a check.
struct Needs {
    std::set<std::string> animations{"idle", "hit", "die"};
    std::set<std::string> skins;
    std::map<std::string, std::set<std::string>> attachments; // slot -> keys
    bool monster = true;
};

class SkeletonContentTest : public content::ShippedAtlases {
  protected:
    void SetUp() override {
        ShippedAtlases::SetUp();
        // A failed ASSERT in the parent's SetUp only returns from that function, so without this
        // check the set-up would carry on after the failure.
        if (HasFatalFailure()) return;
        // The assignment replaces the three initial animations instead of adding to them, so the
        // wizard is not asked for "die".
        needs["wizard"].animations = {"idle",       "hit",   "spell_aura", "spell_projectile",
                                      "spell_heal", "mystic"};
        needs["wizard"].skins = {"default", "crowned"};
        needs["wizard"].monster = false;
        rapidjson::Document monsters;
        ASSERT_TRUE(content::ReadJson("data/monsters.json", monsters));
        ASSERT_TRUE(monsters.IsArray());
        for (const auto& m : monsters.GetArray()) {
            const auto& sk = m["skeleton"];
            // The first mention of a name creates its entry with the defaults; a later monster
            // with the same skeleton adds to that same entry, so each skeleton is tested against
            // the union of its users' demands.
            Needs& n = needs[sk["name"].GetString()];
            for (const auto& a : m["attacks"].GetArray())
                n.animations.insert(a["animation"].GetString());
            // Skins and attachments are optional in the catalogue, and RapidJSON must not be asked
            // for a member that is absent. The name and the attacks are read without a check, so
            // each monster needs them.
            if (sk.HasMember("skins"))
                for (const auto& s : sk["skins"].GetArray())
                    n.skins.insert(s.GetString());
            // The attachments are an array of objects whose members map a slot to a key: [{"hat":
            // "cap"}] adds "cap" under "hat". Two monsters may put different keys in one slot, and
            // both are kept.
            if (sk.HasMember("attachments"))
                for (const auto& element : sk["attachments"].GetArray())
                    for (const auto& member : element.GetObject())
                        n.attachments[member.name.GetString()].insert(member.value.GetString());
        }
    }
    std::map<std::string, Needs> needs;
};

TEST_F(SkeletonContentTest, TheCatalogueNamesAtLeastEightSkeletons) {
    // Counts distinct skeleton names, not monsters. It also keeps the loops of the other tests
    // from passing on a nearly empty catalogue.
    EXPECT_GE(needs.size(), 9u) << "the wizard and eight monster silhouettes";
}

TEST_F(SkeletonContentTest, EverySkeletonLoadsWithItsAnimationsSkinsAndAttachments) {
    for (const auto& [name, n] : needs) {
        SCOPED_TRACE(name);
        lx::SkeletonNode* node =
            lx::SkeletonNode::create("spine/" + name + ".json", base, n.monster ? 0.25f : 1.0f);
        ASSERT_NE(node, nullptr);
        for (const std::string& anim : n.animations) {
            EXPECT_TRUE(node->hasAnimation(anim)) << anim;
            float d = node->getAnimationDuration(anim);
            // The comparison already turns down zero, negative and NaN durations; isfinite adds
            // infinity.
            EXPECT_TRUE(std::isfinite(d) && d > 0) << anim << " lasts " << d;
        }
        // Skins, then attachments, are applied in turn to the same node, and only the success of
        // each call is checked, not the resulting look.
        for (const std::string& skin : n.skins)
            EXPECT_TRUE(node->setSkin(skin)) << skin;
        for (const auto& [slot, keys] : n.attachments)
            for (const std::string& key : keys)
                EXPECT_TRUE(node->setAttachment(slot, key)) << slot << "/" << key;
    }
}

TEST_F(SkeletonContentTest, EveryAnimationPosesEveryBoneAtFiniteNumbers) {
    for (const auto& [name, n] : needs) {
        rapidjson::Document doc;
        ASSERT_TRUE(content::ReadJson("spine/" + name + ".json", doc)) << name;
        std::vector<std::string> bones;
        for (const auto& b : doc["bones"].GetArray())
            bones.push_back(b["name"].GetString());
        // The animations come from the skeleton's own file, so those that the catalogue doesn't
        // mention are posed as well.
        for (const auto& anim : doc["animations"].GetObject()) {
            SCOPED_TRACE(name + " " + anim.name.GetString());
            // A new node for each animation keeps the pose left by the previous one out of the
            // samples.
            lx::SkeletonNode* node = lx::SkeletonNode::create("spine/" + name + ".json", base, 1.0f);
            ASSERT_NE(node, nullptr);
            float duration = node->getAnimationDuration(anim.name.GetString());
            ASSERT_TRUE(std::isfinite(duration) && duration > 0);
            ASSERT_TRUE(node->setAnimation(0, anim.name.GetString(), false));
            // Thirteen samples span the animation from start to end: step 0 is read before any
            // update, step 12 after twelve of them. With a duration of 1.2 the samples lie 0.1
            // apart and the last is at 1.2. The update after the last sample is not looked at.
            for (int step = 0; step <= 12; ++step) {
                for (const std::string& bone : bones) {
                    lx::Vec2 p = node->getBonePosition(bone);
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << bone << " at step " << step;
                    // nothing flies off: every bone stays within a few heights of the figure
                    EXPECT_LT(std::fabs(p.x) + std::fabs(p.y), 3000) << bone;
                }
                node->update(duration / 12);
            }
        }
    }
}

TEST_F(SkeletonContentTest, EveryAttachmentPictureIsInBothAtlases) {
    for (const auto& [name, n] : needs) {
        rapidjson::Document doc;
        ASSERT_TRUE(content::ReadJson("spine/" + name + ".json", doc)) << name;
        int count = 0;
        for (const auto& skin : doc["skins"].GetArray())
            for (const auto& slot : skin["attachments"].GetObject())
                for (const auto& att : slot.value.GetObject()) {
                    // The picture's name is the path if there is one, else the name, else the
                    // attachment's key. A key "cap" with the path "goblin/cap" is looked up as
                    // "goblin/cap".
                    std::string region = att.value.HasMember("path")   ? att.value["path"].GetString()
                                         : att.value.HasMember("name") ? att.value["name"].GetString()
                                                                       : att.name.GetString();
                    EXPECT_NE(base->findRegion(region), nullptr) << name << ": " << region;
                    EXPECT_NE(hd->findRegion(region), nullptr) << name << ": " << region;
                    ++count;
                }
        // Without a lower limit a file with no attachments would pass, since the loops would check
        // nothing. A picture used by several attachments counts each time.
        EXPECT_GT(count, 5) << name;
    }
}

TEST_F(SkeletonContentTest, FiguresStandWhereTheBattleAnchorsThem) {
    for (const auto& [name, n] : needs) {
        SCOPED_TRACE(name);
        rapidjson::Document doc;
        ASSERT_TRUE(content::ReadJson("spine/" + name + ".json", doc));
        const auto& sk = doc["skeleton"];
        EXPECT_STREQ(sk["spine"].GetString(), "4.2.0");
        float x = sk["x"].GetFloat(), y = sk["y"].GetFloat();
        float w = sk["width"].GetFloat(), h = sk["height"].GetFloat();
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        // The bounds' lower edge may lie 5 % of the height off the origin: 15 units either way for
        // a figure 300 high.
        EXPECT_NEAR(y, 0, 0.05f * h) << "feet at the origin";
        if (n.monster) {
            // x is the left edge seen from the origin, so -x / w is how far across the figure the
            // origin lies. A width of 200 with x = -154 gives 0.77; -158 to -150 would pass.
            EXPECT_NEAR(-x / w, 0.77f, 0.02f) << "origin at 77 % of the width";
            // Together with the next line this keeps the unscaled height between 200 and 500.
            EXPECT_GT(h * 0.25f, 50) << "readable at the battle's quarter scale";
            EXPECT_LT(h * 0.25f, 125) << "fits the scenery";
        } else {
            EXPECT_NEAR(h, 290, 15) << "numbers at 295 float just above the head";
            // The origin must lie strictly between the wizard's left and right edges.
            EXPECT_LT(x, 0);
            EXPECT_GT(x + w, 0);
        }
    }
}

} // namespace

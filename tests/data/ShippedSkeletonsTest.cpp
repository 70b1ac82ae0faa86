// Every monster of the shipped catalogue can be dressed and animated from the shipped skeletons.
#include "DataTestSupport.h"

#include "data/MonsterManager.h"
#include "shell/ImageManager.h"

#include "engine/core/Ref.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// One pass over the catalogue builds each monster's skeleton and puts the monster's own data to it
// by name: skins, slot attachments, attack animations.
TEST(ShippedSkeletons, EveryMonsterHasItsSkinsAttachmentsAndAnimations) {
    UseShippedResources();
    lx::Atlas* atlas = lx::Atlas::load("atli/spritesheet-base.atlas");
    ASSERT_NE(atlas, nullptr);
    ImageManager::get()->init(atlas);
    // The manager is shared by the whole process, so entries loaded earlier are dropped before the
    // shipped ones come in.
    MonsterManager::get()->clear();
    CaptureStdout();
    MonsterManager::get()->init();
    GetCapturedStdout();
    // With an empty catalogue the loop below would check nothing and the test would still pass.
    ASSERT_GT(MonsterManager::get()->size(), 0u);
    for (const auto& entry : MonsterManager::get()->getMonsters()) {
        const Monster* monster = entry.second;
        lx::SkeletonNode* node = monster->makeSkeleton();
        // A missing skeleton ends the test, because the checks below call through the pointer;
        // those use EXPECT, so one run lists every wrong name.
        ASSERT_NE(node, nullptr) << monster->name << ": spine/" << monster->skeletonName << ".json";
        for (const std::string& skin : monster->skins)
            EXPECT_TRUE(node->setSkin(skin)) << monster->name << " " << skin;
        for (const auto& slot : monster->attachments) {
            EXPECT_TRUE(node->setAttachment(slot.first, slot.second))
                << monster->name << " " << slot.first << ": " << slot.second;
        }
        for (const char* animation : {"idle", "hit", "die"}) {
            EXPECT_TRUE(node->hasAnimation(animation)) << monster->name << " " << animation;
        }
        for (const Attack* attack : monster->attacks) {
            EXPECT_TRUE(node->hasAnimation(attack->animation)) << monster->name << " " << attack->animation;
        }
        // Objects autoreleased for this monster go here rather than piling up over the whole
        // catalogue.
        lx::AutoreleasePool::drain();
    }
    MonsterManager::get()->clear();
}

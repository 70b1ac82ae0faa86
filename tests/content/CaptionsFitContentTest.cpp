// The battle's counters, the end-of-battle comment and the arena button's best stage with the shipped
// pictures and fonts, at each screen size: every text stays on the picture it belongs to and off the
// pictures beside it. Measured on the null renderer as boxes in screen points.
#include "ContentTestSupport.h"

#include "presentation/GameScenery.h"
#include "shell/FrameNames.h"
#include "shell/NavigationBar.h"
#include "tests/support/VolcanicBattle.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>
#include <string>

namespace {

// The counters' plate holds its text this far inside its edge (tools/content draws its rim there).
constexpr float kPlateRim = 2;

// The box of a node that is not rotated, from two opposite corners of its content. Taking the
// minimum and the absolute difference keeps the size positive when a node is mirrored by a
// negative scale.
lx::Rect screenBox(const lx::Node* node) {
    lx::Size size = node->getContentSize();
    lx::Vec2 a = node->convertToWorldSpace({0, 0});
    lx::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return lx::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Touching edges count as inside.
bool within(const lx::Rect& inner, const lx::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

std::string describe(const lx::Rect& r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ")-(" +
           std::to_string(r.maxX()) + ", " + std::to_string(r.maxY()) + ")";
}

// Gives the cases names such as 360x640, which fit because a test name may hold only letters,
// digits and underscores.
std::string sizeName(const testing::TestParamInfo<lx::Size>& info) {
    return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
}

// Runs each check at the frame sizes listed at the end, with a fresh director state, a null
// renderer and an empty scene that the tests add their screens to.
class CaptionsFitContentTest : public testing::TestWithParam<lx::Size> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(volcanic::loadStagedContent());
        // Other content checks of this program read the source tree's folder, which has no fonts.
        const char* staged = std::getenv("LUMIVEX_RESOURCES");
        // An environment variable that is set but empty counts as unset, so the path built into
        // the program is used.
        lx::FileReader::get()->setResourceRoot(staged && *staged ? staged : LUMIVEX_RESOURCES);
        lx::Director* director = lx::Director::get();
        director->reset();
        director->setDesignResolution({320, 568});
        director->setFrameSize(GetParam());
        // Two picture pixels make one point, which the arena check relies on when it turns pixel
        // rows into points.
        director->setContentScaleFactor(2);
        director->setRenderer(&renderer);
        scene = lx::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        // The director lets go of its scene first, while the rounds and the renderer, both members
        // of this fixture, still exist. Its renderer pointer is then cleared, since that object
        // dies with the fixture. Draining the pool frees what was waiting for release, and
        // clearing the save data keeps the arena scores out of later tests.
        lx::Director::get()->reset();
        lx::Director::get()->setRenderer(nullptr);
        lx::AutoreleasePool::drain();
        SaveData::clear();
    }
    // A battle of `waves` waves of one goblin on a level named `name`; the round lives as long as the test
    // (the battle screen reads it until the director lets it go).
    Game* battle(const char* name, int waves) {
        // A deque does not move its elements when it grows at the end, so the pointers that
        // earlier battles hold to their rounds stay valid.
        RoundDef& round = rounds.emplace_back();
        round.name = name;
        round.background = "bg_forest.png";
        round.monsters.assign(size_t(waves), {"goblin_sword"});
        Game* game = Game::create();
        if (!game) return nullptr;
        scene->addChild(game);
        game->startRound(&round);
        ticks(60);
        return game;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            lx::Director::get()->tick();
    }
    lx::NullRenderer renderer;
    lx::Scene* scene = nullptr;
    std::deque<RoundDef> rounds;
};

TEST_P(CaptionsFitContentTest, TheWaveCounterOrTheLevelsNameStaysOnThePlateInTheColumnsWindow) {
    // With more than one wave the plate shows the wave counter; with a single wave it shows the
    // level's name.
    struct Case {
        const char* name;
        int waves;
        bool countsWaves;
    } cases[] = {{"1", 2, true}, {"5", 12, true}, {"2", 1, false}, {"23", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.name + " of " + std::to_string(c.waves) + " waves");
        Game* game = battle(c.name, c.waves);
        ASSERT_NE(game, nullptr);
        // Waves count from 0 here, so the twelve-wave level is measured at wave index 11, its
        // last.
        game->showRound(game->getRound(), c.waves - 1);
        ticks(2);
        ASSERT_NE(game->getLevelPlate(), nullptr);
        EXPECT_TRUE(game->getLevelPlate()->isVisible());
        float s = game->getLayout().scale;
        lx::Rect plate = screenBox(game->getLevelPlate());
        // The rim is given in the plate's own points, so it is multiplied by the layout's scale,
        // and it is taken off both sides of the width and the height.
        lx::Rect field(plate.minX() + kPlateRim * s, plate.minY() + kPlateRim * s,
                       plate.size.width - 2 * kPlateRim * s, plate.size.height - 2 * kPlateRim * s);
        std::vector<lx::Label*> shown = {game->getWaveLabel(), game->getWaveNumberLabel()};
        std::vector<lx::Label*> hidden = {game->getLevelLabel(), game->getLevelNameLabel()};
        // The lists start out as for a counted battle and change places for a level of one wave.
        if (!c.countsWaves) std::swap(shown, hidden);
        for (lx::Label* label : hidden)
            EXPECT_FALSE(label->isVisible()) << label->getString();
        for (lx::Label* label : shown) {
            EXPECT_TRUE(label->isVisible()) << label->getString();
            EXPECT_FALSE(label->getString().empty());
            EXPECT_TRUE(within(screenBox(label), field))
                << label->getString() << " " << describe(screenBox(label)) << " on " << describe(field);
            // Shrunk only as far as the frame shrinks the plate, and a little more for a long text.
            EXPECT_GE(label->getScale(), 0.6f * s) << label->getString();
        }
        // The column is the strip along the screen's right edge, from the screen's width less the
        // column's width and over the full height.
        EXPECT_TRUE(within(plate, lx::Rect(game->getContentSize().width - game->getLayout().columnWidth, 0,
                                           game->getLayout().columnWidth, game->getContentSize().height)))
            << "the plate stays on its column: " << describe(plate) << " column "
            << game->getLayout().columnWidth;
        // Takes this battle off the scene before the next case adds its own; its round stays in
        // the deque.
        game->removeFromParent();
    }
}

TEST_P(CaptionsFitContentTest, TheEndOfBattleCommentStandsBetweenTheFlagsUnderTheTitle) {
    Game* game = battle("1", 1);
    ASSERT_NE(game, nullptr);
    GameScenery* scenery = game->getScenery();
    for (int kind : {1, 2}) {
        std::set<std::string> seen;
        // The comment is drawn with the drand48 generator, so going through fixed seeds gives the
        // same texts on every run. The search ends once five different texts have been seen, or
        // after 200 seeds.
        for (long seed = 0; seed < 200 && seen.size() < 5; ++seed) {
            srand48(seed);
            scenery->showFlags(kind);
            // The flags and the text are measured after these ticks, not at the moment they are
            // first shown.
            ticks(30);
            std::string text = scenery->subtitle->getString();
            // The insertion succeeds only for a new text, so a comment that comes up again is not
            // measured twice.
            if (seen.insert(text).second) {
                SCOPED_TRACE(text);
                lx::Rect comment = screenBox(scenery->subtitle);
                for (lx::Sprite* flag : {scenery->leftFlag, scenery->rightFlag}) {
                    ASSERT_NE(flag, nullptr);
                    EXPECT_FALSE(comment.intersects(screenBox(flag)))
                        << describe(comment) << " against the flag at " << describe(screenBox(flag));
                }
                // The flags bound the comment's width, so a longer text has to wrap, and two lines
                // are the most it may take.
                EXPECT_LE(scenery->subtitle->getLineCount(), 2);
                // It grows downward from under the title and stays on the backdrop.
                EXPECT_LT(comment.maxY(), screenBox(scenery->title).midY());
                // Screen y grows upward, so minY is the foot of the text and has to stay above the
                // foot of the backdrop.
                EXPECT_GE(comment.minY(), screenBox(scenery).minY());
            }
            // Kind 0 puts the display away, so the next seed starts again from a screen without
            // flags.
            scenery->showFlags(0);
            ticks(30);
        }
        // The loop stops at five, so this fails when fewer turned up, and a comment that was never
        // drawn cannot pass unmeasured.
        EXPECT_EQ(seen.size(), 5u) << "every comment of kind " << kind << " was looked at";
    }
}

TEST_P(CaptionsFitContentTest, TheBestStageSitsUnderTheArenaMedallionNotAcrossIt) {
    // The medallion's lowest opaque row in its picture, as points above the picture's lower edge.
    lx::Atlas* hd = lx::Atlas::load("atli/spritesheet-hd.atlas");
    ASSERT_NE(hd, nullptr);
    // The region pointer leads into the atlas, so the atlas is held until the last value has been
    // read from the region.
    hd->retain();
    const lx::AtlasRegion* icon = hd->findRegion("icons/arena");
    ASSERT_NE(icon, nullptr);
    content::Pixels page = content::LoadAtlasPage(*hd, icon->page);
    int lowest = -1;
    // Picture rows count downward, so the scan starts at the last row and climbs until it meets a
    // pixel with alpha above 16. Fainter edge pixels do not count, and neither do places where no
    // pixel is returned.
    for (int y = icon->originalHeight - 1; y >= 0 && lowest < 0; --y)
        for (int x = 0; x < icon->originalWidth; ++x)
            if (const uint8_t* p = content::RegionPixel(*icon, page, x, y); p && p[3] > 16) {
                lowest = y;
                break;
            }
    // In a picture 128 rows high whose lowest opaque row is 119, the gap is (128 - 1 - 119) / 2 =
    // 4 points.
    float opaqueFromFoot = float(icon->originalHeight - 1 - lowest) / 2; // two hd pixels a point
    hd->release();
    ASSERT_GE(lowest, 0) << "the arena icon is blank";

    SaveData::setLevelComplete("10", 9);
    // One, two and three digits, to measure captions of different widths. The score is stored
    // before the bar is created, because the caption is read straight after creation.
    for (int best : {1, 12, 999}) {
        SaveData::setArenaScore(best);
        NavigationBar* bar = NavigationBar::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
        lx::Label* caption = nullptr;
        lx::Sprite* arena = nullptr;
        // Later children overwrite earlier ones, so the loop ends with the last sprite among the
        // buttons.
        for (lx::Node* child : bar->getButtons()->getChildren()) {
            if (auto* label = dynamic_cast<lx::Label*>(child)) caption = label;
            if (auto* sprite = dynamic_cast<lx::Sprite*>(child)) arena = sprite; // the last button
        }
        ASSERT_NE(caption, nullptr) << "no best stage shown for " << best;
        ASSERT_NE(arena, nullptr);
        EXPECT_EQ(caption->getString(), "Best: " + std::to_string(best));
        lx::Rect box = screenBox(caption), picture = screenBox(arena);
        // The gap is in the picture's own points, so the sprite's scale turns it into the size
        // seen on the screen before it is added to the picture's foot.
        float discFoot = picture.minY() + opaqueFromFoot * arena->getScaleY();
        EXPECT_LE(box.maxY(), discFoot) << "the caption's top against the medallion's foot";
        EXPECT_GE(box.minY(), 0) << "the caption stays on the bar";
        float W = bar->getContentSize().width;
        // Buttons share the bar's width equally. On a bar of 320 points with four buttons a slot
        // is 80 wide, and the last one runs from 240 to 320.
        float slot = W / float(NavigationBar::currentButtons().size());
        EXPECT_GE(box.minX(), W - slot) << "the caption stays under its own button, the last";
        EXPECT_LE(box.maxX(), W);
        bar->removeFromParent();
    }
}

// 640 by 1136 is exactly twice the design size of 320 by 568. 720 by 1560 is narrower for its
// height and 1536 by 2048 is wider, so the layout is tried on both sides of the design's
// proportions.
INSTANTIATE_TEST_SUITE_P(Frames, CaptionsFitContentTest,
                         testing::Values(lx::Size(360, 640), lx::Size(640, 1136), lx::Size(720, 1560),
                                         lx::Size(1536, 2048)),
                         sizeName);

} // namespace

/*
 * Builds a battle HUD from a list of enemies and checks where its rows land and what they show as
 * clocks and health change. The fixture owns the enemies and gives the HUD a pointer to the list,
 * so a test changes an enemy in place and then calls the HUD's matching update method. Expected
 * coordinates depend on the 300 by 90 HUD and on the frame sizes registered in SetUp. The last
 * test drives a HealthBar by itself, without enemies.
 */
#include "SpellAnimFixture.h"

#include "battle/Character.h"
#include "data/Monster.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/storage/FileReader.h"
#include "presentation/GameHUD.h"
#include "presentation/HealthBar.h"

#include <memory>

namespace {

class GameHudTest : public SpellAnimFixture {
  protected:
    void SetUp() override {
        // Must come first: it clears the frame cache and creates the texture that addFrame cuts
        // its frames from.
        SpellAnimFixture::SetUp();
        lx::FileReader::get()->setResourceRoot(LUMIVEX_RESOURCES);
        // The sizes matter to the health bar test: 60 by 10 sets the bar's size, and the 4-point
        // width of the next frame sets the fill's scale.
        addFrame("ui/healthbar.png", 60, 10);
        addFrame("ui/healthpercent.png", 4, 6);
        addFrame("ui/arrow.png", 8, 8);
        addFrame("ui/attack_counter_black.png", 12, 12);
        addFrame("ui/attack_counter_red.png", 12, 12);
        // One monster definition serves all the enemies of a test; its 20 is the maximum in labels
        // such as "10/20".
        monster = std::make_unique<Monster>("goblin", 20, "no-such-skeleton");
        monster->attackFrequency = 2;
    }
    void TearDown() override {
        // The enemies are plain `new` objects that the list does not free by itself.
        for (Enemy* e : enemies)
            delete e;
        SpellAnimFixture::TearDown();
    }
    void addFrame(const char* name, float w, float h) {
        lx::SpriteFrameCache::get()->add(name, lx::SpriteFrame::create(texture, lx::Rect(0, 0, w, h)));
    }
    Enemy* addEnemy(int clock, int health, int shown) {
        // The second argument is the enemy's place in the list, taken before it is appended, so
        // the first gets 0.
        Enemy* e = new Enemy(monster.get(), static_cast<int>(enemies.size()));
        e->attackClock = clock;
        e->health = health;
        e->shownHealth = shown;
        enemies.push_back(e);
        return e;
    }
    GameHUD* makeHud() {
        GameHUD* hud = GameHUD::create();
        // The size has to be set before setupMonsterList, which places the rows within it.
        hud->setContentSize(lx::Size(300, 90));
        scene->addChild(hud);
        return hud;
    }

    std::unique_ptr<Monster> monster;
    std::vector<Enemy*> enemies;
};

TEST_F(GameHudTest, OneEnemyIsCentredAndTheArrowPointsAtIt) {
    addEnemy(2, 20, 20);
    GameHUD* hud = makeHud();
    hud->setupMonsterList(&enemies);
    EXPECT_EQ(hud->arrow->getPosition(), lx::Vec2(5, 45));
    // With the anchor on the left edge, x = 5 is where the arrow begins and not its middle.
    EXPECT_EQ(hud->arrow->getAnchorPoint(), lx::Vec2(0, 0.5f));
    EXPECT_EQ(hud->bars[0]->getPosition(), lx::Vec2(265, 45));
    EXPECT_EQ(hud->clockMarkers[0]->getPosition(), lx::Vec2(215, 45));
    ASSERT_NE(hud->clockLabels[0], nullptr);
    EXPECT_EQ(hud->clockLabels[0]->getPosition(), lx::Vec2(214, 45));
    // Slots beyond the number of enemies hold null.
    EXPECT_EQ(hud->bars[1], nullptr);
    EXPECT_EQ(hud->arrow->getParent(), hud);
}

TEST_F(GameHudTest, ThreeEnemiesRunFromTheTopRowDown) {
    addEnemy(1, 20, 20);
    addEnemy(1, 20, 20);
    addEnemy(1, 20, 20);
    GameHUD* hud = makeHud();
    hud->setupMonsterList(&enemies);
    // Three rows share the height of 90, 30 each, with centres at 75, 45 and 15. As y grows
    // upwards, the first enemy is at the top.
    EXPECT_FLOAT_EQ(hud->bars[0]->getPositionY(), 75);
    EXPECT_FLOAT_EQ(hud->bars[1]->getPositionY(), 45);
    EXPECT_FLOAT_EQ(hud->bars[2]->getPositionY(), 15);
    // The arrow begins at the first enemy without a call to setSelected.
    EXPECT_FLOAT_EQ(hud->arrow->getPositionY(), 75);
    hud->setSelected(2);
    EXPECT_EQ(hud->arrow->getPosition(), lx::Vec2(5, 15));
}

TEST_F(GameHudTest, ClockMarkersAndNumbersFollowClocksAndDeath) {
    addEnemy(0, 20, 20); // strikes this turn
    addEnemy(3, 20, 20);
    addEnemy(0, 0, 0); // dead
    GameHUD* hud = makeHud();
    hud->setupMonsterList(&enemies);
    // A living enemy shows either the marker, when its clock is 0, or the number of turns left,
    // never both. A dead one shows neither, even though its clock is also 0.
    EXPECT_TRUE(hud->clockMarkers[0]->isVisible());
    EXPECT_EQ(hud->clockLabels[0]->getString(), "");
    EXPECT_FALSE(hud->clockMarkers[1]->isVisible());
    EXPECT_EQ(hud->clockLabels[1]->getString(), "3");
    EXPECT_FALSE(hud->clockMarkers[2]->isVisible());
    EXPECT_EQ(hud->clockLabels[2]->getString(), "");
    EXPECT_EQ(hud->bars[2]->label->getString(), "");
    EXPECT_FLOAT_EQ(hud->bars[2]->fill->getScaleX(), 0.f);

    // The two enemies swap roles, which shows that the update turns markers and numbers both on
    // and off without rebuilding the rows.
    enemies[1]->attackClock = 0;
    enemies[0]->attackClock = 2;
    hud->updateAttackClocks();
    EXPECT_TRUE(hud->clockMarkers[1]->isVisible());
    EXPECT_EQ(hud->clockLabels[1]->getString(), "");
    EXPECT_FALSE(hud->clockMarkers[0]->isVisible());
    EXPECT_EQ(hud->clockLabels[0]->getString(), "2");
}

TEST_F(GameHudTest, AMonsterSeenToDieHidesItsClockWithoutAMonsterTurn) {
    addEnemy(0, 20, 20);
    addEnemy(2, 20, 20);
    GameHUD* hud = makeHud();
    hud->setupMonsterList(&enemies);
    ASSERT_TRUE(hud->clockMarkers[0]->isVisible());
    // Both values are set to 0, the real health and the one on display, so the death has also been
    // shown.
    for (Enemy* e : enemies)
        e->health = e->shownHealth = 0;
    // This call alone has to hide the clocks; updateAttackClocks is deliberately not called here.
    hud->updateHealthBars();
    EXPECT_FALSE(hud->clockMarkers[0]->isVisible());
    EXPECT_EQ(hud->clockLabels[1]->getString(), "");
}

TEST_F(GameHudTest, HealthBarsShowTheShownHealthAndTheArrowSurvivesARebuild) {
    addEnemy(1, 20, 20);
    GameHUD* hud = makeHud();
    hud->setupMonsterList(&enemies);
    lx::Sprite* arrow = hud->arrow;
    EXPECT_EQ(hud->bars[0]->label->getString(), "20/20");
    enemies[0]->health = 5;
    enemies[0]->shownHealth = 10;
    hud->updateHealthBars();
    // The bar follows shownHealth, 10, and not the real health, 5.
    EXPECT_EQ(hud->bars[0]->label->getString(), "10/20");
    tick(2); // the pool drains: the arrow must still be alive
    hud->setupMonsterList(&enemies);
    // The same object is kept across the rebuild, so a pointer to the arrow stays valid.
    EXPECT_EQ(hud->arrow, arrow);
    EXPECT_EQ(arrow->getParent(), hud);
}

TEST_F(GameHudTest, HealthBarFillsTheFractionOfItsInnerWidth) {
    HealthBar* bar = HealthBar::create();
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    EXPECT_EQ(bar->getContentSize(), lx::Size(60, 10));
    const auto& children = bar->getChildren();
    // Children are checked in drawing order: the trough at the back, then the fill, the frame and
    // the label.
    ASSERT_EQ(children.size(), 4u);
    auto* trough = dynamic_cast<lx::ColorLayer*>(children[0]);
    ASSERT_NE(trough, nullptr);
    // A border of 2 points on each side leaves 56 by 6 of the 60 by 10 frame; half of that,
    // negated, centres the trough on the bar's origin.
    EXPECT_EQ(trough->getContentSize(), lx::Size(56, 6));
    EXPECT_EQ(trough->getPosition(), lx::Vec2(-28, -3));
    EXPECT_EQ(children[1], static_cast<lx::Node*>(bar->fill));
    EXPECT_EQ(children[2], static_cast<lx::Node*>(bar->frame));
    EXPECT_EQ(children[3], static_cast<lx::Node*>(bar->label));
    EXPECT_EQ(bar->fill->getPosition(), lx::Vec2(-28, 0));
    EXPECT_EQ(bar->label->getString(), "100/100");

    // The scale is current / maximum * 56 / 4, so 50 of 100 gives 0.5 * 14 = 7. It is not capped
    // above full: 30 of 20 gives 21. Zero or negative health empties both text and fill, while a
    // maximum of 0 empties only the fill.
    struct Case {
        int current, maximum;
        const char* text;
        float scaleX; // inner width 56 over the fill's 4 points
    };
    for (const Case& c :
         {Case{50, 100, "50/100", 7.f}, Case{0, 100, "", 0.f}, Case{-5, 100, "", 0.f},
          Case{100, 100, "100/100", 14.f}, Case{30, 20, "30/20", 21.f}, Case{4, 0, "4/0", 0.f}}) {
        bar->setHealths(c.current, c.maximum);
        EXPECT_EQ(bar->label->getString(), c.text) << c.current << "/" << c.maximum;
        EXPECT_FLOAT_EQ(bar->fill->getScaleX(), c.scaleX) << c.current << "/" << c.maximum;
    }
}

} // namespace

/*
 * Builds one row of nodes per enemy, then refreshes those nodes in place from the live enemy list.
 * setupMonsterList stores the list and fills the per-row pointer arrays; the two update methods
 * walk list and arrays by the same index, so a list that grows needs a new setup before the next
 * update. The arrow exists from init on, which must therefore succeed before setup or selection.
 */
#include "presentation/GameHUD.h"

#include "battle/Character.h"
#include "data/Monster.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "presentation/HealthBar.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/Sprites.h"

#include <algorithm>
#include <string>

namespace {
// Distances from the HUD's right edge: clock picture, clock number, health bar centre.
constexpr float kClockFromRight = 85;
constexpr float kClockNumberFromRight = 86;
constexpr float kBarFromRight = 35;
constexpr float kNameX = 15;
constexpr float kArrowX = 5;
} // namespace

GameHUD::~GameHUD() {
    if (arrow) arrow->release();
}

bool GameHUD::init() {
    if (!Layer::init()) return false;
    arrow = LoadSprite(kFrame_Arrow);
    if (!arrow) arrow = lx::Sprite::create();
    arrow->setAnchorPoint(lx::Vec2(0, 0.5f));
    // Survives every rebuild of the rows.
    arrow->retain();
    return true;
}

// Heights grow upward, hence the reversed index. With a height of 90 and three rows, each row is
// 30 high and index 0 gives 2 * 30 + 15 = 75. A count of 0 is raised to 1 for the division only.
float GameHUD::rowCentre(int index, int count) const {
    float rowHeight = getContentSize().height / static_cast<float>(std::max(count, 1));
    return (count - index - 1) * rowHeight + rowHeight * 0.5f;
}

// A null list counts as no rows, and enemies past kMaxRows get none, which keeps the row arrays in
// bounds.
static int rowCount(const std::vector<Enemy*>* enemies) {
    return enemies ? std::min(static_cast<int>(enemies->size()), GameHUD::kMaxRows) : 0;
}

void GameHUD::setupMonsterList(const std::vector<Enemy*>* list) {
    enemies = list;
    removeAllChildren();
    // The old rows' nodes have just been removed, so their pointers must not outlive them, even in
    // rows the new wave leaves empty.
    for (int i = 0; i < kMaxRows; ++i) {
        bars[i] = nullptr;
        clockLabels[i] = nullptr;
        clockMarkers[i] = nullptr;
    }
    float w = getContentSize().width;
    int n = rowCount(enemies);
    for (int i = 0; i < n; ++i) {
        Enemy* enemy = (*enemies)[i];
        float y = rowCentre(i, n);

        if (lx::Label* name =
                lx::Label::create(enemy->monster ? enemy->monster->getName() : "", kFont_Body, 12)) {
            name->setTextColor(lx::Color4B(0, 0, 0, 255));
            name->setAnchorPoint(lx::Vec2(0, 0.5f));
            name->setPosition(kNameX, y);
            addChild(name);
        }

        lx::Sprite* black = LoadSprite(kFrame_AttackCounterBlack);
        if (!black) black = lx::Sprite::create();
        lx::Sprite* red = LoadSprite(kFrame_AttackCounterRed);
        if (!red) red = lx::Sprite::create();
        // Both pictures share one spot and red is added last, so it covers black while visible;
        // toggling red alone switches the look.
        for (lx::Sprite* s : {black, red}) {
            s->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
            s->setPosition(w - kClockFromRight, y);
            addChild(s);
        }
        clockMarkers[i] = red;

        clockLabels[i] = lx::Label::create(std::to_string(enemy->attackClock), kFont_Counter, 10, 0,
                                           lx::TextAlign::Center);
        if (clockLabels[i]) {
            clockLabels[i]->setTextColor(lx::Color4B(255, 255, 255, 255));
            clockLabels[i]->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
            clockLabels[i]->setPosition(w - kClockNumberFromRight, y);
            addChild(clockLabels[i]);
        }

        bars[i] = HealthBar::create();
        bars[i]->setPosition(w - kBarFromRight, y);
        bars[i]->setHealths(enemy->shownHealth, enemy->maxHealth);
        addChild(bars[i]);
    }
    updateAttackClocks();
    addChild(arrow);
    setSelected(0);
}

void GameHUD::setSelected(int index) {
    arrow->setPosition(kArrowX, rowCentre(index, rowCount(enemies)));
}

// A living enemy at clock 0 shows the red marker without a number; at clock 2 it shows "2" on
// black.
void GameHUD::updateAttackClocks() {
    int n = rowCount(enemies);
    for (int i = 0; i < n; ++i) {
        const Enemy* enemy = (*enemies)[i];
        // The red marker: this enemy strikes in the coming monster turn. A dead one shows nothing.
        clockMarkers[i]->setVisible(enemy->attackClock == 0 && enemy->health >= 1);
        if (clockLabels[i])
            clockLabels[i]->setString(
                enemy->health > 0 && enemy->attackClock != 0 ? std::to_string(enemy->attackClock) : "");
    }
}

// Bars follow shownHealth, whereas updateAttackClocks tests health, so the two can disagree while
// a hit is still being displayed.
void GameHUD::updateHealthBars() {
    int n = rowCount(enemies);
    for (int i = 0; i < n; ++i) {
        const Enemy* enemy = (*enemies)[i];
        bars[i]->setHealths(enemy->shownHealth, enemy->maxHealth);
        // A monster seen to die stops showing its clock at once: no monster turn may follow the last
        // kill of a level to refresh it.
        if (enemy->shownHealth <= 0) {
            if (clockMarkers[i]) clockMarkers[i]->setVisible(false);
            if (clockLabels[i]) clockLabels[i]->setString("");
        }
    }
}

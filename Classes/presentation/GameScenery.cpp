#include "presentation/GameScenery.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "data/Strings.h"
#include "presentation/ReducedMotion.h"
#include "presentation/Shaders.h"
#include "presentation/TextWisp.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/ImageManager.h"
#include "shell/Sprites.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Program.h"
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kZ_Wizard = 75;
constexpr int kZ_Monster = 100;
constexpr int kZ_MonsterBehind = 50;
constexpr int kZ_Flags = 200;
constexpr int kZ_Centre = 300;
// Monsters stand with their weapon side toward the wizard.
constexpr float kMonsterAnchorX = 0.77f;
constexpr float kSubtitleSize = 18;
// Between the end-of-battle comment and each flag, in unshrunk points.
constexpr float kSubtitleMargin = 4;

lx::Action* textFadeIn() {
    return lx::act::easeIn(lx::act::fadeIn(0.3), 0.5f);
}
lx::Action* textFadeOut() {
    return lx::act::easeIn(lx::act::fadeOut(0.3), 0.5f);
}

} // namespace

GameScenery::~GameScenery() {
    if (redRing) redRing->release();
    if (greyState) greyState->release();
}

bool GameScenery::init(lx::Size size, lx::Sprite* background_) {
    if (!Layer::init()) return false;
    setContentSize(size);
    background = background_;
    float W = size.width, H = size.height;
    float pictureHeight = background ? background->getBoundingBox().size.height : 0;
    // The backdrop never scales figures up.
    scale = pictureHeight <= 0 || H / pictureHeight > 1 ? 1.0f : H / pictureHeight;

    redRing = LoadSprite(kFrame_RedRing);
    if (redRing) {
        redRing->retain();
        redRing->setAnchorPoint({0.5f, 0.2f});
        redRing->setOpacity(0);
    }

    double k = 52.5 * scale;
    threeSlots[0] = lx::Vec2(static_cast<float>(W - 25 - 2 * k), 8);
    threeSlots[1] = lx::Vec2(static_cast<float>(W - 25 - k), static_cast<float>(0.1 * H + 8));
    threeSlots[2] = lx::Vec2(W - 25, 8);
    twoSlots[0] = lx::Vec2(static_cast<float>(W - 25 - 1.5 * k), static_cast<float>(0.1 * H + 8));
    twoSlots[1] = lx::Vec2(static_cast<float>(W - 25 - 0.5 * k), 8);
    oneSlot[0] = lx::Vec2(static_cast<float>(W - 25 - 0.5 * k), 8);

    wizard = lx::SkeletonNode::create("spine/wizard.json", ImageManager::get()->getAtlas(), 1);
    if (wizard) {
        wizard->setPosition(50 * scale, 10 * scale);
        wizard->setScale(0.4f * scale);
        wizard->setDefaultMix(0.5f);
        addChild(wizard, kZ_Wizard);
    }

    lx::Node* centre = lx::Node::create();
    centre->setPosition(W / 2, H / 2);
    // The title and subtitle of a won or lost battle draw in the screen's label pass, over the flags.
    centre->setJoinsLabelPass(true);
    addChild(centre, kZ_Centre);
    banner = LoadSprite(kFrame_BannerLevelUp);
    if (banner) {
        banner->setAnchorPoint({0.5f, 0.42f});
        banner->setScale(scale);
        banner->setOpacity(0);
        centre->addChild(banner);
    }
    title = lx::Label::create("", kFont_Heading, 32 * scale);
    subtitle = lx::Label::create("", kFont_Body, kSubtitleSize * scale);
    if (title) {
        title->setPosition(0, 0);
        centre->addChild(title);
    }
    if (subtitle) {
        subtitle->setPosition(0, 4 - 32 * scale);
        centre->addChild(subtitle);
    }
    for (lx::Label* label : {title, subtitle}) {
        if (!label) continue;
        label->enableOutline(lx::Color4B(0, 0, 0, 255), 1);
        label->setOpacity(0);
    }
    scheduleUpdate();
    return true;
}

void GameScenery::update(float dt) {
    if (greyness < 1) greyness += 0.5f * dt;
    if (background && background->getProgramState())
        background->getProgramState()->setUniformFloat("u_greyness", greyness);
    // Back in full colour the fade program draws exactly as the plain one does; going back to the plain
    // one lets the figures batch with the rest of the scenery again.
    if (greyState && !towardGrey && greyness >= 1) dropGreyState();
}

void GameScenery::dropGreyState() {
    auto plain = [this](lx::Node* node) {
        if (node && node->getProgramState() == greyState) node->setProgramState(nullptr);
    };
    plain(background);
    plain(wizard);
    if (enemies)
        for (Enemy* e : *enemies)
            plain(e->node);
    greyState->release();
    greyState = nullptr;
}

bool GameScenery::isBusy() const {
    return greyState && greyness < 1;
}

void GameScenery::placeMonsters(std::vector<Enemy*>* list, float delay) {
    enemies = list;
    size_t n = list->size();
    const lx::Vec2* slots = n == 3 ? threeSlots : n == 2 ? twoSlots : oneSlot;
    for (size_t i = 0; i < n; i++) {
        Enemy* enemy = (*list)[i];
        lx::Node* node = enemy->node;
        node->setAnchorPoint({kMonsterAnchorX, 0});
        // Waves of more than three share the single slot; the rules do not care where they stand.
        node->setPosition(slots[i < 3 ? i : 0]);
        node->setScale(scale);
        lx::Size own = node->getContentSize();
        if (enemy->buffRow) enemy->buffRow->setPosition(kMonsterAnchorX * own.width, own.height);
        node->setOpacity(0);
        node->runAction(lx::act::sequence({lx::act::delay(delay), lx::act::fadeIn(0.5)}));
        bool behind = (n == 3 && i == 1) || (n == 2 && i == 0);
        addChild(node, behind ? kZ_MonsterBehind : kZ_Monster);
    }
    if (!redRing) return;
    redRing->setScale(scale);
    if (n > 0) redRing->setPosition((*list)[0]->node->getPosition());
    if (delay <= 0) {
        if (!redRing->getParent()) setRedRingVisibility(true);
        return;
    }
    runAction(lx::act::sequence({lx::act::delay(delay), lx::act::call([this] {
                                     if (!redRing->getParent()) setRedRingVisibility(true);
                                 })}));
}

void GameScenery::setSelected(int index) {
    if (!redRing || !enemies || index < 0 || index >= static_cast<int>(enemies->size())) return;
    redRing->setPosition((*enemies)[index]->node->getPosition());
}

void GameScenery::setRedRingVisibility(bool visible) {
    if (!redRing) return;
    redRing->stopAllActions();
    if (visible) {
        if (!redRing->getParent()) addChild(redRing);
        redRing->runAction(lx::act::fadeIn(0.5));
    } else if (redRing->getParent()) {
        redRing->runAction(lx::act::sequence({lx::act::fadeOut(0.5), lx::act::removeSelf()}));
    }
}

void GameScenery::greyscaleMode(bool on) {
    setRedRingVisibility(!on);
    towardGrey = on;
    lx::Program* program = Shaders::greyscale();
    if (greyState) greyState->release();
    greyState = program ? lx::ProgramState::create(program) : nullptr;
    greyness = 0;
    if (!greyState) return;
    greyState->retain();
    greyState->setUniformFloat("u_greyness", 0);
    greyState->setUniformInt("u_direction", on ? 1 : -1);
    // One state for all of them, so a single uniform change fades the whole backdrop together.
    if (background) background->setProgramState(greyState);
    if (wizard) wizard->setProgramState(greyState);
    if (enemies)
        for (Enemy* e : *enemies)
            e->node->setProgramState(greyState);
}

// A flag slides in from the screen's edge, or with reduced motion fades in where it ends, in the same
// time.
void GameScenery::flagArrives(lx::Sprite* flag, lx::Vec2 by) {
    constexpr double kSeconds = 0.3;
    if (!ReducedMotion()) {
        flag->runAction(lx::act::easeIn(lx::act::moveBy(kSeconds, by), 0.5f));
        return;
    }
    flag->setPosition(flag->getPosition() + by);
    flag->setOpacity(0);
    flag->runAction(lx::act::fadeIn(kSeconds));
}

void GameScenery::showFlags(int kind) {
    float W = getContentSize().width, H = getContentSize().height;
    if (kind == 0) {
        greyscaleMode(false);
        if (!leftFlag && !rightFlag) return;
        for (lx::Sprite* flag : {leftFlag, rightFlag}) {
            if (!flag) continue;
            flag->stopAllActions();
            float w = flag->getContentSize().width;
            flag->runAction(lx::act::sequence(
                {lx::act::moveBy(0.1, {flag == leftFlag ? -w : w, 0}), lx::act::removeSelf()}));
        }
        leftFlag = rightFlag = nullptr;
        if (banner) banner->runAction(textFadeOut());
        if (title) title->runAction(textFadeOut());
        if (subtitle) subtitle->runAction(textFadeOut());
        return;
    }
    greyscaleMode(true);
    bool victory = kind == 1;
    leftFlag = LoadSprite(victory ? kFrame_FlagLevelUp : kFrame_FlagDeathLeft);
    rightFlag = LoadSprite(victory ? kFrame_FlagLevelUp : kFrame_FlagDeathRight);
    if (leftFlag) {
        float w = leftFlag->getContentSize().width;
        leftFlag->setScale(scale);
        leftFlag->setAnchorPoint({0, 0.5f});
        leftFlag->setPosition(-w, H / 2);
        flagArrives(leftFlag, {w, 0});
        addChild(leftFlag, kZ_Flags);
    }
    if (rightFlag) {
        float w = rightFlag->getContentSize().width;
        // The mirrored victory flag reaches leftward from its anchor.
        rightFlag->setScale(victory ? -scale : scale, scale);
        rightFlag->setAnchorPoint({0, 0.5f});
        rightFlag->setPosition(victory ? W + w : W, H / 2);
        flagArrives(rightFlag, {-w, 0});
        addChild(rightFlag, kZ_Flags);
    }
    int r = drawEndingLine();
    if (victory) {
        if (banner) banner->runAction(textFadeIn());
        if (title) title->setString(Strings::translate("level_end.CONGRATULATIONS"));
        if (subtitle) subtitle->setString(Strings::translate("level_end.win." + std::to_string(r)));
    } else {
        if (title) title->setString(Strings::translate("level_end.GAME_OVER"));
        if (subtitle) subtitle->setString(Strings::translate("level_end.lose." + std::to_string(r)));
    }
    // Where the flags come to rest: the left one against the edge; the right one moves in by its unshrunk
    // width, so on a shrunk scenery the defeat flag stops short of the edge and leaves less room.
    float leftEdge = leftFlag ? leftFlag->getContentSize().width * scale : 0;
    float rightEdge = W;
    if (rightFlag) {
        float w = rightFlag->getContentSize().width;
        rightEdge = victory ? W - w * scale : W - w;
    }
    fitSubtitle(2 * (std::min(W / 2 - leftEdge, rightEdge - W / 2) - kSubtitleMargin * scale));
    if (title) title->runAction(textFadeIn());
    if (subtitle) subtitle->runAction(textFadeIn());
}

int GameScenery::drawEndingLine() {
    return static_cast<int>(lrand48() % 5);
}

// The comment under the title stands between the flags: it wraps to the room they leave, in a smaller
// size where two lines are not enough, and grows downward so that its first line keeps its place.
void GameScenery::fitSubtitle(float room) {
    if (!subtitle) return;
    constexpr int kMostLines = 2;
    constexpr float kSmallestSize = 0.7f;
    subtitle->setAlignment(lx::TextAlign::Center);
    subtitle->setWrapWidth(room);
    float size = kSubtitleSize * scale;
    for (float f = 1; f >= kSmallestSize; f -= 0.05f) {
        subtitle->setFontSize(size * f);
        if (subtitle->getLineCount() <= kMostLines) break;
    }
    int lines = std::max(1, subtitle->getLineCount());
    subtitle->setAnchorPoint({0.5f, 1 - 0.5f / float(lines)});
}

void GameScenery::addTextWisp(Character* character, const std::string& text, lx::Color3B colour) {
    if (!character->node) return;
    TextWisp* wisp = TextWisp::create(text, colour);
    if (!wisp) return;
    lx::Node* node = character->node;
    Game* game = Game::get();
    if (node == wizard || (game && character == game->getWizard()))
        wisp->setPosition(node->getPositionX(), node->getPositionY() + 295 * node->getScale());
    else
        wisp->setPosition(node->getPositionX(),
                          node->getPositionY() + node->getBoundingBox().size.height + 5);
    addChild(wisp);
}

/*
 * Keeps the gem board and turns touches into chains of cells. A touch on the board starts a chain,
 * moves extend it or cut it back through stepChainTo, and the lift leaves it waiting, casts it or
 * cancels it. A cast offers the chain to the receiver while its gems are still in place, then
 * clears used gems and refills. The chain pointer and currentTouch are read together: a chain with
 * no touch is one waiting for the next tap. Transformations that take a chain leave its cells
 * alone, and refill closes the gaps left by removals.
 */
#include "board/Grid.h"
#include "data/PlayerOptions.h"
#include "presentation/ReducedMotion.h"
#include "presentation/SoundManager.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/LineNode.h"
#include "engine/nodes/Sprite.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kMaxScale = 1.6f;
constexpr double kFadeInSeconds = 0.1;
constexpr double kSecondsPerRow = 0.1;

// Preset boards, one value per cell in refill order (column 0 bottom to top, then column 1 ...).
// Values beyond the 25th stay queued for the next new gems.
const std::vector<GemType> kLayout1 = {
    kGemType_Earth, kGemType_Fire,  kGemType_Earth, kGemType_Fire,  kGemType_Air,
    kGemType_Air,   kGemType_Water, kGemType_Air,   kGemType_Water, kGemType_Fire,
    kGemType_Earth, kGemType_Fire,  kGemType_Earth, kGemType_Fire,  kGemType_Earth,
    kGemType_Water, kGemType_Air,   kGemType_Water, kGemType_Fire,  kGemType_Water,
    kGemType_Fire,  kGemType_Earth, kGemType_Fire,  kGemType_Fire,  kGemType_Earth,
};
// With five rows, value 12 lands on column 12 / 5 = 2, row 12 % 5 = 2. The last four of the 29
// values do not fit on a board of 25 cells and wait for the next new gems: fire, random, fire,
// random.
const std::vector<GemType> kLayout2 = {
    kGemType_None, kGemType_None, kGemType_None, kGemType_None, kGemType_None, kGemType_None,
    kGemType_None, kGemType_None, kGemType_None, kGemType_None, kGemType_None, kGemType_None,
    kGemType_Fire, kGemType_Fire, kGemType_Air,  kGemType_None, kGemType_None, kGemType_Fire,
    kGemType_Air,  kGemType_Fire, kGemType_None, kGemType_None, kGemType_None, kGemType_None,
    kGemType_None, kGemType_Fire, kGemType_None, kGemType_Fire, kGemType_None,
};

struct Cell {
    int col, row;
};
// The cells whose gems pulse in each tutorial layout (the fire path of layout 1, the square of 2).
const std::vector<Cell> kFlash1 = {{0, 3}, {1, 4}, {2, 3}, {3, 3}, {4, 3}, {4, 2}};
const std::vector<Cell> kFlash2 = {{2, 2}, {3, 2}, {2, 3}, {3, 3}};

} // namespace

Grid* Grid::create(int width, int height, float boardWidth, float boardHeight) {
    Grid* grid = new Grid();
    grid->width = width;
    grid->height = height;
    // The trailing brackets zero the array. The first fill reads each cell before writing it, and
    // the destructor deletes what it finds there if init fails.
    grid->cells = new Gem*[width * height]();
    if (grid->init(boardWidth, boardHeight)) {
        grid->autorelease();
        return grid;
    }
    grid->release();
    return nullptr;
}

Grid::~Grid() {
    releaseChain();
    if (cells)
        for (int i = 0; i < width * height; ++i)
            delete cells[i];
    delete[] cells;
}

bool Grid::init(float boardWidth, float boardHeight) {
    if (!Layer::init()) return false;

    Gem::scale = 1.0f;
    float sx = boardWidth / (width * Gem::kCellWidth);
    float sy = boardHeight / (height * Gem::kCellHeight);
    // The smaller ratio makes the board fit both ways. Five by five cells in 600 by 600 points
    // give 1.5 across and 1.2 upwards, so the scale is 1.2 and a cell 96 by 120.
    Gem::scale = std::min(sy < sx ? sy : sx, kMaxScale);

    lx::Size cell = Gem::getSize();
    lx::Size board(width * cell.width, height * cell.height);
    glowLayer = lx::Node::create();
    addChild(glowLayer);
    dimmer = lx::ColorLayer::create(kColor_BoardDim, board.width, board.height);
    dimmer->setPosition(-board.width / 2, -board.height / 2);
    addChild(dimmer);
    chainLines = lx::LineNode::create();
    addChild(chainLines);
    registerCellElements();

    // Needs the scale set above, since both the size of a sprite and its position come from
    // Gem::getSize.
    fillWithNewGems();

    // Not swallowed: the battle screen's own listeners (target picking) see the touch too.
    listener = lx::TouchListener::create();
    listener->onBegan = [this](lx::Touch* t) { return onTouchBegan(t); };
    listener->onMoved = [this](lx::Touch* t) { onTouchMoved(t); };
    listener->onEnded = [this](lx::Touch* t) { onTouchEnded(t); };
    listener->onCancelled = [this](lx::Touch* t) { onTouchCancelled(t); };
    addTouchListener(listener);
    return true;
}

// One empty node per cell carries the cell's name for the automation runner's element list.
void Grid::registerCellElements() {
    lx::Size cell = Gem::getSize();
    lx::Node* markers = lx::Node::create();
    addChild(markers);
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row) {
            lx::Node* marker = lx::Node::create();
            marker->setPosition(cellCentre(col, row));
            markers->addChild(marker);
            lx::Elements::add("cell:" + std::to_string(col) + "," + std::to_string(row), marker,
                              lx::Rect(-cell.width / 2, -cell.height / 2, cell.width, cell.height));
        }
}

// ---------------------------------------------------------------------------------------------------
// Board model

lx::Vec2 Grid::cellCentre(int col, int row) const {
    // Measured from the middle: with five columns 80 wide, column 0 is at -160 and column 2 at 0.
    // A row equal to height is a legal argument, giving the place one cell above the top row where
    // refill starts new gems.
    lx::Size cell = Gem::getSize();
    return lx::Vec2((col - (width - 1) * 0.5f) * cell.width, (row - (height - 1) * 0.5f) * cell.height);
}

lx::Size Grid::getSize() const {
    // While the corner cell is empty, the zero size makes cellAt reject every point.
    if (!get(0, 0)) return lx::Size(0, 0);
    lx::Size cell = Gem::getSize();
    return lx::Size(width * cell.width, height * cell.height);
}

void Grid::setActive(bool a) {
    active = a;
    // Drops only a chain left waiting by a tap; one still held by a touch stays until the lift
    // settles it.
    if (!a && hasWaitingChain()) dropWaitingChain();
    dimmer->setVisible(!isActive());
    dimmer->setLocalZOrder(1);
}

// Leaves active as it is, so unlocking brings back whatever state setActive last asked for.
void Grid::setLocked(bool on) {
    locked = on;
    if (on && hasWaitingChain()) dropWaitingChain();
    dimmer->setVisible(!isActive());
}

void Grid::set(int col, int row, Gem* gem, bool animate, GemType type) {
    Gem*& cell = cells[col + row * width];
    // Putting a gem over another does not delete the old one. refill relies on this to shift gems
    // down, and other callers must empty the cell first.
    if (!gem) delete cell;
    cell = gem;
    if (!animate) return;
    initNewGem(gem, type);
    if (!skipDisplays) {
        gem->sprite->setOpacity(0);
        gem->sprite->runAction(lx::act::fadeIn(kFadeInSeconds));
    }
    gem->sprite->setPosition(cellCentre(col, row));
    addChild(gem->sprite);
}

void Grid::fillWithNewGems() {
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row) {
            if (get(col, row)) removeGem(col, row);
            set(col, row, new Gem(), true, kGemType_None);
        }
}

void Grid::initNewGem(Gem* gem, GemType type) {
    if (type != kGemType_None) {
        gem->init(type);
        return;
    }
    if (!presetQueue.empty()) {
        GemType queued = presetQueue.front();
        presetQueue.pop_front();
        // A queued 0 is a random gem that still takes its place in the order.
        if (queued != kGemType_None) {
            gem->init(queued);
            return;
        }
    }
    gem->init();
}

// Works in three passes: compact the columns, drop the surviving gems, then give the new ones a
// kind and a sprite. An uninitialised gem marks a newcomer between the passes, and fallRows
// carries how far each was shifted.
void Grid::refill() {
    float cellHeight = Gem::getSize().height;

    // Compaction from the top down, so every shift moves real gems; new objects enter at the top.
    for (int col = 0; col < width; ++col)
        for (int n = height - 1; n >= 0; --n) {
            // Take a column of five with rows 1 and 3 empty. Closing row 3 brings row 4 down and
            // puts a new gem on top; closing row 1 then shifts three gems, that new one included.
            // The gem from row 4 ends in row 2 with fallRows 2, the new ones in rows 3 and 4 with
            // 1 and 0.
            if (get(col, n)) continue;
            for (int a = n + 1; a < height; ++a) {
                Gem* gem = get(col, a);
                set(col, a - 1, gem, false, kGemType_None);
                gem->fallRows += 1;
            }
            set(col, height - 1, new Gem(), false, kGemType_None);
        }

    // Existing gems fall at once. Moves are relative, so a refill that starts while an earlier one
    // still animates adds its distance and every gem ends on its new cell's centre.
    for (int col = 0; col < width; ++col)
        for (int row = height - 1; row >= 0; --row) {
            Gem* gem = get(col, row);
            // Newcomers have no sprite to move yet, and their fallRows must survive for the delays
            // worked out below.
            if (!gem->initialised || gem->fallRows <= 0) continue;
            if (skipDisplays)
                gem->sprite->setPosition(cellCentre(col, row));
            else
                gem->sprite->runAction(lx::act::moveBy(gem->fallRows * kSecondsPerRow,
                                                       lx::Vec2(0, -gem->fallRows * cellHeight)));
            gem->fallRows = 0;
        }

    // New gems take their kinds in this order (column by column, bottom to top): presets and saved
    // boards queue one value per cell in exactly this order.
    double columnOffset = -0.2;
    for (int col = 0; col < width; ++col) {
        bool first = true;
        int r0 = 0;
        for (int row = 0; row < height; ++row) {
            Gem* gem = get(col, row);
            if (gem->initialised) continue;
            initNewGem(gem, kGemType_None);
            if (first) {
                first = false;
                columnOffset += 0.2;
                r0 = gem->fallRows;
            }
            // Orders the newcomers of a column from the bottom up. FallRows of 1 and 0 with r0 = 1
            // give k = 1 and 2, so the delays are 0.18 s and 0.38 s in the first column that has
            // new gems; each further such column adds 0.04 s.
            int k = r0 + 1 - gem->fallRows;
            // New gems start one cell above the top row, so on five rows a gem bound for row 3
            // falls 2 rows and one for row 4 falls 1.
            int rows = height - row;
            gem->fallRows = 0;
            if (skipDisplays) {
                gem->sprite->setPosition(cellCentre(col, row));
                addChild(gem->sprite);
                continue;
            }
            gem->sprite->setOpacity(0);
            gem->sprite->setPosition(cellCentre(col, height));
            gem->sprite->runAction(lx::act::sequence(
                {lx::act::delay((k - 0.1 + columnOffset) * 0.2),
                 lx::act::spawn({lx::act::fadeIn(kFadeInSeconds),
                                 lx::act::moveBy(rows * kSecondsPerRow, lx::Vec2(0, -rows * cellHeight))})}));
            addChild(gem->sprite);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Chain drawing

lx::Vec2 Grid::boardCentreInWorld() const {
    return convertToWorldSpace(lx::Vec2(0, 0));
}

// Strict on all four sides; the cell index is computed in double precision and kept inside the board.
bool Grid::cellAt(lx::Vec2 p, int& col, int& row) const {
    lx::Vec2 c = boardCentreInWorld();
    lx::Size size = getSize();
    double left = c.x - size.width / 2.0, bottom = c.y - size.height / 2.0;
    if (!(left < p.x && p.x < c.x + size.width / 2.0 && bottom < p.y && p.y < c.y + size.height / 2.0))
        return false;
    lx::Size cell = Gem::getSize();
    col = std::min(static_cast<int>((p.x - left) / cell.width), width - 1);
    row = std::min(static_cast<int>((p.y - bottom) / cell.height), height - 1);
    return true;
}

void Grid::releaseChain() {
    while (chain) {
        Chain* next = chain->next;
        delete chain;
        chain = next;
    }
}

void Grid::playEffect(const char* effect) {
    if (soundObserver) soundObserver(effect);
}

void Grid::setHum(bool on) {
    if (soundObserver) soundObserver(on ? kHumStarted : kHumStopped);
}

void Grid::dropWaitingChain() {
    releaseChain();
    chainLines->clear();
    drawSelected();
}

// A press off the board drops a waiting chain. On the board it either goes on with the waiting
// chain or starts a new one; a second finger does the latter and takes over, after which the first
// finger's moves no longer match currentTouch.
bool Grid::onTouchBegan(lx::Touch* touch) {
    if (!isActive()) return false;
    int col, row;
    if (!cellAt(touch->getLocation(), col, row)) {
        if (hasWaitingChain())
            dropWaitingChain();
        else
            drawSelected();
        return false;
    }
    pressCol = col;
    pressRow = row;
    pressMovedChain = false;
    pressOnHead = false;
    if (PlayerOptions::tapChain() && hasWaitingChain()) {
        setHum(true);
        currentTouch = touch->getId();
        // Decides what the lift means: on the head it casts, elsewhere a still finger leaves the
        // chain waiting again. A cell out of reach changes nothing, and the chain waits as it was.
        pressOnHead = chain->col == col && chain->row == row;
        if (!pressOnHead) stepChainTo(col, row);
        return true;
    }
    playEffect(kSoundEffect_SelectGem);
    setHum(true);
    currentTouch = touch->getId();
    releaseChain();
    Gem* gem = get(col, row);
    chain = new Chain{col, row, gem ? gem->type : kGemType_None, nullptr};
    chainLines->clear();
    drawSelected();
    return true;
}

void Grid::onTouchMoved(lx::Touch* touch) {
    if (touch->getId() != currentTouch) return;
    onTouchMovePart(touch->getLocation());
}

void Grid::onTouchMovePart(lx::Vec2 location) {
    int col, row;
    if (!chain || !cellAt(location, col, row)) return;

    // Only the rhombus between the midpoints of the cell's sides counts, so a finger can cross a
    // shared corner diagonally without touching the two cells beside the diagonal.
    lx::Vec2 c = boardCentreInWorld();
    lx::Size size = getSize();
    lx::Size cell = Gem::getSize();
    double left = c.x - size.width / 2.0, bottom = c.y - size.height / 2.0;
    // Offsets from the cell's centre. In an 80 by 100 cell a is 40, b is 50 and slope 1.25: the
    // point (10, 30) is inside, since 30 is at most 50 - 12.5, while (30, 30) is outside, since 50
    // - 37.5 leaves only 12.5.
    double dx = location.x - (left + (col + 0.5) * cell.width);
    double dy = location.y - (bottom + (row + 0.5) * cell.height);
    double a = cell.width * 0.5, b = cell.height * 0.5;
    double slope = b / a;
    if (!(dy <= -slope * dx + b && dy >= slope * dx - b && dy >= -slope * dx - b && dy <= slope * dx + b))
        return;
    // Small movements inside the head's cell return false, so a tap with a trembling finger still
    // counts as a tap.
    if (stepChainTo(col, row)) pressMovedChain = true;
}

bool Grid::stepChainTo(int col, int row) {
    if (chain->col == col && chain->row == row) return false;

    if (chainContains(chain, col, row)) {
        // Back onto any earlier cell: everything drawn after it goes at once.
        while (!(chain->col == col && chain->row == row)) {
            // The loop is sure to stop, because chainContains has found the cell. After drawing A,
            // B, C, D, a return to B deletes D and C and makes B the head.
            Chain* next = chain->next;
            delete chain;
            chain = next;
        }
        playEffect(kSoundEffect_DeselectGem);
        drawChain();
        drawSelected();
        return true;
    }

    if (std::abs(col - chain->col) > 1 || std::abs(row - chain->row) > 1) return false;
    Gem* gem = get(col, row);
    chain = new Chain{col, row, gem ? gem->type : kGemType_None, chain};
    playEffect(kSoundEffect_SelectGem);
    drawChain();
    drawSelected();
    return true;
}

void Grid::onTouchEnded(lx::Touch* touch) {
    setHum(false);
    int col, row;
    // cellAt must run before the comparisons, as it fills col and row; a lift off the board ends
    // the test there.
    bool tapped = touch->getId() == currentTouch && chain && PlayerOptions::tapChain() && !pressMovedChain &&
                  !pressOnHead && cellAt(touch->getLocation(), col, row) && col == pressCol &&
                  row == pressRow;
    if (tapped) {
        // The chain waits for the next tap.
        currentTouch = kNoTouch;
        drawChain();
        drawSelected();
        return;
    }
    if (touch->getId() == currentTouch) {
        drawChain();
        bool nearHead = false;
        if (chain) {
            lx::Vec2 c = boardCentreInWorld();
            lx::Size cell = Gem::getSize();
            // The head's centre from the full board size: the lift itself needs no on-board test.
            double left = c.x - width * cell.width / 2.0, bottom = c.y - height * cell.height / 2.0;
            double hx = left + (chain->col + 0.5) * cell.width;
            double hy = bottom + (chain->row + 0.5) * cell.height;
            lx::Vec2 p = touch->getLocation();
            // The reach is one cell width around the head's centre, 80 points at scale 1, so a
            // finger may slip past the head's edge or off the board and still cast.
            nearHead = std::hypot(p.x - hx, p.y - hy) < cell.width;
        }
        if (nearHead)
            castCurrentSpell();
        else
            cancelCurrentSpell();
        chain = nullptr;
    }
    drawSelected();
    chainLines->clear();
}

void Grid::onTouchCancelled(lx::Touch* touch) {
    setHum(false);
    if (touch->getId() == currentTouch) cancelCurrentSpell();
    drawSelected();
    chainLines->clear();
}

void Grid::castCurrentSpell() {
    resolvingCast = true;
    bool used = chain && castReceiver && castReceiver(chain);
    if (used) {
        if (chainUsedObserver) chainUsedObserver();
        while (chain) {
            Gem* gem = get(chain->col, chain->row);
            if (gem) {
                // The sprite goes first, since set deletes the gem that points to it.
                gem->sprite->removeFromParentAndCleanup(true);
                set(chain->col, chain->row, nullptr, false, kGemType_None);
            }
            Chain* next = chain->next;
            delete chain;
            chain = next;
        }
    } else {
        releaseChain();
    }
    // Cleared only now: any earlier, a setActive(false) from inside the receiver would have taken
    // this for a waiting chain and freed it.
    currentTouch = kNoTouch;
    refill();
    resolvingCast = false;
    if (castDoneObserver) castDoneObserver();
}

void Grid::cancelCurrentSpell() {
    releaseChain();
    currentTouch = kNoTouch;
}

void Grid::drawChain() {
    chainLines->clear();
    if (skipDisplays) return;
    float radius = 2 * lx::Director::get()->getContentScaleFactor();
    const lx::Color4F colour{lx::Color4B(kColor_Chain)};
    for (Chain* node = chain; node; node = node->next)
        if (node->next)
            chainLines->drawSegment(cellCentre(node->col, node->row),
                                    cellCentre(node->next->col, node->next->row), radius, colour);
}

// Rebuilt from nothing on each call, so a call after the chain is gone simply clears the glow. The
// glow copies the sprite's current place, not the cell's.
void Grid::drawSelected() {
    glowLayer->removeAllChildren();
    if (skipDisplays) return;
    for (Chain* node = chain; node; node = node->next) {
        Gem* gem = get(node->col, node->row);
        if (!gem) continue;
        gem->sprite->setColor(lx::Color3B::white());
        lx::Sprite* glow = LoadSprite(kFrame_GemGlow);
        if (!glow) continue;
        glow->setScale(gem->sprite->getScaleX(), gem->sprite->getScaleY());
        glow->setPosition(gem->sprite->getPosition());
        glowLayer->addChild(glow);
    }
}

// ---------------------------------------------------------------------------------------------------
// Board transformations

void Grid::removeGem(int col, int row) {
    get(col, row)->sprite->removeFromParentAndCleanup(true);
    set(col, row, nullptr, false, kGemType_None);
}

void Grid::replaceGem(int col, int row, GemType type) {
    removeGem(col, row);
    set(col, row, new Gem(), true, type);
}

// Leaves holes behind. During a cast the refill in castCurrentSpell closes them; at other times
// the caller has to refill.
int Grid::destroyGemsOfType(GemType type, Chain* protectedCells) {
    int removed = 0;
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row) {
            Gem* gem = get(col, row);
            if (!gem || gem->type != type || chainContains(protectedCells, col, row)) continue;
            removeGem(col, row);
            ++removed;
        }
    return removed;
}

void Grid::convertGemsOfType(GemType from, GemType to, Chain* protectedCells) {
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row) {
            Gem* gem = get(col, row);
            if (!gem || gem->type != from || chainContains(protectedCells, col, row)) continue;
            replaceGem(col, row, to);
        }
}

void Grid::makeCrystalsOverGemsOfType(GemType type, Chain* protectedCells) {
    convertGemsOfType(type, kGemType_Gold, protectedCells);
}

void Grid::createRandomCrystalGems(int n, Chain* protectedCells) {
    std::vector<Cell> order;
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row)
            order.push_back({col, row});
    // Swaps each entry with one at or before it, which mixes the whole list. Taking cells in that
    // order picks distinct ones at random.
    for (size_t i = 1; i < order.size(); ++i)
        std::swap(order[i], order[lrand48() % (i + 1)]);
    for (const Cell& cell : order) {
        if (n <= 0) break;
        Gem* gem = get(cell.col, cell.row);
        // Skipped cells do not use up n. If fewer than n can be changed, all of those are changed
        // and the loop ends.
        if (!gem || gem->type == kGemType_Gold || chainContains(protectedCells, cell.col, cell.row)) continue;
        replaceGem(cell.col, cell.row, kGemType_Gold);
        --n;
    }
}

void Grid::scramble(Chain* protectedCells) {
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row)
            if (get(col, row) && !chainContains(protectedCells, col, row)) removeGem(col, row);
    refill();
}

// The layout is added behind anything already queued, so its values meet their intended cells only
// if the queue was empty. Any number but 1 or 2 clears the board and takes kinds from the queue as
// it stands.
void Grid::preset(int layout) {
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row)
            if (get(col, row)) removeGem(col, row);
    if (layout == 1) presetQueue.insert(presetQueue.end(), kLayout1.begin(), kLayout1.end());
    if (layout == 2) presetQueue.insert(presetQueue.end(), kLayout2.begin(), kLayout2.end());
    refill();
}

void Grid::flashPreset(int layout) {
    static const std::vector<Cell> kNone;
    // Any layout but 1 and 2 lights nothing and fades all gems back to full opacity, which ends
    // the highlighting.
    const std::vector<Cell>& highlighted = layout == 1 ? kFlash1 : layout == 2 ? kFlash2 : kNone;
    for (int col = 0; col < width; ++col)
        for (int row = 0; row < height; ++row) {
            Gem* gem = get(col, row);
            if (!gem) continue;
            // An endless pulse from an earlier call would otherwise go on and compete with the new
            // fade for the opacity.
            gem->sprite->stopActionByTag(kFlashActionTag);
            bool lit = std::any_of(highlighted.begin(), highlighted.end(),
                                   [&](const Cell& c) { return c.col == col && c.row == row; });
            lx::Action* action;
            // With reduced motion the lit gems stand out by staying bright while the rest dim.
            if (lit && ReducedMotion())
                action = lx::act::fadeTo(0.5, 255);
            else if (lit)
                action = lx::act::repeatForever(lx::act::sequence(
                    {lx::act::easeOut(lx::act::fadeTo(0.5, 160), 0.5f),
                     lx::act::easeIn(lx::act::fadeTo(0.5, 255), 0.5f), lx::act::delay(0.2)}));
            else
                action = lx::act::fadeTo(0.5, highlighted.empty() ? 255 : 60);
            action->setTag(kFlashActionTag);
            gem->sprite->runAction(action);
        }
}

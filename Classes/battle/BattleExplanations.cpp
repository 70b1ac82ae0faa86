/*
 * Finds what lies under a point of the battle screen and builds a panel that explains it. The
 * search goes from buff icons to figures, then to spell tiles and last to the gem just pressed,
 * and the first match wins. Each step converts the world point into the space of the thing it
 * tests. The texts come from the string table, under keys put together from type numbers. A null
 * result means there is nothing to explain there.
 */
#include "battle/BattleExplanations.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/Monster.h"
#include "data/Spell.h"
#include "data/Strings.h"
#include "presentation/GameScenery.h"
#include "shell/GameController.h"
#include "ui/ExplainPanel.h"

#include "engine/nodes/Sprite.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Half the width of the band around a figure's feet that counts as the figure, in scenery points
// (the target picking uses the same band).
constexpr float kFigureHalfWidth = 30;

std::string number(int n) {
    return std::to_string(n);
}

// A type without a case of its own ends at the general text after the switch, so a panel can be
// built for it too.
const char* attackKey(AttackType type) {
    switch (type) {
    case kAttackType_Melee:
        return "explain.ATTACK_MELEE";
    case kAttackType_Heal:
        return "explain.ATTACK_HEAL";
    case kAttackType_HealSelf:
        return "explain.ATTACK_HEAL_SELF";
    case kAttackType_HealOther:
        return "explain.ATTACK_HEAL_OTHER";
    case kAttackType_ProjectileFire:
        return "explain.ATTACK_FIRE";
    case kAttackType_ProjectileWater:
        return "explain.ATTACK_WATER";
    case kAttackType_ProjectileBomb:
        return "explain.ATTACK_BOMB";
    case kAttackType_Other:
        break;
    }
    return "explain.ATTACK_OTHER";
}

// The effect of a buff and what is left of it.
std::vector<std::string> buffLines(const Buff& buff) {
    std::vector<std::string> lines{Strings::translate("explain.BUFF_" + number(buff.type))};
    if (buff.turns > 0) lines.push_back(Strings::translate("explain.TURNS_LEFT", {number(buff.turns)}));
    if (buff.charges > 0) lines.push_back(Strings::translate("explain.CHARGES_LEFT", {number(buff.charges)}));
    return lines;
}

// Gives one line per buff, its name and effect; the turns and charges left appear in the buff's
// own panel.
void addBuffs(const Character& c, std::vector<std::string>& lines) {
    for (const Buff* buff : c.buffs)
        lines.push_back(Strings::translate("explain.BUFF_NAME_" + number(buff->type)) + ": " +
                        buffLines(*buff).front());
}

lx::Node* explainEnemy(const Enemy& enemy, lx::Vec2 at) {
    std::vector<std::string> lines{
        Strings::translate("explain.HEALTH", {number(enemy.health), number(enemy.maxHealth)})};
    lines.push_back(enemy.attackClock <= 0
                        ? Strings::translate("explain.CLOCK_NOW")
                        : Strings::translate("explain.CLOCK", {number(enemy.attackClock)}));
    const Monster* m = enemy.monster;
    // Lists the attacks from the last to the first.
    for (auto it = m->attacks.rbegin(); it != m->attacks.rend(); ++it) {
        const Attack* a = *it;
        // The share of the total ratio as a rounded percentage: 1 of 3 gives 33 and 2 of 3 gives
        // 67. Rounding each by itself means the lines need not add up to 100. A total of 0 gives 0
        // and avoids a division by zero.
        int chance = m->totalRatio > 0 ? static_cast<int>(std::lround(100.0 * a->ratio / m->totalRatio)) : 0;
        // The inner text takes the amount and then becomes the second value of the outer one,
        // after the chance.
        lines.push_back(Strings::translate(
            "explain.ATTACK", {number(chance), Strings::translate(attackKey(a->type), {number(a->amount)})}));
    }
    addBuffs(enemy, lines);
    return makeExplainPanel(m->getName(), lines, at);
}

lx::Node* explainWizard(const Wizard& wizard, lx::Vec2 at) {
    std::vector<std::string> lines{
        Strings::translate("explain.HEALTH", {number(wizard.health), number(wizard.maxHealth)})};
    addBuffs(wizard, lines);
    return makeExplainPanel(Strings::translate("explain.WIZARD"), lines, at);
}

// The bounding box is in the parent's space, so the point is converted through the parent and not
// through the node itself. A node that is null, detached or hidden does not match.
bool under(lx::Node* node, lx::Vec2 world) {
    lx::Node* parent = node ? node->getParent() : nullptr;
    return parent && node->isRunning() && node->isVisibleInTree() &&
           node->getBoundingBox().containsPoint(parent->convertToNodeSpace(world));
}

// The buff whose icon lies under the point, on any character.
const Buff* buffOf(const Character* c, lx::Vec2 world) {
    if (!c || !c->buffRow) return nullptr;
    // The row holds one icon for each buff that has one, in the buffs' order.
    const std::vector<lx::Node*>& icons = c->buffRow->getChildren();
    size_t next = 0;
    for (const Buff* buff : c->buffs) {
        // A buff without an icon must not use up a child of the row. With buffs A, B and C where A
        // has none, the first icon belongs to B and the second to C.
        if (buff->icon.empty()) continue;
        // Ends the search if the row holds fewer icons than the buffs call for.
        if (next >= icons.size()) break;
        if (under(icons[next++], world)) return buff;
    }
    return nullptr;
}

const Buff* buffAt(Game& game, lx::Vec2 world) {
    if (const Buff* buff = buffOf(game.getWizard(), world)) return buff;
    for (const Enemy* enemy : game.getEnemies())
        if (const Buff* buff = buffOf(enemy, world)) return buff;
    return nullptr;
}

// Compares the horizontal distance alone, so a point far above the feet still counts. At a scale
// of 2 the band reaches just under 60 points to either side. A character without health is passed
// over, even if its figure is still visible.
bool onFigure(const GameScenery& scenery, const Character& c, lx::Vec2 world) {
    if (!c.node || c.health <= 0) return false;
    float x = scenery.convertToNodeSpace(world).x;
    return std::fabs(x - c.node->getPositionX()) < kFigureHalfWidth * scenery.scale;
}

// An equipped spell's tile: its pattern and what it does.
lx::Node* explainSpell(Game& game, lx::Vec2 world) {
    if (!game.getWizard() || !game.getInventory()) return nullptr;
    lx::Vec2 p = game.getInventory()->convertToNodeSpace(world);
    for (Spell* spell : game.getWizard()->spells) {
        lx::Node* icon = spell ? spell->getIcon() : nullptr;
        // An icon that is not a child of the inventory has its box in another space and cannot be
        // compared with p.
        if (!icon || icon->getParent() != game.getInventory()) continue;
        // The tiles are centred on their position, as the tile's own touch takes them.
        lx::Rect tile = icon->getBoundingBox();
        // A box of 60 by 60 with its origin at (100, 40) becomes one from 70 to 130 across and
        // from 10 to 70 up.
        tile.origin -= lx::Vec2(tile.size.width / 2, tile.size.height / 2);
        if (tile.containsPoint(p))
            return makeExplainPanel(spell->getName(), {spell->getDescription()}, world,
                                    spell->makeNode(false));
    }
    return nullptr;
}

lx::Node* explainGem(Game& game, lx::Vec2 world) {
    Grid* grid = game.getGrid();
    Chain* chain = grid ? grid->chain : nullptr;
    // Only the gem this very press picked: a chain of several cells, or a tapped one waiting
    // elsewhere, means the player is drawing.
    if (!chain || chain->next) return nullptr;
    lx::Vec2 p = grid->convertToNodeSpace(world);
    lx::Size cell = Gem::getSize();
    if (cell.width <= 0 || cell.height <= 0) return nullptr;
    // The grid's origin is its middle. With 5 columns of 50 points, x = -60 gives -1.2 + 2.5 = 1.3
    // and so column 1. floor matters left of the board: x = -130 gives -0.1, which becomes -1
    // where a plain cast would make it column 0.
    int col = static_cast<int>(std::floor(p.x / cell.width + grid->width / 2.0));
    int row = static_cast<int>(std::floor(p.y / cell.height + grid->height / 2.0));
    if (col != chain->col || row != chain->row) return nullptr;
    std::string kind = number(chain->type);
    return makeExplainPanel(Strings::translate("explain.GEM_NAME_" + kind),
                            {Strings::translate("explain.GEM_" + kind)}, world);
}

} // namespace

// Buffs are asked first because the test for a figure ignores height and would claim an icon shown
// above one.
lx::Node* ExplainBattleAt(Game& game, lx::Vec2 world) {
    GameController* controller = GameController::get();
    if (!controller || controller->getState() != kState_Game || !game.isRunning()) return nullptr;
    if (const Buff* buff = buffAt(game, world))
        return makeExplainPanel(Strings::translate("explain.BUFF_NAME_" + number(buff->type)),
                                buffLines(*buff), world);
    if (game.getScenery() && under(game.getScenery(), world)) {
        for (Enemy* enemy : game.getEnemies())
            if (enemy && onFigure(*game.getScenery(), *enemy, world)) return explainEnemy(*enemy, world);
        if (game.getWizard() && onFigure(*game.getScenery(), *game.getWizard(), world))
            return explainWizard(*game.getWizard(), world);
        // A point on the scenery that meets nobody ends the search here, without trying the spell
        // tiles and the board.
        return nullptr;
    }
    if (lx::Node* panel = explainSpell(game, world)) return panel;
    return explainGem(game, world);
}

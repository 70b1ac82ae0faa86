/*
 * Builds the map picture and a node sprite for each level, then keeps the nodes in step with the
 * saved progress. The nodes sit in their own layer above the picture, and the nodes list pairs
 * each with its level for refreshNodes() and for callers that test taps. refreshNodes() can be
 * called again whenever progress changes.
 */
#include "ui/MapScroll.h"

#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "shell/FrameNames.h"
#include "shell/Sprites.h"
#include "ui/ClickMe.h"

#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/nodes/Sprite.h"

bool MapScroll::isUnlocked(const RoundDef* level) {
    return level->depends.empty() || SaveData::isLevelComplete(level->depends) > 0;
}

bool MapScroll::init() {
    if (!lx::Layer::init()) return false;
    lx::Sprite* picture = LoadLargeSprite(kMapPicture);
    if (!picture) return false;
    // The content scale factor cancels the device's pixel-to-point division. At factor 2 a picture
    // 1000 pixels wide measures 500 points, and 500 * 0.8 is 400, the same as 1000 * 0.4.
    float scale = lx::Director::get()->getContentScaleFactor() * kMapPointsPerPixel;
    picture->setScale(scale);
    lx::Size size = picture->getContentSize() * scale;
    setContentSize(size);
    picture->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    picture->setPosition(0, 0);
    addChild(picture, 0);

    nodeLayer = lx::Layer::create();
    nodeLayer->setContentSize(lx::Size(0, 0));
    addChild(nodeLayer, 1);

    for (RoundDef* level : LevelManager::get()->levels) {
        lx::Sprite* node = LoadSprite(kFrame_MapNodeRed);
        if (!node) continue;
        node->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
        // Level positions count from the picture's corner, while the map's origin is its centre.
        // On a map 400 points wide, x = 500 becomes 200 - 200 = 0.
        node->setPosition(level->x * kMapPointsPerPixel - size.width / 2,
                          level->y * kMapPointsPerPixel - size.height / 2);
        nodes.emplace_back(level, node);
        nodeLayer->addChild(node);
        lx::Elements::add("level:" + level->name, node);
    }
    refreshNodes();
    return true;
}

void MapScroll::refreshNodes() {
    int visibleCount = 0;
    lx::Sprite* lastVisible = nullptr;
    for (auto& [level, node] : nodes) {
        bool complete = SaveData::isLevelComplete(level->name) > 0;
        if (lx::SpriteFrame* frame = LoadSpriteFrame(complete ? kFrame_MapNodeGreen : kFrame_MapNodeRed))
            node->setSpriteFrame(frame);
        // A completed level stays visible even if the level it depends on is not complete.
        bool visible = complete || isUnlocked(level);
        node->setVisible(visible);
        if (visible) {
            ++visibleCount;
            lastVisible = node;
        }
    }
    // The old marker goes first, so repeated refreshes never stack markers and it disappears once
    // a second node is visible.
    removeChildByTag(kMapMarkerTag, true);
    if (visibleCount == 1) {
        if (ClickMe* marker = ClickMe::create(false)) {
            marker->setPosition(lastVisible->getPosition());
            // Layer 0 keeps the marker under the node layer; being added after the picture puts it
            // on top of that.
            addChild(marker, 0, kMapMarkerTag);
        }
    }
}

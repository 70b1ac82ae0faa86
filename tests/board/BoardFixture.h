// A 5 x 5 board of 80 x 100 cells centred at (160, 300) in a running scene under the null renderer,
// with fixture gem pictures, a recording cast receiver and a recording sound observer. Touches go
// through the engine's dispatcher, one tick after each event, as the automation runner sends them.
#pragma once

#include "board/Grid.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/LineNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

struct CastRecord {
    std::vector<std::pair<int, int>> cells; // head first
    std::vector<GemType> types;
};

class BoardFixture : public ::testing::Test {
  protected:
    static constexpr float kCentreX = 160, kCentreY = 300;

    void SetUp() override {
        srand48(7);
        lx::Director* director = lx::Director::get();
        director->reset();
        director->setRenderer(&renderer);
        lx::Elements::clear();
        lx::SpriteFrameCache::get()->clear();
        std::vector<unsigned char> pixels(64 * 64 * 4, 255);
        lx::Texture* texture = lx::TextureCache::get()->fromPixels("board-fixture", 64, 64, pixels.data());
        for (const char* name : {"gems/fire.png", "gems/earth.png", "gems/water.png", "gems/air.png",
                                 "gems/gold.png", "gems/glow.png"})
            lx::SpriteFrameCache::get()->add(name, lx::SpriteFrame::create(texture, lx::Rect(0, 0, 64, 64)));

        scene = lx::Scene::create();
        director->runWithScene(scene);
        grid = Grid::create(5, 5, 400, 500);
        grid->setPosition(kCentreX, kCentreY);
        scene->addChild(grid);
        grid->setActive(true);
        grid->setCastReceiver([this](Chain* chain) {
            CastRecord record;
            for (Chain* node = chain; node; node = node->next) {
                record.cells.push_back({node->col, node->row});
                record.types.push_back(node->type);
            }
            casts.push_back(record);
            return receiverAnswer;
        });
        grid->setSoundObserver([this](const char* effect) { sounds.push_back(effect); });
        settle();
    }

    void TearDown() override {
        lx::Director::get()->reset();
        lx::Director::get()->setRenderer(nullptr);
        lx::SpriteFrameCache::get()->clear();
        lx::TextureCache::get()->clear();
        lx::AutoreleasePool::drain();
    }

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            lx::Director::get()->tick();
    }
    // Long enough for any refill or fade to end.
    void settle() { tick(90); }

    // World point of a cell's centre plus an offset in points.
    lx::Vec2 at(int col, int row, float dx = 0, float dy = 0) const {
        return lx::Vec2(kCentreX + (col - 2) * 80 + dx, kCentreY + (row - 2) * 100 + dy);
    }
    void down(lx::Vec2 p, int id = 1) {
        lx::Director::get()->getTouchDispatcher()->touchBegan(id, p);
        tick();
    }
    void move(lx::Vec2 p, int id = 1) {
        lx::Director::get()->getTouchDispatcher()->touchMoved(id, p);
        tick();
    }
    void up(lx::Vec2 p, int id = 1) {
        lx::Director::get()->getTouchDispatcher()->touchEnded(id, p);
        tick();
    }
    // Down on the first cell, through the centres of the others, still held.
    void draw(const std::vector<std::pair<int, int>>& cells) {
        down(at(cells[0].first, cells[0].second));
        for (size_t i = 1; i < cells.size(); ++i)
            move(at(cells[i].first, cells[i].second));
    }

    std::vector<std::pair<int, int>> chainCells() const {
        std::vector<std::pair<int, int>> out;
        for (Chain* node = grid->chain; node; node = node->next)
            out.insert(out.begin(), {node->col, node->row});
        return out;
    }
    int count(const char* effect) const {
        int n = 0;
        for (const std::string& s : sounds)
            n += s == effect;
        return n;
    }
    // Fills the board with known kinds through the queue: board[col][row].
    void fill(const std::vector<std::vector<GemType>>& board) {
        grid->presetQueue.clear();
        for (const auto& column : board)
            for (GemType type : column)
                grid->presetQueue.push_back(type);
        grid->scramble(nullptr);
        settle();
    }
    GemType typeAt(int col, int row) const { return grid->get(col, row)->type; }
    lx::Vec2 spriteAt(int col, int row) const { return grid->get(col, row)->sprite->getPosition(); }
    int glowCount() const { return static_cast<int>(grid->glowLayer->getChildrenCount()); }

    lx::NullRenderer renderer;
    lx::Scene* scene = nullptr;
    Grid* grid = nullptr;
    bool receiverAnswer = true;
    std::vector<CastRecord> casts;
    std::vector<std::string> sounds;
};

// Monsters side by side stay readable: in every wave the levels and the arena can field, placed by
// the battle's own scenery, no figure loses more than a small part of its painted pixels to the
// figures drawn over it. The check rasterises the drawn quads through the atlas's alpha, so only
// paint counts, never a picture's transparent margin.
#include "ContentTestSupport.h"

#include "battle/Character.h"
#include "data/LevelManager.h"
#include "data/MonsterManager.h"
#include "presentation/GameScenery.h"
#include "shell/ImageManager.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The scenery of a 9:16 phone at figure scale 1. There the middle figure is raised least against its
// size (a tenth of 153 points): taller screens raise it more, and the tablet shrinks slots and
// figures alike.
constexpr float kSceneryW = 320, kSceneryH = 153;
constexpr float kCell = 0.5f;        // points a raster cell
constexpr double kMostHidden = 0.10; // of a figure's painted cells
constexpr int kOpaque = 128;
// The raster spans the scenery and a margin below and above it, in cells.
constexpr int kRasterW = int(kSceneryW / kCell), kRasterH = int(2 * kSceneryH / kCell);

// The painted cells of one figure, as drawn: every quad's area where the atlas page is opaque.
class CoverageRenderer : public lx::NullRenderer {
  public:
    explicit CoverageRenderer(const content::Pixels& page) : page(page) {}
    void submit(const lx::Quad& q, lx::Texture* texture, lx::ProgramState* state,
                lx::BlendMode blend) override {
        // Corners: bottom-left, bottom-right, top-left, top-right; an affine parallelogram.
        const lx::QuadVertex &o = q.v[0], &a = q.v[1], &b = q.v[2];
        float ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
        float det = ax * by - ay * bx;
        if (std::fabs(det) < 1e-6f) return;
        float minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
        for (const lx::QuadVertex& v : q.v) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        for (int cy = int(std::floor(minY / kCell)); cy <= int(std::ceil(maxY / kCell)); ++cy)
            for (int cx = int(std::floor(minX / kCell)); cx <= int(std::ceil(maxX / kCell)); ++cx) {
                float px = (cx + 0.5f) * kCell - o.x, py = (cy + 0.5f) * kCell - o.y;
                float s = (px * by - py * bx) / det, t = (ax * py - ay * px) / det;
                if (s < 0 || s > 1 || t < 0 || t > 1) continue;
                float u = o.u + s * (a.u - o.u) + t * (b.u - o.u);
                float v = o.v + s * (a.v - o.v) + t * (b.v - o.v);
                int x = std::clamp(int(u * page.width), 0, page.width - 1);
                int y = std::clamp(int(v * page.height), 0, page.height - 1);
                if (page.at(x, y)[3] < kOpaque) continue;
                if (cx < 0 || cy < 0 || cx >= kRasterW || cy >= kRasterH) {
                    ++outside;
                    continue;
                }
                cells[size_t(cy) * kRasterW + size_t(cx)] = 1;
            }
        NullRenderer::submit(q, texture, state, blend);
    }
    const content::Pixels& page;
    std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(kRasterW) * kRasterH, 0);
    size_t outside = 0;
};

class MonsterOverlapContentTest : public content::ShippedAtlases {
  protected:
    void SetUp() override {
        ShippedAtlases::SetUp();
        if (HasFatalFailure()) return;
        ImageManager::get()->init(hd);
        MonsterManager::get()->init();
        page = content::LoadAtlasPage(*hd, 0);
        ASSERT_GT(page.width, 0);
    }

    // Every wave of two or three the levels name, and every one the arena draws over its stages.
    std::set<std::vector<std::string>> waves() {
        std::set<std::vector<std::string>> out;
        rapidjson::Document levels;
        EXPECT_TRUE(content::ReadJson("data/levels.json", levels));
        for (const auto& level : levels.GetObject())
            for (const auto& wave : level.value["monsters"].GetArray()) {
                std::vector<std::string> ids;
                for (const auto& id : wave.GetArray())
                    ids.push_back(id.GetString());
                if (ids.size() >= 2) out.insert(ids);
            }
        for (long seed = 1; seed <= 40; ++seed) {
            srand48(seed);
            for (int stage = 0; stage <= 60; ++stage) {
                RoundDef* round = LevelManager::get()->generateRound(stage);
                for (const auto& ids : round->monsters)
                    if (ids.size() >= 2) out.insert(ids);
                delete round;
            }
        }
        return out;
    }

    // For each figure of the wave, the share of its painted cells that figures drawn over it cover.
    std::vector<double> hiddenShares(const std::vector<std::string>& ids) {
        lx::Sprite* picture = lx::Sprite::create();
        picture->setContentSize({kSceneryW, kSceneryH});
        GameScenery* scenery = GameScenery::create({kSceneryW, kSceneryH}, picture);
        EXPECT_NE(scenery, nullptr);
        if (!scenery) return {};
        std::vector<Enemy*> enemies;
        for (size_t i = 0; i < ids.size(); ++i) {
            Monster* m = MonsterManager::get()->get(ids[i]);
            EXPECT_NE(m, nullptr) << ids[i];
            if (!m) return {};
            enemies.push_back(new Enemy(m, int(i)));
        }
        scenery->placeMonsters(&enemies, 0);
        std::vector<std::vector<uint8_t>> painted;
        for (Enemy* e : enemies) {
            auto* sk = static_cast<lx::SkeletonNode*>(e->node);
            EXPECT_TRUE(sk->setAnimation(0, "idle", true));
            sk->update(0);
            e->node->setOpacity(255);
            CoverageRenderer drawn(page);
            e->node->visit(&drawn, lx::Affine::identity(), lx::Color4B(255, 255, 255, 255), false, false);
            EXPECT_EQ(drawn.outside, 0u) << e->monster->name << " is drawn outside the scenery";
            painted.push_back(drawn.cells);
        }
        // The scenery draws by z-order, then in the order the figures were added.
        auto over = [&](size_t a, size_t b) {
            int za = enemies[a]->node->getLocalZOrder(), zb = enemies[b]->node->getLocalZOrder();
            return za > zb || (za == zb && a > b);
        };
        std::vector<double> shares;
        for (size_t i = 0; i < enemies.size(); ++i) {
            size_t own = 0, hidden = 0;
            for (size_t c = 0; c < painted[i].size(); ++c) {
                if (!painted[i][c]) continue;
                ++own;
                for (size_t j = 0; j < enemies.size(); ++j)
                    if (j != i && over(j, i) && painted[j][c]) {
                        ++hidden;
                        break;
                    }
            }
            EXPECT_GT(own, 400u) << ids[i] << " draws almost nothing";
            shares.push_back(own ? double(hidden) / double(own) : 1.0);
        }
        for (Enemy* e : enemies) {
            e->node->removeFromParent();
            delete e;
        }
        return shares;
    }

    content::Pixels page;
};

TEST_F(MonsterOverlapContentTest, NoMonsterInAWaveIsHiddenByItsNeighbours) {
    std::set<std::vector<std::string>> all = waves();
    std::set<std::string> large;
    for (const auto& ids : all)
        for (const std::string& id : ids)
            if (MonsterManager::get()->get(id) && MonsterManager::get()->get(id)->scale > 1) large.insert(id);
    EXPECT_GE(large.size(), 2u) << "the arena fields its large monsters side by side";
    double worst = 0;
    std::string worstWave;
    for (const auto& ids : all) {
        std::vector<double> shares = hiddenShares(ids);
        std::string name;
        for (const std::string& id : ids)
            name += (name.empty() ? "" : ", ") + id;
        for (size_t i = 0; i < shares.size(); ++i) {
            EXPECT_LE(shares[i], kMostHidden) << ids[i] << " in the wave " << name;
            if (shares[i] > worst) worst = shares[i], worstWave = name;
        }
    }
    std::printf("Most hidden: %.1f %% of a figure, in the wave %s\n", 100 * worst, worstWave.c_str());
}

} // namespace

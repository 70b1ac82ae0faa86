// The parchment map with one node per level of the catalogue. A node is green when its level is
// complete, red otherwise, and hidden until the level it depends on is complete; when exactly one
// node is visible a pulsing marker sits beneath it. The map picture is centred on the origin.
#pragma once

#include "engine/core/Node.h"

#include <utility>
#include <vector>

namespace lx {
class Sprite;
}
struct RoundDef;

// Map picture pixels to points, on every device.
constexpr float kMapPointsPerPixel = 0.4f;
constexpr int kMapMarkerTag = 1;
// The picture under the nodes (in "large").
constexpr const char* kMapPicture = "map.png";

class MapScroll : public lx::Layer {
  public:
    static MapScroll* create() { return lx::createObject<MapScroll>(); }
    bool init() override;
    void refreshNodes();

    // The levels' nodes in catalogue order.
    const std::vector<std::pair<RoundDef*, lx::Sprite*>>& getNodes() const { return nodes; }
    // Whether a level's node may be tapped: it depends on nothing, or on a complete level.
    static bool isUnlocked(const RoundDef* level);

  private:
    std::vector<std::pair<RoundDef*, lx::Sprite*>> nodes;
    lx::Layer* nodeLayer = nullptr;
};

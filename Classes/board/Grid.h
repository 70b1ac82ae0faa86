// The gem board: a layer of width x height cells with column 0 at the left and row 0 at the bottom.
// The node's position is the board's centre. New gems take their kind from the preset queue first and
// fall back to a random kind. Touches draw a chain through neighbouring cells; lifting the finger near
// the chain's last cell hands the chain to the cast receiver (the battle).
//
// With the player's tap-to-chain option on, a tap (a touch that lifts in the cell it began on without
// having changed the chain by moving) leaves the chain on the board instead: each later tap grows it
// or cuts it back by the same rules as a finger's move, a tap on its head casts it, a touch beginning
// off the board drops it, and a drag that begins on the board carries on from it.
#pragma once

#include "board/Gem.h"
#include "board/GemType.h"
#include "engine/core/Node.h"

#include <deque>
#include <functional>

namespace lx {
class ColorLayer;
class LineNode;
struct Touch;
class TouchListener;
} // namespace lx

class Grid : public lx::Layer {
  public:
    // Receives the released chain while all its gems are still on the board; true when the chain was
    // used (its gems are then removed), false when it fizzled.
    using CastReceiver = std::function<bool(Chain*)>;

    static Grid* create(int width, int height, float boardWidth, float boardHeight);
    using lx::Layer::init;
    bool init(float boardWidth, float boardHeight);

    // --- board model ------------------------------------------------------------------------------
    // No bounds check; callers stay inside the board.
    Gem* get(int col, int row) const { return cells[col + row * width]; }
    // A null gem deletes the cell's gem object (its sprite is already off the board). With animate, gem
    // is a fresh uninitialised object that gets its kind, fades in over 0.1 s at the cell's centre.
    void set(int col, int row, Gem* gem, bool animate, GemType type);
    void initNewGem(Gem* gem, GemType type);
    // Every cell a new gem of the preset queue or a random kind, column by column: the board as it is
    // first filled.
    void fillWithNewGems();
    // Gems fall into empty cells; new gems are made above the board and fall in.
    void refill();
    // (width x cell width, height x cell height); zero while cell (0, 0) holds no gem.
    lx::Size getSize() const;
    // Centre of a cell relative to the board node.
    lx::Vec2 cellCentre(int col, int row) const;
    void setActive(bool a);
    // Active and not locked: only then does the board take chains.
    bool isActive() const { return active && !locked; }
    // A hold that outlasts setActive: the tutorial keeps the board still through a step whatever the
    // battle's turns and waves do meanwhile.
    void setLocked(bool on);

    // --- chain drawing ------------------------------------------------------------------------------
    // Touch handlers, registered on the board's own listener (touches are not swallowed).
    bool onTouchBegan(lx::Touch* touch);
    void onTouchMoved(lx::Touch* touch);
    void onTouchEnded(lx::Touch* touch);
    // The platform took the drawing touch away (an incoming call...): a cancel, with the hum stopped.
    void onTouchCancelled(lx::Touch* touch);
    void onTouchMovePart(lx::Vec2 location);
    void castCurrentSpell();
    void cancelCurrentSpell();
    void drawChain();
    void drawSelected();

    // The battle sets this to its cast handler. Without one, every chain fizzles.
    void setCastReceiver(CastReceiver receiver) { castReceiver = std::move(receiver); }
    // Told of every sound the board asks for: an effect file name, or kHumStarted / kHumStopped. The
    // board plays nothing itself; the screen showing it decides.
    using SoundObserver = std::function<void(const char*)>;
    static constexpr const char* kHumStarted = "hum started";
    static constexpr const char* kHumStopped = "hum stopped";
    void setSoundObserver(SoundObserver observer) { soundObserver = std::move(observer); }
    // Told when the cast receiver has used a chain, its gems still on the board.
    using ChainUsedObserver = std::function<void()>;
    void setChainUsedObserver(ChainUsedObserver observer) { chainUsedObserver = std::move(observer); }
    // Told once a used chain's gems are gone and the board has refilled: the board the player now sees.
    using CastDoneObserver = std::function<void()>;
    void setCastDoneObserver(CastDoneObserver observer) { castDoneObserver = std::move(observer); }
    // From handing a released chain to the cast receiver until the board has refilled behind it.
    bool isResolvingCast() const { return resolvingCast; }
    // With the displays skipped (the simulator) gems stand on their cells at once, without fading or
    // falling, and no chain is drawn; the board's rules and draws are the same.
    void setSkipsDisplays(bool on) { skipDisplays = on; }

    // --- board transformations ------------------------------------------------------------------------
    // Cells of `chain` are never touched by these; a null chain protects nothing.
    int destroyGemsOfType(GemType type, Chain* chain);
    void convertGemsOfType(GemType from, GemType to, Chain* chain);
    void makeCrystalsOverGemsOfType(GemType type, Chain* chain);
    void createRandomCrystalGems(int n, Chain* chain);
    void scramble(Chain* chain);
    void preset(int layout);
    void flashPreset(int layout);

    // Tag of the opacity actions flashPreset runs on the gems' sprites.
    static constexpr int kFlashActionTag = 10;
    static constexpr int kNoTouch = -1;

    std::deque<GemType> presetQueue;
    int32_t width = 0;
    int32_t height = 0;
    Gem** cells = nullptr;
    bool active = false;
    bool locked = false;
    // Engine id of the touch drawing the chain, kNoTouch when none.
    int currentTouch = kNoTouch;
    Chain* chain = nullptr;
    lx::ColorLayer* dimmer = nullptr;
    lx::Node* glowLayer = nullptr;
    lx::LineNode* chainLines = nullptr;

    Grid() = default;

  protected:
    ~Grid() override;

  private:
    bool cellAt(lx::Vec2 world, int& col, int& row) const;
    lx::Vec2 boardCentreInWorld() const;
    void releaseChain();
    void removeGem(int col, int row);
    void replaceGem(int col, int row, GemType type);
    void registerCellElements();

    void playEffect(const char* effect);
    void setHum(bool on);

    // The chain reaches (col, row) as a finger's move would: back to an earlier cell, or on to a
    // neighbour of the head. True when the chain changed.
    bool stepChainTo(int col, int row);
    // A tapped chain waits on the board between touches.
    bool hasWaitingChain() const { return chain && currentTouch == kNoTouch; }
    void dropWaitingChain();

    CastReceiver castReceiver;
    SoundObserver soundObserver;
    // The touch that owns the chain: where it began, whether it began on the head of a waiting chain,
    // and whether its moves changed the chain (then it is a drag, not a tap).
    int pressCol = 0, pressRow = 0;
    bool pressOnHead = false;
    bool pressMovedChain = false;
    ChainUsedObserver chainUsedObserver;
    CastDoneObserver castDoneObserver;
    bool resolvingCast = false;
    bool skipDisplays = false;
    lx::TouchListener* listener = nullptr;
};

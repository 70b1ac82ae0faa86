// One spell tile: a box with the spell's small gem picture and its name. A draggable tile's picture
// can be dragged onto one of the six equipment slots; a tap opens the spell's description. While
// the spell is equipped the picture shows dimmed and cannot be dragged.
#pragma once

#include "engine/core/Node.h"

#include <functional>

namespace lx {
class Label;
struct Touch;
} // namespace lx
class Spell;

class SpellBlob : public lx::Layer {
  public:
    using DropFn = std::function<void(int, Spell*)>;
    using EquippedFn = std::function<bool(Spell*)>;

    static SpellBlob* create(Spell* spell, bool darkLabel, bool draggable, DropFn onDrop,
                             EquippedFn isEquipped) {
        return lx::createObject<SpellBlob>(spell, darkLabel, draggable, onDrop, isEquipped);
    }
    using lx::Layer::init;
    bool init(Spell* spell, bool darkLabel, bool draggable, DropFn onDrop, EquippedFn isEquipped);
    // Shows the picture full or dimmed as the spell is unequipped or equipped.
    void refresh();
    // A name wider than `width` is set in a smaller size that fits, so that it does not run into its
    // neighbours' names.
    void fitName(float width);

    Spell* getSpell() const { return spell; }
    lx::Node* getFullIcon() const { return fullIcon; }
    lx::Node* getDimIcon() const { return dimIcon; }
    lx::Label* getNameLabel() const { return nameLabel; }
    bool isDragging() const { return dragging; }
    // Told where the finger is while the picture is dragged (screen coordinates), and null when the
    // drag ends; the screens light their sockets with it.
    using DragFn = std::function<void(const lx::Vec2* finger)>;
    void setDragWatcher(DragFn watcher) { onDrag = std::move(watcher); }

    // Shared by every tile; the tutorial switches dragging off and on.
    static bool draggingAllowed;

  private:
    bool onTouchBegan(lx::Touch* touch);
    void onTouchMoved(lx::Touch* touch);
    void onTouchEnded(lx::Touch* touch);
    // The tile's box in the coordinates of its parent's parent (a full-screen layer at the origin).
    lx::Rect touchBox() const;

    EquippedFn isEquipped;
    Spell* spell = nullptr;
    lx::Node* fullIcon = nullptr;
    lx::Node* dimIcon = nullptr;
    lx::Label* nameLabel = nullptr;
    bool draggable = false;
    bool dragging = false;
    float dragDistance = 0;
    DropFn onDrop;
    DragFn onDrag;
};

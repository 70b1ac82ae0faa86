// The few keys a game hears from a desktop keyboard, as the platform reports them. Portable: the
// platform translates its own key codes; the game installs one handler. Window keys (fullscreen) stay
// with the platform.
#pragma once

#include <functional>

namespace lx {

enum class Key { Escape, M };

class Keys {
  public:
    // Returns true when the key was used.
    using Handler = std::function<bool(Key)>;
    static void setHandler(Handler handler);
    // Called by the platform (or the runner) between ticks; false when nobody used the key.
    static bool press(Key key);
    // Sees every key before the handler does: a recorder of played games.
    static void setObserver(std::function<void(Key)> observer);
};

} // namespace lx

/*
 * Passes each key press to one process-wide observer, then to one handler whose answer press
 * returns. With no handler set, press returns false.
 */
#include "engine/input/Keys.h"

namespace lx {

namespace {
Keys::Handler& handler() {
    static Keys::Handler* h = new Keys::Handler();
    return *h;
}
std::function<void(Key)>& observer() {
    static auto* o = new std::function<void(Key)>();
    return *o;
}
} // namespace

void Keys::setObserver(std::function<void(Key)> o) {
    observer() = std::move(o);
}

void Keys::setHandler(Handler h) {
    handler() = std::move(h);
}

bool Keys::press(Key key) {
    if (observer()) observer()(key);
    return handler() && handler()(key);
}

} // namespace lx

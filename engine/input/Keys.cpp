#include "engine/input/Keys.h"

namespace lx {

namespace {
Keys::Handler& handler() {
    static Keys::Handler* h = new Keys::Handler();
    return *h;
}
} // namespace

void Keys::setHandler(Handler h) {
    handler() = std::move(h);
}

bool Keys::press(Key key) {
    return handler() && handler()(key);
}

} // namespace lx

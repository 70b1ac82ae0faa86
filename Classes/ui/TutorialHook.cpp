/*
 * Keeps one pair of handlers for the whole program and forwards step reports to them, so that
 * screens need not know the tutorial itself.
 */
#include "ui/TutorialHook.h"

#include <utility>

namespace {
struct Handlers {
    std::function<bool(int)> activate;
    std::function<int()> current;
};
// Built on first use, so it is ready however early a caller comes.
Handlers& handlers() {
    static Handlers h;
    return h;
}
} // namespace

bool TutorialHook::activate(int step) {
    return handlers().activate ? handlers().activate(step) : false;
}

bool TutorialHook::advance() {
    if (!handlers().activate || !handlers().current) return false;
    return handlers().activate(handlers().current() + 1);
}

void TutorialHook::install(std::function<bool(int)> activate, std::function<int()> current) {
    handlers().activate = std::move(activate);
    handlers().current = std::move(current);
}

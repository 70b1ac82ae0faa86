/*
 * Keeps the hooks the game registers by name in one shared registry, built on first use and never
 * freed. Commands and element checks sit in maps, so lookup and checking go by name; dump members
 * and busy checks sit in vectors, which keep the order of first registration. Adding a name again
 * replaces its function.
 */
#include "engine/core/Automation.h"

#include <map>

namespace lx {

namespace {
struct Hooks {
    std::map<std::string, Automation::Command> commands;
    std::vector<std::pair<std::string, Automation::DumpMember>> dumpMembers;
    std::vector<std::pair<std::string, Automation::BusyCheck>> busyChecks;
    std::map<std::string, Automation::ElementCheck> elementChecks;
};
Hooks& hooks() {
    static auto* h = new Hooks();
    return *h;
}
} // namespace

std::function<void(int id, float x, float y)> Automation::touchDown, Automation::touchMove,
    Automation::touchUp;
std::function<void(int ticks)> Automation::runTicks;

void Automation::addCommand(const std::string& name, Command fn) {
    hooks().commands[name] = std::move(fn);
}

// The pointer leads into the map, so it survives further additions but not clear(); null means the
// name is unknown.
const Automation::Command* Automation::findCommand(const std::string& name) {
    auto it = hooks().commands.find(name);
    return it == hooks().commands.end() ? nullptr : &it->second;
}

void Automation::addDumpMember(const std::string& name, DumpMember fn) {
    for (auto& m : hooks().dumpMembers)
        if (m.first == name) {
            m.second = std::move(fn);
            return;
        }
    hooks().dumpMembers.emplace_back(name, std::move(fn));
}

const std::vector<std::pair<std::string, Automation::DumpMember>>& Automation::dumpMembers() {
    return hooks().dumpMembers;
}

void Automation::addBusyCheck(const std::string& name, BusyCheck fn) {
    for (auto& b : hooks().busyChecks)
        if (b.first == name) {
            b.second = std::move(fn);
            return;
        }
    hooks().busyChecks.emplace_back(name, std::move(fn));
}

std::vector<std::string> Automation::busyReasons() {
    std::vector<std::string> out;
    // An empty function counts as idle, like one that returns an empty string.
    for (auto& b : hooks().busyChecks) {
        std::string why = b.second ? b.second() : std::string();
        if (!why.empty()) out.push_back(b.first + ": " + why);
    }
    return out;
}

void Automation::addElementCheck(const std::string& name, ElementCheck fn) {
    hooks().elementChecks[name] = std::move(fn);
}

bool Automation::elementChecksPass(Node* node, Vec2 point) {
    // The first refusal ends the walk, so later checks may not run; with no checks registered,
    // every element passes.
    for (auto& c : hooks().elementChecks)
        if (c.second && !c.second(node, point)) return false;
    return true;
}

// The touch functions and runTicks are not part of the registry and stay set.
void Automation::clear() {
    hooks().elementChecks.clear();
    hooks().commands.clear();
    hooks().dumpMembers.clear();
    hooks().busyChecks.clear();
}

} // namespace lx

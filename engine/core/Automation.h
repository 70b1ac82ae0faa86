// Hooks by which the game extends the automation runner without knowing about it: extra script
// commands (chain, start, arena) and extra members of `dump`. Portable; the runner lives in app/.
#pragma once

#include "engine/core/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace lx {

class Node;

class Automation {
  public:
    // A command gets its words after the command name; it returns false with `error` set when the
    // line is malformed. It may ask the runner to run ticks through `runTicks`.
    using Command = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
    static void addCommand(const std::string& name, Command fn);
    static const Command* findCommand(const std::string& name);

    // A dump member: appends one JSON value (object, array, number or string) as text.
    using DumpMember = std::function<void(std::string& jsonOut)>;
    static void addDumpMember(const std::string& name, DumpMember fn);
    static const std::vector<std::pair<std::string, DumpMember>>& dumpMembers();

    // Nodes or systems that keep `settle` waiting (the battle's action queue, dialog fades ...).
    // Each returns a description of what still runs, or "" when idle.
    using BusyCheck = std::function<std::string()>;
    static void addBusyCheck(const std::string& name, BusyCheck fn);
    static std::vector<std::string> busyReasons();

    // What only the game knows about whether a tap at `point` (world points) would reach an element's
    // node now: a dialog that swallows every touch, a button that answers on one screen only. The
    // dump lists an element only when every check says yes.
    using ElementCheck = std::function<bool(Node* node, Vec2 point)>;
    static void addElementCheck(const std::string& name, ElementCheck fn);
    static bool elementChecksPass(Node* node, Vec2 point);

    // Touch injection and ticking, provided by the runner for commands such as `chain`.
    static std::function<void(int id, float x, float y)> touchDown, touchMove, touchUp;
    static std::function<void(int ticks)> runTicks;

    static void clear();
};

} // namespace lx

#include "ContentTable.h"

#include "battle/ArenaDocument.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A frame taller than 568 pixels picks the hd atlas, a shorter one the base atlas.
const char* const kHdFrame = "360x640";
const char* const kBaseFrame = "320x568";
// The level whose win puts the arena on the navigation bar.
const char* const kArenaOpener = "10";

// When the game plays each sound: every sound is read when it first plays, the interface's on the
// map, in the options panel and in the battle, the chains' as they are drawn, the others at moments
// of a battle. A death cry is one of several picked at random.
struct SoundMoment {
    Route::Until until;
    const char* level;
    std::vector<std::string> files;
    std::vector<std::string> oneOf;
    bool visitsOptions = false;
};

const std::vector<SoundMoment>& soundMoments() {
    static const std::vector<SoundMoment> moments = {
        {Route::Until::TwoChains,
         "3",
         {"sound/ui_select.ogg", "sound/ui_select_minor.ogg", "sound/ui_back.ogg", "sound/gem_select.ogg",
          "sound/gem_deselect.ogg", "sound/hum.ogg", "sound/fizzle.ogg", "sound/cast.ogg"},
         {},
         true},
        // Goblins strike with their weapons; chains of every colour fire every basic projectile.
        {Route::Until::Won,
         "3",
         {"sound/level_completed.ogg", "sound/weapon_hit.ogg", "sound/projectile_travel.ogg",
          "sound/projectile_hit_fire.ogg", "sound/projectile_hit_earth.ogg", "sound/projectile_hit_water.ogg",
          "sound/projectile_hit_air.ogg"},
         {"sound/humanoid_death_01.ogg", "sound/humanoid_death_02.ogg", "sound/humanoid_death_03.ogg",
          "sound/humanoid_death_04.ogg"}},
        // Dogs bite, and die as animals do.
        {Route::Until::Won,
         "4",
         {"sound/animal_bite.ogg"},
         {"sound/animal_death_01.ogg", "sound/animal_death_02.ogg"}},
        // Three monsters at once, two of them quick, outlast the shortest chains.
        {Route::Until::Lost, "9", {"sound/game_over_lose.ogg"}, {}},
    };
    return moments;
}

// The sounds that only particular spells play, each cast once in a resumed arena run.
struct SpellSound {
    const char* spell;
    std::vector<std::string> files;
};

const std::vector<SpellSound>& spellSounds() {
    static const std::vector<SpellSound> sounds = {
        {"heal", {"sound/spell_heal.ogg"}},
        {"purify", {"sound/spell_rainbow.ogg"}},
        {"earthquake", {"sound/spell_rumble.ogg"}},
        {"zap", {"sound/spell_zap.ogg"}},
        // Phasing lasts one turn: the chain after the spell ends it.
        {"phase", {"sound/spell_phase.ogg", "sound/spell_unphase.ogg"}},
        {"poison_dart", {"sound/dart_whistle_hit.ogg"}},
        {"ice_bolt", {"sound/projectile_hit_ice.ogg"}},
    };
    return sounds;
}

rapidjson::Document jsonOf(const fs::path& file) {
    rapidjson::Document doc;
    doc.Parse(readAll(file).c_str());
    return doc;
}

// What the shipped catalogues say about where things appear.
class Catalogues {
  public:
    explicit Catalogues(const fs::path& root)
        : levels(jsonOf(root / "data/levels.json")), monsters(jsonOf(root / "data/monsters.json")),
          spells(jsonOf(root / "data/spells.json")) {
        // Level 3 first: the tutorial holds the player's hand through levels 1 and 2.
        const Route plain;
        order.push_back(plain.level);
        for (const auto& level : levels.GetObject())
            if (plain.level != level.name.GetString()) order.push_back(level.name.GetString());
    }

    // The levels that must be won for this one to be open on the map.
    std::vector<std::string> dependencies(const std::string& level) const {
        std::vector<std::string> won;
        std::string at = level;
        while (levels.IsObject() && levels.HasMember(at.c_str())) {
            at = levels[at.c_str()]["depends"].GetString();
            if (at.empty()) break;
            won.insert(won.begin(), at);
        }
        return won;
    }

    Route levelRoute(const std::string& level) const {
        Route route;
        route.level = level;
        route.won = dependencies(level);
        return route;
    }

    // The first level showing the background "bg_" + name, if any.
    bool backgroundRoute(const std::string& name, Route& route) const {
        for (const std::string& level : order)
            if ("bg_" + std::string(levels[level.c_str()]["bg"].GetString()) == name) {
                route = levelRoute(level);
                return true;
            }
        return false;
    }

    // The level where a monster drawn with this skeleton comes earliest in its waves.
    bool skeletonRoute(const std::string& skeleton, Route& route) const {
        std::set<std::string> drawnWithIt;
        for (const auto& m : monsters.GetArray())
            if (skeleton == m["skeleton"]["name"].GetString()) drawnWithIt.insert(m["name"].GetString());
        int best = -1;
        for (const std::string& level : order) {
            const auto& waves = levels[level.c_str()]["monsters"].GetArray();
            for (int w = 0; w < int(waves.Size()) && (best < 0 || w < best); ++w)
                for (const auto& id : waves[w].GetArray())
                    if (drawnWithIt.count(id.GetString()) && (best < 0 || w < best)) {
                        best = w;
                        route = levelRoute(level);
                    }
        }
        if (best > 0) {
            route.until = Route::Until::Wave;
            route.wave = best;
        }
        return best >= 0;
    }

    // A saved arena run against a troll (sturdy enough to outlast three turns) with only this spell
    // equipped, its shape laid on the board, and the chain through that shape.
    bool spellRoute(const std::string& spell, Route& route) const {
        const rapidjson::Value* shape = nullptr;
        for (const auto& s : spells.GetArray())
            if (spell == s["name"].GetString()) shape = &s["shape"];
        if (!shape || !shape->IsArray() || shape->Size() != 5) return false;
        ArenaDocument run;
        std::vector<std::pair<int, int>> cells;
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) {
                // Fire and water in a chequer around the shape.
                run.grid[c][r] = (c + r) % 2 ? 3 : 1;
                const rapidjson::Value& line = (*shape)[4 - r];
                const char letter = c < int(line.GetStringLength()) ? line.GetString()[c] : '.';
                const char* const kinds = ".FEWAX";
                if (letter == '.' || !std::strchr(kinds, letter)) continue;
                run.grid[c][r] = int(std::strchr(kinds, letter) - kinds);
                cells.emplace_back(c, r);
            }
        route = arenaRoute();
        if (!throughAll(cells, route.opening)) return false;
        run.enemies.push_back({"troll", 50, 3, {}});
        run.wizardHealth = 30;
        run.inventory = {spell, "", "", "", "", ""};
        route.arenaRun = run.toText();
        return true;
    }

    Route arenaRoute() const {
        Route route;
        route.screen = route.level = "arena";
        route.won = dependencies(kArenaOpener);
        route.won.push_back(kArenaOpener);
        return route;
    }

  private:
    // A path through every cell, each step to a neighbour (diagonals too).
    static bool throughAll(const std::vector<std::pair<int, int>>& cells,
                           std::vector<std::pair<int, int>>& path) {
        if (path.size() == cells.size()) return !path.empty();
        for (const auto& cell : cells) {
            if (std::find(path.begin(), path.end(), cell) != path.end()) continue;
            if (!path.empty() && std::max(std::abs(cell.first - path.back().first),
                                          std::abs(cell.second - path.back().second)) != 1)
                continue;
            path.push_back(cell);
            if (throughAll(cells, path)) return true;
            path.pop_back();
        }
        return false;
    }

    rapidjson::Document levels;
    rapidjson::Document monsters;
    rapidjson::Document spells;
    std::vector<std::string> order; // the levels in the order a route looks at them
};

// The atlas text that names this page image, as its page or as the overlay laid over it.
bool atlasNaming(const fs::path& root, const std::string& page, std::string& atlas) {
    for (const fs::directory_entry& e : fs::directory_iterator(root / "atli")) {
        if (e.path().extension() != ".atlas") continue;
        std::istringstream text(readAll(e.path()));
        std::string line;
        bool first = true;
        while (std::getline(text, line)) {
            if (line.empty()) continue;
            std::string named = first ? line : line.rfind("overlay:", 0) == 0 ? line.substr(8) : "";
            first = false;
            named = named.substr(0, named.find(','));
            named.erase(0, named.find_first_not_of(' '));
            if (!named.empty() && "atli/" + named == page) {
                atlas = e.path().filename().string();
                return true;
            }
        }
    }
    return false;
}

// Drawing is slow: a route that draws stops once the battle is on the screen.
Route drawn(Route route) {
    route.size = kHdFrame;
    route.until = Route::Until::Shown;
    return route;
}

// The route that reads a file which is neither a sound nor for people; false when none does.
bool routeFor(const fs::path& root, const Catalogues& catalogues, const std::string& file, Route& route) {
    fs::path path(file);
    std::string folder = path.begin()->string(), stem = path.stem().string();
    if (folder == "spine") {
        // The wizard stands in every battle.
        if (stem == "wizard") return true;
        return catalogues.skeletonRoute(stem, route);
    }
    if (folder == "large") {
        // A picture is decoded when it is first drawn: the scenery of the arena's battles and the
        // spellbook's are shown by those screens, the map's on the map.
        // A screen drawing the hd atlas shows a background's hd copy ("-hd") where one is shipped,
        // the base picture otherwise.
        const std::string copy = "-hd";
        bool isCopy =
            stem.size() > copy.size() && stem.compare(stem.size() - copy.size(), copy.size(), copy) == 0;
        std::string picture = isCopy ? stem.substr(0, stem.size() - copy.size()) : stem;
        if (picture == "bg_arena") {
            route = catalogues.arenaRoute();
        } else if (picture == "bg_lab1") {
            route.screen = route.level = "spellbook";
            route.known = "fireball";
        } else {
            catalogues.backgroundRoute(picture, route);
        }
        route = drawn(route);
        if (!isCopy && fs::exists(root / "large" / (stem + copy + ".png"))) route.size = kBaseFrame;
        return true;
    }
    if (folder == "atli") {
        std::string atlas = path.filename().string();
        if (path.extension() != ".atlas" && !atlasNaming(root, file, atlas)) return false;
        route = drawn(route);
        if (atlas.find("-hd") == std::string::npos) route.size = kBaseFrame;
        return true;
    }
    if (folder == "shaders") {
        route = drawn(route);
        // The plain program puts the monsters of a finished wave back to normal; the hit's red
        // shows when a monster strikes the wizard, which the goblins do within their first wave.
        if (file == "shaders/none.frag" || file == "shaders/hit.frag") {
            route.until = Route::Until::Wave;
            route.wave = 1;
        }
        return true;
    }
    return true;
}

} // namespace

std::vector<std::string> listedFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

bool isForPeople(const std::string& file) {
    return file == "icon.png" || (file.rfind("fonts/", 0) == 0 && fs::path(file).extension() == ".txt");
}

std::vector<Case> allCases(const fs::path& root) {
    Catalogues catalogues(root);
    std::vector<Case> groups;
    for (const SoundMoment& m : soundMoments()) {
        Case c;
        c.files = m.files;
        c.oneOf = m.oneOf;
        c.route = catalogues.levelRoute(m.level);
        c.route.until = m.until;
        c.route.visitsOptions = m.visitsOptions;
        groups.push_back(c);
    }
    for (const SpellSound& sound : spellSounds()) {
        Case c;
        c.files = sound.files;
        if (catalogues.spellRoute(sound.spell, c.route)) groups.push_back(c);
    }
    for (const std::string& file : listedFiles(root)) {
        if (isForPeople(file) || fs::path(file).begin()->string() == "sound") continue;
        Case c;
        c.files = {file};
        if (routeFor(root, catalogues, file, c.route)) groups.push_back(c);
    }
    std::vector<Case> cases;
    for (const Case& group : groups)
        for (Damage d :
             {Damage::Missing, Damage::Empty, Damage::CutShort, Damage::Garbled, Damage::WrongKinds}) {
            Case c = group;
            c.damage = d;
            cases.push_back(c);
        }
    return cases;
}

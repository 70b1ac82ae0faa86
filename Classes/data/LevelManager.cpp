/*
 * Builds rounds in two ways: the constructor checks each level of a JSON file in full before
 * copying it, and generateRound draws a line-up from a table chosen by stage and shuffles it. Both
 * yield a RoundDef, so isPlayable can judge either kind. Loading does not look at the monster
 * catalogue; isPlayable does so at the moment of the call, so the monsters must be loaded before
 * it is asked.
 */
#include "data/LevelManager.h"

#include "data/JsonFile.h"
#include "data/MonsterManager.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
const char* const kLevelsFile = "data/levels.json";

// An empty array passes, so a level may have no rewards. A wave without ids also loads and is
// turned down later by isPlayable.
bool isStringArray(const rapidjson::Value& value) {
    if (!value.IsArray()) return false;
    for (const auto& element : value.GetArray()) {
        if (!element.IsString()) return false;
    }
    return true;
}

// Names the first member that is absent or of the wrong type, or null when the level can be loaded.
const char* problemWith(const rapidjson::Value& level) {
    // This test has to come first, because HasMember and the lookup by key may only be used on an
    // object. In the lines below HasMember likewise guards each lookup, which asserts when the key
    // is absent.
    if (!level.IsObject()) return "(not an object)";
    if (!level.HasMember("monsters") || !level["monsters"].IsArray()) return "monsters";
    for (const auto& wave : level["monsters"].GetArray()) {
        if (!isStringArray(wave)) return "monsters";
    }
    if (!level.HasMember("bg") || !level["bg"].IsString()) return "bg";
    if (!level.HasMember("rewards") || !isStringArray(level["rewards"])) return "rewards";
    if (!level.HasMember("x") || !level["x"].IsNumber()) return "x";
    if (!level.HasMember("y") || !level["y"].IsNumber()) return "y";
    if (!level.HasMember("depends") || !level["depends"].IsString()) return "depends";
    return nullptr;
}

// One draw: a when it is odd, b when it is even.
const char* pick(const char* a, const char* b) {
    return (lrand48() & 1) ? a : b;
}
} // namespace

LevelManager* LevelManager::get() {
    // Created on the first call and deleted nowhere here, so the level pointers it hands out can
    // be kept for as long as the program runs.
    static LevelManager* instance = new LevelManager(kLevelsFile);
    return instance;
}

LevelManager::LevelManager(const std::string& file) {
    rapidjson::Document doc;
    // After a failed read the manager is still usable: levels stays empty and getByName returns
    // null for every name.
    if (!ReadJsonFile(file, JsonRoot::Object, doc)) return;
    int32_t index = 0;
    for (const auto& member : doc.GetObject()) {
        const char* name = member.name.GetString();
        const rapidjson::Value& value = member.value;
        if (const char* bad = problemWith(value)) {
            std::printf("%s: skipping level %s: missing or wrong type: %s\n", file.c_str(), name, bad);
            continue;
        }
        RoundDef* level = new RoundDef();
        // Counts loaded levels only, so index matches the place in levels. With A, a broken B and
        // C in the file, C gets 1, not 2.
        level->index = index++;
        level->isArena = false;
        level->name = name;
        level->background = std::string("bg_") + value["bg"].GetString() + ".png";
        for (const auto& wave : value["monsters"].GetArray()) {
            std::vector<std::string> ids;
            for (const auto& id : wave.GetArray())
                ids.push_back(id.GetString());
            level->monsters.push_back(std::move(ids));
        }
        for (const auto& reward : value["rewards"].GetArray())
            level->rewards.push_back(reward.GetString());
        level->x = value["x"].GetFloat();
        level->y = value["y"].GetFloat();
        level->depends = value["depends"].GetString();
        levels.push_back(level);
    }
}

// Pointers taken from levels or getByName end here. Rounds from generateRound were never put in
// levels, so they are not freed.
LevelManager::~LevelManager() {
    for (RoundDef* level : levels)
        delete level;
}

// A linear search in file order; if two levels share a name, the earlier one is returned.
RoundDef* LevelManager::getByName(const std::string& name) const {
    for (RoundDef* level : levels) {
        if (level->name == name) return level;
    }
    return nullptr;
}

// The first upper bound that fits the stage selects the table. All randomness comes from lrand48
// in a fixed order, so the same seed and stage give the same round. Name, rewards and depends keep
// their empty defaults.
RoundDef* LevelManager::generateRound(int32_t stage) const {
    RoundDef* round = new RoundDef();
    round->index = stage;
    round->isArena = true;
    round->background = "bg_arena.png";

    // Every draw is its own statement, so the draws happen exactly in reading order.
    std::vector<std::string> list;
    auto add = [&list](const char* id) { list.push_back(id); };
    // Negative stages land here too, and no draw is made for the line-up.
    if (stage <= 0) {
        add("goblin_sword");
    } else if (stage <= 2) {
        add(pick("goblin_axe", "goblin_halberd"));
    } else if (stage <= 5) {
        switch (lrand48() % 3) {
        case 0:
            add("goblin_sword");
            add("goblin_axe");
            break;
        case 1:
            add("necromancer");
            add("goblin_sword");
            break;
        default:
            add("goblin_sword");
            add("goblin_halberd");
            break;
        }
    } else if (stage <= 10) {
        // The draw is kept in h because cases 3 to 6 share their bodies in pairs and test it again
        // to choose one monster. Each value has about one chance in nine.
        long h = lrand48() % 9;
        switch (h) {
        case 0:
            add(pick("necromancer", "shaman"));
            add("dog");
            break;
        case 1:
            add(pick("necromancer", "shaman"));
            add("dog");
            add("fast_dog");
            break;
        case 2:
            add(pick("necromancer", "shaman"));
            add("dog");
            add("dog");
            break;
        case 3:
        case 4:
            // An optional third monster: with h at 3, an even draw gives goblin_sword,
            // goblin_halberd and dog, an odd one just the last two.
            if ((lrand48() & 1) == 0) add("goblin_sword");
            add(h == 3 ? "goblin_halberd" : "necromancer");
            add("dog");
            break;
        case 5:
        case 6:
            // One draw decides both monsters together, so frogfolk always comes with water_wizard
            // and fire_wizard with hell_dog.
            if (lrand48() & 1) {
                add("frogfolk");
                add("water_wizard");
            } else {
                add("fire_wizard");
                add("hell_dog");
            }
            add(h == 5 ? "goblin_sword" : "goblin_halberd");
            break;
        case 7:
            add("water_wizard");
            add("fire_wizard");
            add(pick("frogfolk", "fire_wizard"));
            break;
        default:
            add("goblin_sword");
            add(pick("fast_dog", "goblin_halberd"));
            break;
        }
    } else if (stage <= 15) {
        // The second draw is made only when the first is odd, so the shaman group has about half
        // the chance and the two groups of three a quarter each.
        if ((lrand48() & 1) == 0) {
            add(pick("dog", "fast_dog"));
            add("shaman");
            add(pick("dog", "fast_dog"));
        } else if (lrand48() & 1) {
            for (int i = 0; i < 3; ++i)
                add(pick("water_wizard", "frogfolk"));
        } else {
            for (int i = 0; i < 3; ++i)
                add(pick("hell_dog", "fire_wizard"));
        }
    } else if (stage <= 25) {
        // About one round in three is a single fire_golem or troll; the others have three smaller
        // picks.
        if (lrand48() % 3 == 1) {
            add(pick("fire_golem", "troll"));
        } else {
            add(pick("dog", "goblin_halberd"));
            add(pick("water_wizard", "fire_wizard"));
            add(pick("fast_dog", "goblin_halberd"));
        }
    } else if (stage <= 40) {
        add(pick("fire_golem", "troll"));
        if (lrand48() & 1) {
            add(pick("dog", "goblin_halberd"));
            add(pick("water_wizard", "fire_wizard"));
        } else {
            add(pick("dog", "fast_dog"));
            add("shaman");
        }
    } else {
        // From stage 41 on the table no longer changes. One fire_golem or troll is certain, and
        // each of the two draws below can add another, so a round holds one to three of them.
        add(pick("fire_golem", "troll"));
        if (lrand48() & 1) {
            add(pick("water_wizard", "fire_wizard"));
        } else {
            add(pick("fire_golem", "troll"));
        }
        if (lrand48() & 1) {
            add(pick("goblin_halberd", "frogfolk"));
        } else {
            add(pick("fire_golem", "troll"));
        }
    }

    // Fisher-Yates from index 1 upward.
    for (size_t i = 1; i < list.size(); ++i) {
        // The range is 0 to i inclusive, so an entry may also stay where it is; at i = 2 the draw
        // is modulo 3. Leaving out i itself would make some orders impossible. A list of one entry
        // skips the loop and uses no draw.
        size_t j = static_cast<size_t>(lrand48() % static_cast<long>(i + 1));
        std::swap(list[i], list[j]);
    }
    // Every branch above adds at least one id, so this single wave is never empty.
    round->monsters.push_back(list);
    return round;
}

// One known monster is enough for a wave to pass, even beside unknown ids. The first failing wave
// ends the check, and why is left untouched on success.
bool LevelManager::isPlayable(const RoundDef& round, std::string& why) {
    if (round.monsters.empty()) {
        why = "it has no waves";
        return false;
    }
    for (size_t wave = 0; wave < round.monsters.size(); ++wave) {
        const std::vector<std::string>& ids = round.monsters[wave];
        bool known = false;
        std::string unknown;
        for (const std::string& id : ids) {
            // Asks has rather than get, which would print a line for each unknown id.
            if (MonsterManager::get()->has(id)) {
                known = true;
                break;
            }
            unknown += (unknown.empty() ? "" : ", ") + id;
        }
        if (known) continue;
        // Waves are counted from 1 in the message: an empty second wave gives "wave 2 has no
        // monsters".
        why = "wave " + std::to_string(wave + 1) +
              (ids.empty() ? " has no monsters" : " has no monster the catalogue holds (" + unknown + ")");
        return false;
    }
    return true;
}

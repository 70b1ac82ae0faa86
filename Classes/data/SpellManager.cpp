/*
 * Builds the spell catalogue from a JSON array and looks spells up by id. Each entry is checked
 * for its members, its rows of letters become gem cells, and the finished spell gets its icon
 * before it joins the list. A bad entry is reported and skipped without stopping the load. The
 * catalogue owns the spells and hands out plain pointers, which stay valid until clear.
 */
#include "data/SpellManager.h"

#include "data/JsonFile.h"

#include <cstdio>

namespace {
const char* const kSpellsFile = "data/spells.json";
// Entries of this tier are passed over silently and never become spells.
constexpr int kUnusedTier = 99;

GemType gemForLetter(char letter) {
    switch (letter) {
    case 'F':
        return kGemType_Fire;
    case 'E':
        return kGemType_Earth;
    case 'W':
        return kGemType_Water;
    case 'A':
        return kGemType_Air;
    case 'X':
        return kGemType_Gold;
    default:
        return kGemType_None;
    }
}

// Names the first required member that is absent or of the wrong type, or null when all are fine.
const char* missingMember(const rapidjson::Value& entry) {
    // This comes first because looking up members is allowed only on a JSON object. Once null is
    // returned, the caller can read all three members without further type checks.
    if (!entry.IsObject()) return "(not an object)";
    if (!entry.HasMember("name") || !entry["name"].IsString()) return "name";
    if (!entry.HasMember("tier") || !entry["tier"].IsInt()) return "tier";
    if (!entry.HasMember("shape") || !entry["shape"].IsArray()) return "shape";
    return nullptr;
}
} // namespace

SpellManager* SpellManager::get() {
    static SpellManager* instance = new SpellManager();
    return instance;
}

void SpellManager::init() {
    loadFile(kSpellsFile);
}

void SpellManager::loadFile(const std::string& file) {
    Spell::allocateMatchGrid();
    rapidjson::Document doc;
    // An unreadable file leaves the catalogue as it was.
    if (!ReadJsonFile(file, JsonRoot::Array, doc)) return;
    for (rapidjson::SizeType index = 0; index < doc.Size(); ++index) {
        const rapidjson::Value& entry = doc[index];
        if (const char* bad = missingMember(entry)) {
            // The entry may have failed on the name itself or not be an object at all, so the name
            // is tested again before it is printed.
            const char* name = entry.IsObject() && entry.HasMember("name") && entry["name"].IsString()
                                   ? entry["name"].GetString()
                                   : "?";
            std::printf("%s: skipping spell %u (%s): missing or wrong type: %s\n", file.c_str(), index, name,
                        bad);
            continue;
        }
        const rapidjson::Value& shape = entry["shape"];
        int tier = entry["tier"].GetInt();
        if (tier == kUnusedTier) continue;

        Spell* spell = new Spell(entry["name"].GetString());
        spell->tier = tier;
        // A wrong height or width is only reported; the cells that fit are still used.
        if (shape.Size() != MAX_HEIGHT) std::puts("height != MAX_HEIGHT");
        // The first string is the top row; with fewer than five the present ones fill from the top,
        // and strings past the fifth have no row to go to.
        for (int j = static_cast<int>(shape.Size()) - 1; j >= 0; --j) {
            // With five strings, index 0 goes to row 4 and index 4 to row 0. A sixth string would
            // get row -1 and is skipped.
            int row = MAX_HEIGHT - 1 - j;
            if (row < 0) continue;
            const rapidjson::Value& line = shape[j];
            if (!line.IsString()) {
                std::printf("%s: spell %s: shape row %d is not a string\n", file.c_str(), spell->name.c_str(),
                            j);
                continue;
            }
            if (line.GetStringLength() != MAX_WIDTH) std::puts("width != MAX_WIDTH");
            // Both limits matter: a long line is cut at five letters, and a short one leaves its
            // remaining cells empty.
            for (int col = 0; col < MAX_WIDTH && col < static_cast<int>(line.GetStringLength()); ++col) {
                GemType type = gemForLetter(line.GetString()[col]);
                if (type != kGemType_None) spell->setCell(col, row, type);
            }
        }
        // Has to follow the cell loop, because the icon is drawn from the cells.
        spell->setup();
        spells.push_back(spell);
    }
}

// The scan goes in load order, so when two files define the same id the earlier spell is the one
// found.
Spell* SpellManager::getByName(const std::string& name) const {
    for (Spell* spell : spells) {
        if (spell->name == name) return spell;
    }
    return nullptr;
}

// Spell pointers obtained earlier are invalid after this.
void SpellManager::clear() {
    for (Spell* spell : spells)
        delete spell;
    spells.clear();
}

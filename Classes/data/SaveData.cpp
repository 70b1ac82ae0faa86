/*
 * Keeps the player's progress as separate keys in the engine's settings and turns stored spell
 * names back into catalogue spells. Reads go to the settings each time; the install id alone is
 * cached. Both name lists are cleared of repeats while they are read, and the two writers start
 * from that cleaned list, so a repair reaches the store together with a change. The level keys are
 * built from LevelManager's list, so the levels must be loaded before init or clear, and the spell
 * lookups need a loaded SpellManager.
 */
#include "data/SaveData.h"

#include "data/LevelManager.h"
#include "data/SpellManager.h"

#include "engine/storage/UserSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
const char* const kVersionKey = "version";
const char* const kCurrentVersion = "1";
const char* const kInventoryKey = "spell-inventory";
const char* const kArenaScoreKey = "inf-score";
const char* const kUuidKey = "uuid";
const char* const kLevelMovesPrefix = "level-moves-";
const char* const kUuidAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kUuidLength = 32;

// Empty means not read yet; getUuid fills it.
std::string cachedUuid;
// The damaged text each key was last reported for, so that a save read many times says so once.
std::map<std::string, std::string> reportedRepeats;

lx::UserSettings* settings() {
    return lx::UserSettings::get();
}

// Slot 3 gives "spell-equipped-3". The buffer fits any int: 15 characters of prefix, up to 11 for
// the number and the terminator make 27 of 32.
std::string slotKey(int slot) {
    char key[32];
    std::snprintf(key, sizeof(key), "spell-equipped-%d", slot);
    return key;
}

// Both public slot accessors ask this before they index the slot array, so a bad slot ends in a
// printed line and not in a read outside the array.
bool validSlot(int slot) {
    if (slot >= 0 && slot < SaveData::kSlotCount) return true;
    std::printf("No equipment slot %d\n", slot);
    return false;
}

// Compares with the text last reported for the key, so different damage under the same key is
// reported again.
void reportRepeat(const std::string& key, const std::string& text) {
    std::string& last = reportedRepeats[key];
    if (last == text) return;
    last = text;
    std::printf("Ignoring repeated spell names in %s\n", key.c_str());
}

// A damaged save may repeat a name across the slots: the lowest slot keeps it and the others read as
// empty. The stored text stays as it is until the player's next change writes the repair.
std::array<std::string, SaveData::kSlotCount> readSlots() {
    std::array<std::string, SaveData::kSlotCount> slots;
    for (int slot = 0; slot < SaveData::kSlotCount; ++slot) {
        std::string name = settings()->getString(slotKey(slot), "");
        // The search covers just the slots already read. With the same name in slots 0 and 2, slot
        // 0 keeps it and slot 2 reads as empty. Empty names are left out of the test because
        // several slots may be empty at once.
        if (!name.empty() && std::find(slots.begin(), slots.begin() + slot, name) != slots.begin() + slot) {
            reportRepeat(slotKey(slot), name);
            name.clear();
        }
        slots[slot] = name;
    }
    return slots;
}
} // namespace

void SaveData::init() {
    // Starting over also forgets what was reported, so damage still in the save is printed once
    // more.
    reportedRepeats.clear();
    // A missing version counts as a mismatch too, so a first run passes through clear. The version
    // is written after the wipe, which leaves that key alone.
    if (settings()->getString(kVersionKey, "") != kCurrentVersion) clear();
    settings()->setString(kVersionKey, kCurrentVersion);
}

void SaveData::clear() {
    // Whatever wipes the progress (an unknown version, the player's Clear Save), the old document stays.
    if (!settings()->all().empty()) settings()->keepStoredCopy();
    for (int slot = 0; slot < kSlotCount; ++slot)
        settings()->remove(slotKey(slot));
    settings()->remove(kArenaScoreKey);
    settings()->remove(kArenaStateKey);
    settings()->remove(kInventoryKey);
    // Results are removed by level name, so the result of a level that is not in this list stays
    // in the settings.
    for (RoundDef* level : LevelManager::get()->levels)
        settings()->remove(kLevelMovesPrefix + level->name);
    settings()->flush();
}

// Splits the comma-separated text and skips empty pieces. For ",fire,,ice,fire" the pieces start
// at 1, 7 and 11; the last is a repeat, so the result is fire, ice and the key is reported.
std::vector<std::string> SaveData::getSpells() {
    std::string text = settings()->getString(kInventoryKey, "");
    std::vector<std::string> names;
    bool repeated = false;
    size_t start = text.find_first_not_of(',');
    while (start != std::string::npos) {
        size_t end = text.find(',', start);
        std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
        else
            repeated = true;
        if (end == std::string::npos) break;
        start = text.find_first_not_of(',', end);
    }
    if (repeated) reportRepeat(kInventoryKey, text);
    return names;
}

// A known spell returns before the write, so a damaged text stays as it was. A new one is joined
// to the cleaned list, which stores the repaired text as well.
bool SaveData::addSpell(const std::string& name) {
    std::vector<std::string> names = getSpells();
    for (const std::string& known : names) {
        if (known == name) {
            std::printf("Already know that spell.\n");
            return false;
        }
    }
    names.push_back(name);
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) joined += ",";
        joined += names[i];
    }
    settings()->setString(kInventoryKey, joined);
    settings()->flush();
    return true;
}

std::string SaveData::getEquippedSpellAt(int slot) {
    if (!validSlot(slot)) return "";
    return readSlots()[slot];
}

void SaveData::setEquippedSpellAt(int slot, const std::string& name) {
    if (!validSlot(slot)) return;
    std::array<std::string, kSlotCount> slots = readSlots();
    // Clearing the name everywhere first is what makes equipping a move: a spell in slot 0 put
    // into slot 3 leaves slot 0 empty. An empty name skips this, as there is nothing to move.
    if (!name.empty()) std::replace(slots.begin(), slots.end(), name, std::string());
    slots[slot] = name;
    // Every slot whose stored text differs is written, so that a repeat read as empty stays empty.
    for (int i = 0; i < kSlotCount; ++i)
        if (i == slot || settings()->getString(slotKey(i), "") != slots[i])
            settings()->setString(slotKey(i), slots[i]);
    settings()->flush();
}

// The pointers belong to the catalogue; callers must not delete them, and SpellManager::clear
// leaves them dangling.
std::vector<Spell*> SaveData::getLearntSpells() {
    std::vector<Spell*> spells;
    for (const std::string& name : getSpells()) {
        Spell* spell = SpellManager::get()->getByName(name);
        if (spell) {
            spells.push_back(spell);
        } else {
            std::printf("Skipping unknown learnt spell %s\n", name.c_str());
        }
    }
    return spells;
}

Spell* SaveData::getEquippedSpell(int slot) {
    std::string name = getEquippedSpellAt(slot);
    if (name.empty()) return nullptr;
    Spell* spell = SpellManager::get()->getByName(name);
    if (!spell) std::printf("Skipping unknown equipped spell %s in slot %d\n", name.c_str(), slot);
    return spell;
}

int SaveData::isLevelComplete(const std::string& levelName) {
    return settings()->getInteger(kLevelMovesPrefix + levelName, 0);
}

// A later win overwrites the earlier count, even with more moves. The count must not be 0, because
// isLevelComplete returns 0 for a level never won.
void SaveData::setLevelComplete(const std::string& levelName, int moves) {
    settings()->setInteger(kLevelMovesPrefix + levelName, moves);
    settings()->flush();
}

int SaveData::getArenaScore() {
    return settings()->getInteger(kArenaScoreKey, 0);
}

void SaveData::setArenaScore(int score) {
    // An equal score is not written either, and since an absent score reads as 0, the first one
    // stored is at least 1.
    if (score <= getArenaScore()) return;
    settings()->setInteger(kArenaScoreKey, score);
    settings()->flush();
}

std::string SaveData::getArenaState() {
    return settings()->getString(kArenaStateKey, "");
}

void SaveData::setArenaState(const std::string& text) {
    settings()->setString(kArenaStateKey, text);
}

std::string SaveData::getUuid() {
    if (!cachedUuid.empty()) return cachedUuid;
    cachedUuid = settings()->getString(kUuidKey, "");
    if (cachedUuid.empty()) {
        for (int i = 0; i < kUuidLength; ++i)
            cachedUuid += kUuidAlphabet[lrand48() % 62];
        settings()->setString(kUuidKey, cachedUuid);
    }
    return cachedUuid;
}

// Only the copy in memory goes; the next getUuid reads the stored id again.
void SaveData::forgetCachedUuid() {
    cachedUuid.clear();
}

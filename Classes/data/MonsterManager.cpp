/*
 * Fills a catalogue keyed by id from a JSON array. Each entry is checked in full by problemWith
 * before a Monster is made from it, and one that fails is reported and skipped while the rest
 * still load. Loading adds to what is already there, and a repeated id replaces the earlier
 * Monster. The catalogue owns its monsters, so a pointer from get ends when its id is loaded again
 * or clear is called.
 */
#include "data/MonsterManager.h"

#include "data/JsonFile.h"

#include <cstdint>
#include <cstdio>

namespace {
const char* const kMonstersFile = "data/monsters.json";

// The object must already be known to be one. HasMember runs first because looking up an absent
// key asserts.
bool isString(const rapidjson::Value& object, const char* key) {
    return object.HasMember(key) && object[key].IsString();
}
// Accepts only whole numbers that fit in 32 bits with a sign: 5.0 and 3000000000 both fail.
bool isInt(const rapidjson::Value& object, const char* key) {
    return object.HasMember(key) && object[key].IsInt();
}

// Names the first member that is absent or of the wrong type, or null when the entry can be loaded.
const char* problemWith(const rapidjson::Value& entry) {
    if (!entry.IsObject()) return "(not an object)";
    if (!isString(entry, "name")) return "name";
    if (!isInt(entry, "health")) return "health";
    if (!isInt(entry, "attack_frequency")) return "attack_frequency";
    if (!entry.HasMember("skeleton") || !entry["skeleton"].IsObject()) return "skeleton";
    const rapidjson::Value& skeleton = entry["skeleton"];
    if (!isString(skeleton, "name")) return "skeleton.name";
    // Attachments, skins, offsets and scale are optional: absence is fine, but a wrong type
    // rejects the whole entry.
    if (skeleton.HasMember("attachments")) {
        if (!skeleton["attachments"].IsArray()) return "skeleton.attachments";
        for (const auto& element : skeleton["attachments"].GetArray()) {
            if (!element.IsObject()) return "skeleton.attachments";
            for (const auto& member : element.GetObject()) {
                if (!member.value.IsString()) return "skeleton.attachments";
            }
        }
    }
    if (skeleton.HasMember("skins")) {
        if (!skeleton["skins"].IsArray()) return "skeleton.skins";
        for (const auto& skin : skeleton["skins"].GetArray()) {
            if (!skin.IsString()) return "skeleton.skins";
        }
    }
    if (!entry.HasMember("attacks") || !entry["attacks"].IsArray() || entry["attacks"].Empty())
        return "attacks";
    // Summed in 64 bits so that the limit can be tested: two ratios of 2000000000 make 4000000000
    // here, where a 32-bit sum would overflow before the check.
    int64_t total = 0;
    for (const auto& attack : entry["attacks"].GetArray()) {
        if (!attack.IsObject() || !isInt(attack, "ratio") || !isString(attack, "type") ||
            !isInt(attack, "amount") || !isString(attack, "animation"))
            return "attacks";
        total += attack["ratio"].GetInt();
    }
    // The attack choice draws modulo the total, so it must be positive and fit the 32-bit total.
    if (total <= 0) return "attacks (ratios)";
    if (total > INT32_MAX) return "attacks (ratios sum past 2147483647)";
    if (entry.HasMember("offsets")) {
        if (!entry["offsets"].IsObject()) return "offsets";
        for (const auto& member : entry["offsets"].GetObject()) {
            const rapidjson::Value& point = member.value;
            // The size is tested before the elements are read. Extra elements are accepted and
            // ignored, so [3, 4, 9] loads as 3 and 4.
            if (!point.IsArray() || point.Size() < 2 || !point[0].IsNumber() || !point[1].IsNumber())
                return "offsets";
        }
    }
    if (entry.HasMember("scale") && !entry["scale"].IsNumber()) return "scale";
    return nullptr;
}
} // namespace

MonsterManager* MonsterManager::get() {
    // The instance starts empty; unlike the level manager, it reads nothing until init or loadFile
    // is called.
    static MonsterManager* instance = new MonsterManager();
    return instance;
}

void MonsterManager::init() {
    loadFile(kMonstersFile);
}

void MonsterManager::loadFile(const std::string& file) {
    rapidjson::Document doc;
    // A failed read leaves the monsters loaded earlier in place.
    if (!ReadJsonFile(file, JsonRoot::Array, doc)) return;
    for (rapidjson::SizeType index = 0; index < doc.Size(); ++index) {
        const rapidjson::Value& entry = doc[index];
        if (const char* bad = problemWith(entry)) {
            // The name itself may be what is wrong, so it is checked again before use and "?"
            // stands in; the index still identifies the entry.
            const char* name = entry.IsObject() && isString(entry, "name") ? entry["name"].GetString() : "?";
            std::printf("%s: skipping monster %u (%s): missing or wrong type: %s\n", file.c_str(), index,
                        name, bad);
            continue;
        }
        const rapidjson::Value& skeleton = entry["skeleton"];
        // From here on the values are read without further checks, which is sound only because
        // problemWith has passed the entry. A new required field needs a test there as well.
        Monster* monster =
            new Monster(entry["name"].GetString(), entry["health"].GetInt(), skeleton["name"].GetString());

        // Walked from the last element so that the element nearest the start wins a shared slot.
        if (skeleton.HasMember("attachments")) {
            const rapidjson::Value& list = skeleton["attachments"];
            // The index is unsigned, so it is compared before it is decremented: size 3 visits 2,
            // 1, 0 and size 0 visits nothing instead of wrapping round.
            for (rapidjson::SizeType i = list.Size(); i-- > 0;) {
                for (const auto& member : list[i].GetObject()) {
                    // Assignment overwrites, so the last write stays: for [{"head": "a"}, {"head":
                    // "b"}] b is written first, then a replaces it.
                    monster->attachments[member.name.GetString()] = member.value.GetString();
                }
            }
        }
        if (skeleton.HasMember("skins")) {
            const rapidjson::Value& list = skeleton["skins"];
            // Reversing the skins settles which one a given draw picks: ["red", "blue"] is stored
            // as blue, red, so a draw of 0 gives blue.
            for (rapidjson::SizeType i = list.Size(); i-- > 0;)
                monster->skins.push_back(list[i].GetString());
        }
        if (entry.HasMember("offsets")) {
            for (const auto& member : entry["offsets"].GetObject()) {
                monster->offsets[member.name.GetString()] =
                    lx::Vec2(member.value[0].GetFloat(), member.value[1].GetFloat());
            }
        }
        monster->scale = entry.HasMember("scale") ? entry["scale"].GetFloat() : 1.0f;
        monster->attackFrequency = entry["attack_frequency"].GetInt();

        // Stored last-first: the attack choice and its fallback walk this order.
        const rapidjson::Value& list = entry["attacks"];
        int32_t sum = 0;
        for (rapidjson::SizeType i = list.Size(); i-- > 0;) {
            const rapidjson::Value& a = list[i];
            monster->attacks.push_back(new Attack(a["ratio"].GetInt(),
                                                  AttackTypeFromString(a["type"].GetString()),
                                                  a["animation"].GetString(), a["amount"].GetInt()));
            sum += a["ratio"].GetInt();
        }
        // Monster::getAttack draws modulo this value, so it must match the attacks just stored.
        // The earlier check keeps it between 1 and 2147483647.
        monster->totalRatio = sum;

        // The old Monster is deleted before its pointer is overwritten, as a plain assignment
        // would leak it. Within one file, too, the later entry with the same name wins.
        auto existing = monsters.find(monster->name);
        if (existing != monsters.end()) {
            delete existing->second;
            existing->second = monster;
        } else {
            monsters[monster->name] = monster;
        }
    }
}

Monster* MonsterManager::get(const std::string& name) const {
    auto it = monsters.find(name);
    if (it == monsters.end()) {
        std::printf("Monster not found: %s\n", name.c_str());
        return nullptr;
    }
    return it->second;
}

// The map holds raw pointers, so clearing it alone would not free the monsters. Afterwards it is
// empty and can be loaded again.
void MonsterManager::clear() {
    for (auto& entry : monsters)
        delete entry.second;
    monsters.clear();
}

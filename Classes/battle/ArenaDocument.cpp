/*
 * Turns an arena run into JSON text and back. Writing streams the members straight into a string
 * buffer, while reading parses the whole text first and then picks the members out through Reader,
 * which holds the wording of the problem. The flag ok carries success from step to step, so once a
 * member fails the later ones are not looked up. The values gather in a local document that
 * replaces the caller's at the very end, so a refused text leaves the caller's document untouched.
 */
#include "battle/ArenaDocument.h"

#include "engine/storage/JsonText.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;
using Json = rapidjson::Value;

// Writes a whole array value, so the key must have been written just before. Reader::buffs looks
// up the same three names and refuses a record that lacks one, so the two have to change together.
void writeBuffs(JsonWriter& w, const std::vector<ArenaBuffRecord>& buffs) {
    w.StartArray();
    for (const ArenaBuffRecord& b : buffs) {
        w.StartObject();
        w.Key("type");
        w.Int(b.type);
        w.Key("turns");
        w.Int(b.turns);
        w.Key("charges");
        w.Int(b.charges);
        w.EndObject();
    }
    w.EndArray();
}

// An empty name is still written and keeps its place, which matters for the inventory because
// there the position is the slot.
void writeStrings(JsonWriter& w, const std::vector<std::string>& names) {
    w.StartArray();
    for (const std::string& name : names)
        w.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    w.EndArray();
}

// Looks members up and records the first one that is missing or of the wrong kind.
class Reader {
  public:
    std::string problem;

    // The argument must already be known to be a JSON object, as FindMember is not defined for
    // other kinds. The result points into the parsed document and is valid as long as that lives.
    // The prefix in where leads the message: "enemy: " and the key health give enemy: "health" is
    // missing.
    const Json* member(const Json& object, const char* key, const std::string& where) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return fail(where + "\"" + key + "\" is missing");
        return &it->value;
    }
    // Takes whole numbers that fit 32 bits: 7 passes, while 7.0 and 3000000000 are refused. On a
    // refusal out keeps its value.
    bool integer(const Json& object, const char* key, const std::string& where, int32_t& out) {
        const Json* v = member(object, key, where);
        if (!v) return false;
        if (!v->IsInt()) return refuse(where + "\"" + key + "\" is not an integer");
        out = v->GetInt();
        return true;
    }
    const Json* array(const Json& object, const char* key, const std::string& where) {
        const Json* v = member(object, key, where);
        if (v && !v->IsArray()) return fail(where + "\"" + key + "\" is not an array");
        return v;
    }
    const Json* object(const Json& parent, const char* key, const std::string& where) {
        const Json* v = member(parent, key, where);
        if (v && !v->IsObject()) return fail(where + "\"" + key + "\" is not an object");
        return v;
    }
    // Appends to out, so after a refusal the entries before the bad one are still in it. That does
    // no harm in fromText, which then drops its local document.
    bool strings(const Json& parent, const char* key, const std::string& where,
                 std::vector<std::string>& out) {
        const Json* list = array(parent, key, where);
        if (!list) return false;
        for (const Json& v : list->GetArray()) {
            if (!v.IsString()) return refuse(where + "\"" + key + "\" holds something that is not a text");
            out.emplace_back(v.GetString(), v.GetStringLength());
        }
        return true;
    }
    bool buffs(const Json& parent, const std::string& where, std::vector<ArenaBuffRecord>& out) {
        const Json* list = array(parent, "buffs", where);
        if (!list) return false;
        for (const Json& v : list->GetArray()) {
            if (!v.IsObject()) return refuse(where + "\"buffs\" holds something that is not an object");
            ArenaBuffRecord b;
            // The prefixes add up, so a bad record of an enemy is reported as enemy: buff: "turns"
            // is missing.
            std::string at = where + "buff: ";
            if (!integer(v, "type", at, b.type) || !integer(v, "turns", at, b.turns) ||
                !integer(v, "charges", at, b.charges))
                return false;
            out.push_back(b);
        }
        return true;
    }

  private:
    // Hands back null so that a lookup can record its problem and leave in one statement; refuse
    // does the same for the methods that return bool.
    const Json* fail(const std::string& why) {
        if (problem.empty()) problem = why;
        return nullptr;
    }
    bool refuse(const std::string& why) {
        fail(why);
        return false;
    }
};

} // namespace

// The calls have to nest as the JSON does, with a key before a value inside an object and none
// inside an array. fromText finds members by name, so it does not depend on their order.
std::string ArenaDocument::toText() const {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("stage");
    w.Int(stage);
    w.Key("game_over");
    w.Bool(gameOver);
    w.Key("enemies");
    w.StartArray();
    for (const ArenaEnemyRecord& e : enemies) {
        w.StartObject();
        w.Key("name");
        w.String(e.name.c_str(), static_cast<rapidjson::SizeType>(e.name.size()));
        w.Key("health");
        w.Int(e.health);
        w.Key("attack_clock");
        w.Int(e.attackClock);
        w.Key("buffs");
        writeBuffs(w, e.buffs);
        w.EndObject();
    }
    w.EndArray();
    w.Key("wizard");
    w.StartObject();
    w.Key("health");
    w.Int(wizardHealth);
    w.Key("inventory");
    writeStrings(w, inventory);
    w.Key("buffs");
    writeBuffs(w, wizardBuffs);
    w.EndObject();
    w.Key("spellpool");
    writeStrings(w, spellPool);
    w.Key("grid");
    w.StartArray();
    // The outer array holds columns: grid[1][3] is the fourth number of the second inner array.
    for (const auto& column : grid) {
        w.StartArray();
        for (int32_t type : column)
            w.Int(type);
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
    return buffer.GetString();
}

bool ArenaDocument::fromText(const std::string& text, ArenaDocument& out, std::string& problem) {
    rapidjson::Document doc;
    std::string error;
    if (!lx::parseJson(text, doc, &error)) {
        problem = "it is not JSON text: " + error;
        return false;
    }
    if (!doc.IsObject()) {
        problem = "its root is not an object";
        return false;
    }

    Reader r;
    ArenaDocument d;
    bool ok = r.integer(doc, "stage", "", d.stage);
    const Json* gameOver = ok ? r.member(doc, "game_over", "") : nullptr;
    ok = ok && gameOver;
    // ok has to be tested first, because gameOver is null whenever ok is false.
    if (ok && !gameOver->IsBool()) {
        r.problem = "\"game_over\" is not true or false";
        ok = false;
    }
    if (ok) d.gameOver = gameOver->GetBool();

    const Json* enemies = ok ? r.array(doc, "enemies", "") : nullptr;
    ok = ok && enemies;
    if (ok) {
        for (const Json& e : enemies->GetArray()) {
            if (!e.IsObject()) {
                r.problem = "\"enemies\" holds something that is not an object";
                ok = false;
                break;
            }
            ArenaEnemyRecord record;
            const Json* name = r.member(e, "name", "enemy: ");
            if (name && !name->IsString()) {
                r.problem = "enemy: \"name\" is not a text";
                // Sends a name of the wrong kind out through the same exit as a missing one, with
                // its own message already recorded.
                name = nullptr;
            }
            if (!name || !r.integer(e, "health", "enemy: ", record.health) ||
                !r.integer(e, "attack_clock", "enemy: ", record.attackClock) ||
                !r.buffs(e, "enemy: ", record.buffs)) {
                ok = false;
                break;
            }
            record.name.assign(name->GetString(), name->GetStringLength());
            d.enemies.push_back(std::move(record));
        }
    }

    const Json* wizard = ok ? r.object(doc, "wizard", "") : nullptr;
    ok = ok && wizard && r.integer(*wizard, "health", "wizard: ", d.wizardHealth) &&
         r.strings(*wizard, "inventory", "wizard: ", d.inventory) &&
         r.buffs(*wizard, "wizard: ", d.wizardBuffs);
    ok = ok && r.strings(doc, "spellpool", "", d.spellPool);

    const Json* grid = ok ? r.array(doc, "grid", "") : nullptr;
    ok = ok && grid;
    // The size is settled before the loop below indexes the array, since an index past the end is
    // not allowed there.
    if (ok && grid->Size() != kBoardSize) {
        r.problem = "\"grid\" does not hold 5 columns";
        ok = false;
    }
    for (rapidjson::SizeType c = 0; ok && c < kBoardSize; c++) {
        const Json& column = (*grid)[c];
        if (!column.IsArray() || column.Size() != kBoardSize) {
            r.problem = "\"grid\" column " + std::to_string(c) + " is not an array of 5 gems";
            ok = false;
            break;
        }
        for (rapidjson::SizeType row = 0; row < kBoardSize; row++) {
            const Json& gem = column[row];
            // 0 is an empty cell, 1 to 5 the gem kinds.
            if (!gem.IsInt() || gem.GetInt() < 0 || gem.GetInt() > 5) {
                r.problem = "\"grid\" holds something that is not a gem kind";
                ok = false;
                // This leaves the inner loop alone; the outer one stops because its condition
                // tests ok.
                break;
            }
            d.grid[c][row] = gem.GetInt();
        }
    }
    if (!ok) {
        problem = r.problem;
        return false;
    }
    out = std::move(d);
    return true;
}

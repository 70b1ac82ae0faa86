#include "ContentRun.h"

#include "../play/Battler.h"
#include "../play/Player.h"
#include "tests/support/TempDir.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {
constexpr long kSeed = 20261224;
}

const char* damageName(Damage d) {
    switch (d) {
    case Damage::Missing:
        return "missing";
    case Damage::Empty:
        return "empty";
    case Damage::CutShort:
        return "cut_short";
    case Damage::Garbled:
        return "garbled";
    case Damage::WrongKinds:
        return "wrong_kinds";
    }
    return "?";
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

namespace {

bool isJson(const std::string& file) {
    return fs::path(file).extension() == ".json";
}

// Every leaf of a JSON text turned into another kind: texts into numbers, numbers, true and false
// into texts, null into an object.
void swapKinds(rapidjson::Value& v, rapidjson::Document::AllocatorType& a) {
    if (v.IsObject()) {
        for (auto& m : v.GetObject())
            swapKinds(m.value, a);
    } else if (v.IsArray()) {
        for (auto& e : v.GetArray())
            swapKinds(e, a);
    } else if (v.IsString()) {
        v.SetInt(7);
    } else if (v.IsNumber() || v.IsBool()) {
        v.SetString("7", a);
    } else {
        v.SetObject();
    }
}

// The bytes of a file of another kind: a picture for a font, a sound or a shader, a font for a
// picture, a catalogue for the atlas text.
std::string otherKind(const std::string& file, const fs::path& shipped) {
    std::string ext = fs::path(file).extension().string();
    if (ext == ".png") return readAll(shipped / "fonts/eb_garamond.ttf");
    if (ext == ".atlas") return readAll(shipped / "data/levels.json");
    return readAll(shipped / "large/bg_arena.png");
}

} // namespace

std::string damaged(const std::string& file, Damage d, const fs::path& shipped) {
    std::string bytes = readAll(shipped / file);
    switch (d) {
    case Damage::Missing:
    case Damage::Empty:
        return "";
    case Damage::CutShort:
        return bytes.substr(0, bytes.size() / 2);
    case Damage::Garbled: {
        // A binary file past its signature, into a picture's header, a font's table directory or a
        // sound's first page; a text in its middle, past the comments it opens with.
        std::string ext = fs::path(file).extension().string();
        bool text = isJson(file) || ext == ".atlas" || ext == ".vert" || ext == ".frag";
        size_t from = text ? bytes.size() / 2 - std::min<size_t>(bytes.size() / 2, 32) : 8;
        for (size_t i = from; i < from + 64 && i < bytes.size(); i++)
            bytes[i] = char(0xA5);
        return bytes;
    }
    case Damage::WrongKinds:
        if (isJson(file)) {
            rapidjson::Document doc;
            doc.Parse(bytes.c_str());
            swapKinds(doc, doc.GetAllocator());
            rapidjson::StringBuffer out;
            rapidjson::Writer<rapidjson::StringBuffer> w(out);
            doc.Accept(w);
            return out.GetString();
        }
        return otherKind(file, shipped);
    }
    return bytes;
}

// A resource root that is the shipped one but for the broken files: links to everything else.
fs::path mirrorWith(const fs::path& shipped, const std::map<std::string, std::string>& files, Damage d) {
    fs::path root = makeTempDir("lumivex-matrix-");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(shipped)) {
        fs::path rel = fs::relative(e.path(), shipped);
        if (e.is_directory())
            fs::create_directories(root / rel);
        else if (!files.count(rel.generic_string()))
            fs::create_symlink(e.path(), root / rel);
    }
    if (d != Damage::Missing)
        for (const auto& [file, bytes] : files)
            std::ofstream(root / file, std::ios::binary) << bytes;
    return root;
}

namespace {
bool hasSetting(const rapidjson::Document& doc, const std::string& key) {
    return doc.IsObject() && doc.HasMember("settings") && doc["settings"].HasMember(key.c_str());
}

constexpr int kGold = 5;
// Enough chains to end any level the basic attacks can win, or to fall to any wave of monsters.
constexpr int kMostChains = 120;
// Enough 200-point drags to bring the top of the map into sight.
constexpr int kMostDrags = 8;

// The longest chain of that colour, or the longest of any when the board has none of two cells.
Cells chainOf(const Board& board, int colour) {
    Board only{};
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            only[c][r] = board[c][r] == colour ? colour : 0;
    Cells chain = pickChain(only, true);
    return chain.empty() ? pickChain(board, true) : chain;
}

Cells nextChain(const Route& route, const Board& board, int move) {
    if (route.until == Route::Until::Lost) return pickChain(board, false);
    if (route.until == Route::Until::Won) return chainOf(board, 1 + move % (kGold - 1));
    return pickChain(board, true);
}

bool playsOn(const Route& route, const rapidjson::Value& battle, int move) {
    bool going =
        battle["wizard"]["health"].GetInt() > 0 && battle["wave"].GetInt() < battle["waves"].GetInt();
    switch (route.until) {
    case Route::Until::Shown:
        return false;
    case Route::Until::TwoChains:
        return going && move < 2 + (route.opening.empty() ? 0 : 1);
    case Route::Until::Wave:
        return going && battle["wave"].GetInt() < route.wave;
    case Route::Until::Won:
    case Route::Until::Lost:
        return going;
    }
    return false;
}
} // namespace

Outcome play(const fs::path& resources, const Route& route) {
    // A game that dies must fail its case, not end the test program with a broken pipe.
    signal(SIGPIPE, SIG_IGN);
    Outcome run;
    fs::path data = makeTempDir("lumivex-matrix-data-");
    {
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> w(text);
        w.StartObject();
        w.Key("version");
        w.String("1");
        for (const std::string& level : route.won) {
            w.Key(("level-moves-" + level).c_str());
            w.Int(4);
        }
        if (!route.known.empty()) {
            w.Key("spell-inventory");
            w.String(route.known.c_str());
        }
        if (!route.arenaRun.empty()) {
            w.Key("arena-state6");
            w.String(route.arenaRun.c_str());
        }
        w.EndObject();
        std::ofstream(data / "settings.json") << text.GetString();
    }
    std::string shipped = std::getenv("LUMIVEX_RESOURCES") ? std::getenv("LUMIVEX_RESOURCES") : "";
    setenv("LUMIVEX_RESOURCES", resources.c_str(), 1);
    // Many games draw at once: one rasteriser thread each keeps them from crowding the machine.
    setenv("LP_NUM_THREADS", "1", 1);
    Player player(kSeed, data.string(), route.size, true);
    setenv("LUMIVEX_RESOURCES", shipped.c_str(), 1);

    auto finish = [&](const std::string& why) {
        run.failure = why.empty() ? "" : why + (player.error.empty() ? "" : " (" + player.error + ")");
        run.status = player.quit();
        run.lines = player.diagnostics;
        fs::remove_all(data);
        return run;
    };
    if (!player.dump()) return finish("no dump at start");
    run.started = true;
    run.firstScreen = player.screen();
    auto tap = [&](const ElementBox& e) {
        return player.send("tap " + std::to_string(e.x) + " " + std::to_string(e.y)) &&
               player.send("settle") && player.dump();
    };
    if (route.visitsOptions) {
        for (const char* name :
             {"button:options", "button:options.VOLUME_DOWN", "button:options.VOLUME_UP", "dialog:close"}) {
            ElementBox e;
            if (!player.findElement(name, e))
                return finish(std::string("no ") + name + " on the options' way");
            if (!tap(e)) return finish(std::string("tapping ") + name);
        }
    }
    if (!route.screen.empty()) {
        ElementBox button;
        run.levelOffered = player.findElement("nav:" + route.screen, button);
        if (!run.levelOffered) return finish("");
        if (!tap(button)) return finish("tapping the " + route.screen + " button");
    } else {
        // Levels further up the path come into sight as the player drags the map down.
        ElementBox level;
        const std::string node = "level:" + route.level;
        for (int drag = 0; drag < kMostDrags && !player.findElement(node, level) && player.screen() == "map";
             drag++)
            if (!player.send("drag 160 400 160 200") || !player.send("settle") || !player.dump())
                return finish("dragging the map");
        run.levelOffered = player.findElement(node, level);
        if (!run.levelOffered) return finish("");
        // The level's dialog (its banner and description in their own fonts), then its play button.
        ElementBox play;
        if (!tap(level)) return finish("tapping level " + route.level);
        if (!player.findElement("button:ui.PLAY", play))
            return finish("level " + route.level + "'s dialog has no play button");
        if (!tap(play)) return finish("tapping play");
    }
    run.levelStarted = player.screen() == "game";
    if (run.levelStarted) {
        for (const auto& e : player.state()["battle"]["enemies"].GetArray())
            run.fought = run.fought || e["health"].GetInt() > 0;
        for (int move = 0; move < kMostChains && player.screen() == "game" &&
                           playsOn(route, player.state()["battle"], move);
             move++) {
            Cells chain = move == 0 && !route.opening.empty()
                              ? route.opening
                              : nextChain(route, boardOf(player.state()["battle"]), move);
            if (chain.empty()) break;
            if (!player.send(chainCommand(chain)) || !player.send("settle") || !player.dump())
                return finish("a chain");
        }
    }
    // A won arena stage is recorded as the best stage reached.
    run.recorded =
        hasSetting(player.state(), route.screen == "arena" ? "inf-score" : "level-moves-" + route.level);
    return finish("");
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l.substr(0, 300) + "\n";
    return out;
}

bool isFoldNotice(const std::string& line) {
    return line.find(" (repeated ") != std::string::npos && line.back() == ')';
}

fs::path shippedResources() {
    return fs::path(LUMIVEX_RESOURCES);
}

// `--seed N` decides the game: the same seed plays the same first arena board, and neighbouring seeds
// play different ones.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The board of the first arena stage after a fresh start with that seed, as JSON text.
std::string firstArenaBoard(long seed) {
    ProcessRun run =
        runGame("--no-render --size 360x640 --seed " + std::to_string(seed), "arena\nsettle\ndump -\n");
    rapidjson::Document doc;
    if (!lastDump(run, doc) || !doc["battle"].IsObject()) return "";
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    doc["battle"]["board"].Accept(writer);
    return text.GetString();
}

} // namespace

TEST(Seed, ThirtyTwoNeighbouringSeedsPlayAtLeastThirtyDifferentFirstArenaBoards) {
    constexpr long kSeeds = 32;
    std::vector<std::string> boards;
    // Eight games at a time.
    for (long first = 1; first <= kSeeds; first += 8) {
        std::vector<std::future<std::string>> runs;
        for (long seed = first; seed < first + 8; ++seed)
            runs.push_back(std::async(std::launch::async, firstArenaBoard, seed));
        for (auto& run : runs)
            boards.push_back(run.get());
    }
    for (size_t i = 0; i < boards.size(); ++i)
        ASSERT_FALSE(boards[i].empty()) << "seed " << i + 1 << " showed no arena board";
    EXPECT_GE(std::set<std::string>(boards.begin(), boards.end()).size(), 30u);
    EXPECT_EQ(firstArenaBoard(9), boards[8]) << "the same seed plays the same board";
}

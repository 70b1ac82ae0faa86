// CPU cost of the skeletons on a battle screen: one frame's update and draw of 50 skeletons of 20
// bones (each with a region attachment and an animation keying every bone), under the null renderer.
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/storage/FileReader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBones = 20;
constexpr int kSkeletons = 50;

// A binary tree of bones, one slot and region per bone, and a looping "idle" with Bezier rotations,
// linear translations and stepped scales on every bone.
std::string skeletonJson() {
    std::string bones, slots, skin, timelines;
    for (int i = 0; i < kBones; ++i) {
        std::string n = std::to_string(i);
        if (i) bones += ",", slots += ",", skin += ",", timelines += ",";
        bones += "{\"name\":\"b" + n + "\"";
        if (i)
            bones += ",\"parent\":\"b" + std::to_string((i - 1) / 2) +
                     "\",\"x\":12,\"rotation\":" + std::to_string(i * 7);
        bones += "}";
        slots += "{\"name\":\"s" + n + "\",\"bone\":\"b" + n + "\",\"attachment\":\"part" + n + "\"}";
        skin += "\"s" + n + "\":{\"part" + n + "\":{\"path\":\"part" + std::to_string(i % 4) +
                "\",\"width\":10,\"height\":20}}";
        timelines += "\"b" + n +
                     "\":{\"rotate\":[{\"curve\":[0.3,5,0.6,10]},{\"time\":0.5,\"value\":15},{\"time\":1}],"
                     "\"translate\":[{\"x\":0},{\"time\":1,\"x\":4,\"y\":2}],"
                     "\"scale\":[{\"curve\":\"stepped\"},{\"time\":0.5,\"x\":1.1}]}";
    }
    return "{\"skeleton\":{\"spine\":\"4.2.0\",\"x\":-50,\"y\":0,\"width\":100,\"height\":100},\"bones\":[" +
           bones + "],\"slots\":[" + slots + "],\"skins\":[{\"name\":\"default\",\"attachments\":{" + skin +
           "}}],\"animations\":{\"idle\":{\"bones\":{" + timelines + "}}}}";
}

const char* kAtlas =
    "page.png\nsize: 64, 32\nfilter: Linear, Linear\n"
    "part0\nbounds: 0, 0, 10, 20\npart1\nbounds: 10, 0, 10, 20\n"
    "part2\nbounds: 20, 0, 10, 20\nrotate: 90\npart3\nbounds: 40, 0, 10, 20\noffsets: 1, 1, 12, 22\n";

// Files in a scratch resource root: the generated skeleton and atlas, and the fixture page image.
std::string prepareResources() {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("lumivex-skeleton-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "bench.json") << skeletonJson();
    std::ofstream(root / "bench.atlas") << kAtlas;
    fs::copy_file(fs::path(LUMIVEX_SOURCE_DIR) / "tests/fixtures/skeleton/page.png", root / "page.png",
                  fs::copy_options::overwrite_existing);
    return root.string();
}

void BM_UpdateAndDraw50Skeletons(benchmark::State& state) {
    std::string root = prepareResources();
    lx::FileReader::get()->setResourceRoot(root);
    lx::Director::get()->reset();
    lx::Scene* scene = lx::Scene::create();
    lx::Director::get()->runWithScene(scene);
    lx::RefPtr<lx::Atlas> atlas = lx::Atlas::load("bench.atlas");
    std::vector<lx::SkeletonNode*> nodes;
    for (int i = 0; i < kSkeletons; ++i) {
        lx::SkeletonNode* node = lx::SkeletonNode::create("bench.json", atlas.get(), 0.5f);
        if (!node) {
            state.SkipWithError("the benchmark skeleton did not load");
            return;
        }
        node->setPosition(static_cast<float>(i % 10) * 30, static_cast<float>(i / 10) * 100);
        node->update(i * 0.013f); // spread the skeletons over the loop
        scene->addChild(node);
        nodes.push_back(node);
    }
    lx::NullRenderer renderer;
    for (auto _ : state) {
        for (lx::SkeletonNode* node : nodes)
            node->update(1 / 60.f);
        renderer.beginFrame(lx::Color4B(0, 0, 0, 255));
        scene->visit(&renderer, lx::Affine::identity(), lx::Color4B(255, 255, 255, 255), false, false);
        renderer.endFrame();
    }
    state.counters["quads"] = renderer.lastFrame().quads;
    state.counters["drawCalls"] = renderer.lastFrame().drawCalls;
    atlas.reset();
    lx::Director::get()->reset();
    lx::AutoreleasePool::drain();
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(BM_UpdateAndDraw50Skeletons)->Unit(benchmark::kMicrosecond);

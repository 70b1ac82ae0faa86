// Engine core throughput: stepping many actions per tick, and dispatching one touch through many
// listeners.
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/input/Touch.h"

#include <benchmark/benchmark.h>

namespace {

lx::Scene* freshScene() {
    lx::Director* director = lx::Director::get();
    director->reset();
    lx::Scene* scene = lx::Scene::create();
    director->runWithScene(scene);
    return scene;
}

// One tick of 10,000 nodes, each running a move-and-fade sequence (repeated so it never runs out).
void BM_TickNodesMovingAndFading(benchmark::State& state) {
    lx::Scene* scene = freshScene();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        lx::Node* n = lx::Node::create();
        n->setPosition(float(i % 320), float(i / 320));
        scene->addChild(n);
        n->runAction(lx::act::repeatForever(lx::act::sequence({
            lx::act::spawn({lx::act::moveBy(0.5, {20, 10}), lx::act::fadeTo(0.5, 40)}),
            lx::act::spawn({lx::act::moveBy(0.5, {-20, -10}), lx::act::fadeTo(0.5, 255)}),
        })));
    }
    lx::Director* director = lx::Director::get();
    for (auto _ : state)
        director->tick();
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    lx::Director::get()->reset();
}
BENCHMARK(BM_TickNodesMovingAndFading)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One touch (began and ended) offered to 1,000 scene-graph listeners, none of which claims it.
void BM_TouchThroughListeners(benchmark::State& state) {
    lx::Scene* scene = freshScene();
    const int count = int(state.range(0));
    long offered = 0;
    for (int i = 0; i < count; ++i) {
        lx::Node* n = lx::Node::create();
        n->setContentSize({10, 10});
        n->setPosition(float(i % 32) * 10, float(i / 32) * 10);
        scene->addChild(n, i % 7);
        lx::TouchListener* l = lx::TouchListener::create();
        l->onBegan = [n, &offered](lx::Touch* t) {
            ++offered;
            bool hit = n->getBoundingBox().containsPoint(t->getLocation());
            benchmark::DoNotOptimize(hit);
            return false; // never claimed, so every listener is asked
        };
        n->addTouchListener(l);
    }
    lx::TouchDispatcher* touches = lx::Director::get()->getTouchDispatcher();
    for (auto _ : state) {
        touches->touchBegan(1, {155, 155});
        touches->touchEnded(1, {155, 155});
    }
    if (offered != long(state.iterations()) * count) state.SkipWithError("a listener was not asked");
    lx::Director::get()->reset();
}
BENCHMARK(BM_TouchThroughListeners)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

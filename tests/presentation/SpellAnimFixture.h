// A running scene under the null renderer with one fixture frame per name the animations ask for.
#pragma once

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

class SpellAnimFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        lx::Director* director = lx::Director::get();
        // The director and the caches are shared by the whole process, so each test clears them
        // before building its own scene.
        director->reset();
        director->setRenderer(&renderer);
        lx::SpriteFrameCache::get()->clear();
        // Opaque white, four bytes per pixel.
        std::vector<unsigned char> pixels(16 * 16 * 4, 255);
        texture = lx::TextureCache::get()->fromPixels("spell-fixture", 16, 16, pixels.data());
        scene = lx::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        lx::Director::get()->reset();
        // The renderer is a member of this fixture and dies with it, so the director must not keep
        // its address.
        lx::Director::get()->setRenderer(nullptr);
        lx::SpriteFrameCache::get()->clear();
        lx::TextureCache::get()->clear();
        // Last, after the scene and the caches have let go of their objects.
        lx::AutoreleasePool::drain();
    }

    // Registers `count` frames named printf(pattern, i) for i from 1; returns them in order.
    std::vector<lx::SpriteFrame*> addFrames(const char* pattern, const std::string& a, const std::string& b,
                                            int count) {
        std::vector<lx::SpriteFrame*> frames;
        for (int i = 1; i <= count; ++i) {
            char name[200];
            std::snprintf(name, sizeof name, pattern, a.c_str(), b.c_str(), i);
            // The frames look alike but are separate objects, so tests can tell by pointer which
            // one a sprite shows.
            lx::SpriteFrame* frame = lx::SpriteFrame::create(texture, lx::Rect(0, 0, 16, 16));
            lx::SpriteFrameCache::get()->add(name, frame);
            frames.push_back(frame);
        }
        return frames;
    }
    // Sixty ticks make one second at normal speed.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            lx::Director::get()->tick();
    }

    lx::NullRenderer renderer;
    lx::Texture* texture = nullptr;
    lx::Scene* scene = nullptr;
};

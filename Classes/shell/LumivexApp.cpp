#include "shell/LumivexApp.h"

#include "data/MonsterManager.h"
#include "data/PlayerOptions.h"
#include "data/SaveData.h"
#include "data/SpellManager.h"
#include "data/Strings.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/ContentMessage.h"
#include "shell/GameController.h"
#include "shell/ImageManager.h"
#include "shell/Sprites.h"
#include "ui/KeyCommands.h"
#include "ui/MapScroll.h"
#include "ui/Tutorial.h"

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"
#include "engine/storage/FileReader.h"

#include <cstdio>
#include <cstdlib>

namespace {
const char* const kHdAtlas = "atli/spritesheet-hd.atlas";
const char* const kBaseAtlas = "atli/spritesheet-base.atlas";
} // namespace

LumivexApp::LumivexApp() {
    lx::seedRandom(lx::clockSeed());
}

void LumivexApp::glContextAttributes(lx::GLAttributes& attrs) {
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
}

const char* LumivexApp::atlasFile() {
    // Any frame taller than the design height gets the hd art: even a 640 x 1136 screen draws two
    // pixels a point, and the base atlas would look blurred on it.
    return lx::Director::get()->getFrameSize().height > kHighResThreshold ? kHdAtlas : kBaseAtlas;
}

lx::Atlas* LumivexApp::atlas() {
    if (!atlasRead_) {
        atlasRead_ = true;
        atlas_ = lx::Atlas::load(atlasFile());
        if (atlas_) atlas_->retain();
    }
    return atlas_;
}

void LumivexApp::onStarting() {
    // What the first frame, the map, shows: its picture and the atlas page.
    if (lx::Atlas* pages = atlas()) pages->prefetchPages();
    lx::FileReader::get()->setSearchPaths({"large"});
    lx::TextureCache::get()->prefetch(kMapPicture);
}

bool LumivexApp::onLaunched() {
    // The platform has created and attached the view before it calls us.
    lx::Director* director = lx::Director::get();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setDesignResolution(kDesignSize);

    lx::Size frame = director->getFrameSize();
    std::printf("Frame size: %g x %g\n", frame.width, frame.height);

    const char* atlasFile = LumivexApp::atlasFile();
    director->setContentScaleFactor(atlasFile == kHdAtlas ? 2.0f : 1.0f);
    lx::Atlas* atlas = this->atlas();
    // The app's hold goes with this frame; the image manager takes its own below.
    if (atlas_) atlas_->autorelease();
    atlas_ = nullptr;
    if (!atlas) std::printf("Could not load the sprite atlas %s\n", atlasFile);
    std::printf("Content scale factor: %g\n", director->getContentScaleFactor());
    std::string damaged = std::string("The game's pictures (") + atlasFile +
                          ") are missing or damaged. Please install the game again.";
    if (RegisterAtlasFrames(atlas) == 0) {
        // Every screen is drawn from the atlas: without it the player would face a blank window.
        if (atlas) std::printf("The sprite atlas %s holds no picture that loads\n", atlasFile);
        return showMessageInstead(damaged);
    }
    lx::FileReader::get()->setSearchPaths({"large"});
    lx::Font::setFallbacks({kFont_Body, kFont_Heading, kFont_Italic, kFont_Banner, kFont_Counter});
    ImageManager::get()->init(atlas);

    SpellManager::get()->init();
    MonsterManager::get()->init();
    Strings::get()->init();
    // Asking for every name once reports any missing translation at start-up.
    for (Spell* spell : SpellManager::get()->getSpells())
        spell->getName();
    SoundManager::get()->init();
    SaveData::init();
    PlayerOptions::load();

    lx::seedRandom(lx::clockSeed());

    lx::Scene* scene = lx::Scene::create();
    Tutorial::install();
    GameController::init(scene);
    GameController* controller = GameController::get();
    if (!controller || !controller->isBuilt(kState_Map)) {
        // Without the map the player can go nowhere.
        GameController::destroy();
        return showMessageInstead(damaged);
    }
    InstallKeyCommands();
    controller->setState(kState_Map);
    director->runWithScene(scene);
    return true;
}

bool LumivexApp::showMessageInstead(const std::string& text) {
    lx::Scene* scene = lx::Scene::create();
    ShowContentMessage(scene, text);
    lx::Director::get()->runWithScene(scene);
    return true;
}

void LumivexApp::onEnterBackground() {
    lx::Director::get()->stopAnimation();
    lx::Audio::get()->pauseAll();
}

void LumivexApp::onEnterForeground() {
    lx::Director::get()->startAnimation();
    lx::Audio::get()->resumeAll();
}

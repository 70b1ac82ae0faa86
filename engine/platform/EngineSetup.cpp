#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"
#include "engine/storage/FileReader.h"
#include "engine/storage/UserSettings.h"

#include <cstdio>
#include <sys/stat.h>

namespace lx {

bool prepareEngine(const RunOptions& options) {
    struct stat st;
    if (::stat(options.resourceRoot.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "lumivex: resource folder %s not found\n", options.resourceRoot.c_str());
        return false;
    }
    FileReader::get()->setResourceRoot(options.resourceRoot);
    if (options.hasSeed)
        setSeedOverride(options.seed);
    else
        clearSeedOverride();
    Director* director = Director::get();
    director->reset();
    // A landscape or square window shows the game in an upright column from the first frame on, as a
    // later resize to that shape letterboxes it.
    director->setFrameSize(uprightFrame(options.width, options.height));
    if (!UserSettings::get()->open(options.dataDir)) return false;
    Audio::get()->openOnFirstUse();
    return true;
}

void shutdownEngine() {
    Director::get()->reset();
    UserSettings::get()->endOfFrame();
    UserSettings::get()->close();
    Audio::get()->close();
}

} // namespace lx

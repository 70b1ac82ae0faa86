#include "shell/ImageManager.h"

#include "engine/skeleton/Atlas.h"

ImageManager* ImageManager::get() {
    static ImageManager* instance = new ImageManager();
    return instance;
}

void ImageManager::init(lx::Atlas* atlas_) {
    // Kept for the whole run: every skeleton draws from these pages.
    if (atlas_) atlas_->retain();
    atlas = atlas_;
}

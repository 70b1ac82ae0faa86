// The texture-atlas text format (4.x "bounds"/"offsets"/"rotate" and the legacy "xy"/"size"/"orig"/
// "offset" forms). Pages and regions are kept in file order. Errors name the file and the line.
#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace lx {

class Texture;

// The region that marks its page's patch of opaque white, which untextured quads draw with so that
// they batch with the page's sprites (see render/Batch.h).
constexpr const char* kWhiteRegionName = "white";

struct AtlasPage {
    std::string file; // image file name as written, relative to the atlas's folder
    int width = 0, height = 0;
    bool pma = false;
    // A full-colour picture laid over the page's own (palette-reduced) file when the page is loaded,
    // its top-left at (overlayX, overlayY) from the page's top-left; empty for none.
    std::string overlay;
    int overlayX = 0, overlayY = 0;
    Texture* texture = nullptr; // loaded lazily when drawing needs it (null under pure parsing)
};

struct AtlasRegion {
    std::string name;
    int page = 0;                 // index into pages
    int x = 0, y = 0;             // from the page's top-left
    int width = 0, height = 0;    // unrotated (trimmed) size
    int degrees = 0;              // 0 or 90 (90 = stored turned counter-clockwise)
    int offsetX = 0, offsetY = 0; // left, bottom of the trimmed rectangle inside the original
    int originalWidth = 0, originalHeight = 0;
    int index = -1;
};

class Atlas : public Ref {
  public:
    // Reads through the FileReader; null with a diagnostic naming the file (and line) on error.
    static Atlas* load(const std::string& file);
    static Atlas* parse(const std::string& text, const std::string& fileForErrors, const std::string& dir);
    bool init() { return true; }
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const AtlasRegion* findRegion(const std::string& name) const;
    // Folder of the atlas file ("atli/"), where its page images lie.
    const std::string& folder() const { return dir_; }
    // Loads on first use, decoded and uploaded: a page whose pixels fail is null, as a missing one.
    Texture* pageTexture(int page);
    // Starts decoding every page for a later pageTexture (while the window comes up).
    void prefetchPages() const;
    ~Atlas() override;

  private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::string dir_;
};

} // namespace lx

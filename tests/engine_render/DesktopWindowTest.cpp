// The desktop backend: letterboxing of the laid-out frame into a resized window, and a scripted run
// of the game's executable in a real SDL window (SDL's offscreen video driver, so no display).
#include "engine/platform/sdl2/DesktopWindow.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "tests/support/TempDir.h"

namespace lx {
namespace {

struct LetterboxCase {
    int dw, dh;
    Rect expected;
};

TEST(Letterbox, KeepsTheFrameShapeCentredInTheWindow) {
    const Size frame(360, 640);
    for (const LetterboxCase& c :
         {LetterboxCase{360, 640, Rect(0, 0, 360, 640)}, LetterboxCase{720, 1280, Rect(0, 0, 720, 1280)},
          LetterboxCase{800, 640, Rect(220, 0, 360, 640)},  // bars left and right
          LetterboxCase{360, 1000, Rect(0, 180, 360, 640)}, // bars above and below
          LetterboxCase{1000, 1000, Rect(218, 0, 563, 1000)}}) {
        Rect r = letterbox(frame, c.dw, c.dh);
        EXPECT_EQ(r, c.expected) << c.dw << "x" << c.dh << " gave " << r.origin.x << "," << r.origin.y << " "
                                 << r.size.width << "x" << r.size.height;
    }
}

TEST(DesktopWindow, ScriptedRunInAWindowTakesAScreenshotOfTheFrameSize) {
    namespace fs = std::filesystem;
    fs::path dir = makeTempDir("lumivex-desktop-");
    fs::create_directories(dir);
    fs::path shot = dir / "window.png";
    fs::path script = dir / "script.txt";
    std::ofstream(script) << "wait 0.1\nscreenshot " << shot.string() << "\nquit\n";
    // The GL driver that SDL unloads at exit leaves a few blocks that the leak checker reports from an
    // unknown module; the child is spared that check (the in-process tests check our own code).
    std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 '" +
                          std::string(LUMIVEX_BINARY) + "' --fast --size 300x500 --data-dir '" +
                          dir.string() + "' --script '" + script.string() + "' > /dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << command;
    std::ifstream in(shot, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  int(bytes.size()), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << shot;
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 500);
    stbi_image_free(pixels);
    fs::remove_all(dir);
}

} // namespace
} // namespace lx

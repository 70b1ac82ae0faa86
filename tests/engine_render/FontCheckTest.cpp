// Damaged font files: the check refuses them before stb_truetype reads a byte, with one line naming
// the file, and text is drawn with another of the fonts instead.
#include "GLFrame.h"

#include "engine/nodes/Label.h"
#include "engine/render/Font.h"
#include "engine/render/FontCheck.h"
#include "engine/storage/FileReader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace lx::test {
namespace {

const char* const kShippedFonts[] = {"fonts/eb_garamond.ttf", "fonts/eb_garamond_italic.ttf",
                                     "fonts/im_fell_english_sc.ttf", "fonts/baskerville.ttc"};

// Reads straight from the build's resource folder, so it still finds the whole fonts after a
// fixture has pointed FileReader elsewhere. A file that cannot be opened gives an empty vector,
// not an error.
std::vector<uint8_t> shipped(const std::string& font) {
    std::vector<uint8_t> bytes;
    std::ifstream in(std::string(LUMIVEX_RESOURCES) + "/" + font, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

// A resource root of its own holding the shipped body font and whatever damaged files a test writes.
class DamagedFontTest : public GLFrameTest {
  protected:
    void SetUp() override {
        GLFrameTest::SetUp();
        // A writable array, because mkdtemp replaces the X characters in place; the path is copied
        // to root_ after that.
        char tmpl[] = "/tmp/lumivex-fonts-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // The folder must exist before write runs, since an ofstream does not create directories.
        std::system(("mkdir -p '" + root_ + "/fonts'").c_str());
        write(kShippedFonts[0], shipped(kShippedFonts[0]));
        FileReader::get()->setResourceRoot(root_);
        Font::clearCache();
        Font::setFallbacks({kShippedFonts[0]});
    }
    void TearDown() override {
        Font::setFallbacks({});
        Font::clearCache();
        GLFrameTest::TearDown();
        std::system(("rm -rf '" + root_ + "'").c_str());
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(root_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string root_;
};

} // namespace

TEST(FontCheck, EveryShippedFontPasses) {
    for (const char* font : kShippedFonts) {
        std::vector<uint8_t> bytes = shipped(font);
        ASSERT_FALSE(bytes.empty()) << font;
        FontFacts facts;
        std::string problem;
        EXPECT_TRUE(checkFontBytes(bytes.data(), bytes.size(), facts, problem)) << font << ": " << problem;
        // Besides passing, the check must have filled in the facts; a count left at zero fails
        // here.
        EXPECT_GT(facts.glyphCount, 100) << font;
    }
}

TEST_F(DamagedFontTest, AnEmptyOrTruncatedFontGivesOneLineAndTextUsesAnotherFont) {
    std::vector<uint8_t> whole = shipped(kShippedFonts[1]);
    const size_t lengths[] = {0, 3, 12, 100, 2000, whole.size() / 2, whole.size() * 9 / 10};
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        // The length in the name gives each cut a font name of its own, so a warning already given
        // for one cut cannot stand in for the next.
        std::string name = "fonts/cut-" + std::to_string(length) + ".ttf";
        write(name, std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
        testing::internal::CaptureStderr();
        Label* label = Label::create("Score 120", name, 18);
        // Asks for the same damaged font again while stderr is still captured: the count of one
        // newline below covers both labels, so a repeated warning fails.
        Label::create("again", name, 18);
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getContentSize().width, 20) << "the text is laid out in the stand-in font";
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("Font: " + name + " cannot be used ("), std::string::npos) << err;
        EXPECT_NE(err.find("drawing with fonts/eb_garamond.ttf instead"), std::string::npos) << err;
    }
}

TEST_F(DamagedFontTest, AMissingFontWithNoUsableStandInLeavesNoLabel) {
    Font::setFallbacks({"fonts/also-missing.ttf"});
    testing::internal::CaptureStderr();
    Label* label = Label::create("x", "fonts/missing.ttf", 18);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(label, nullptr);
    EXPECT_NE(err.find("Font: fonts/missing.ttf cannot be used (not found)\n"), std::string::npos) << err;
}

} // namespace lx::test

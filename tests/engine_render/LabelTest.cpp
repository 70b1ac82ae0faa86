// Labels: wrapping at the width, line breaks, alignment, outline, UTF-8, the TTC's first face and
// shared glyph pages.
#include "GLFrame.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/TextLayout.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/storage/FileReader.h"

#include <stb_truetype.h>

namespace lx::test {
namespace {

const char* const kBody = "fonts/eb_garamond.ttf";

using LabelTest = GLFrameTest;

// Bounds of the matching pixels, both ends inclusive. The minimums start huge and the maximums at
// -1, so the first pixel found sets all four; until then the bounds mean nothing and empty() has
// to be asked first.
struct InkBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    bool empty() const { return count == 0; }
};

// Tests every pixel of the frame through Frame::at, so the box is in the same y-up coordinates as
// label positions, provided one pixel covers one point.
template <class Pred> InkBox inkWhere(const Frame& f, Pred pred) {
    InkBox box;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            if (!pred(f.at(x, y))) continue;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
            ++box.count;
        }
    }
    return box;
}

TEST_F(LabelTest, WrapsAtItsWidthAndMeasuresItsBlock) {
    // A one-line label in the same font and size supplies the line height that the wrapped block
    // is measured against.
    Label* one = Label::create("Lorem", kBody, 18);
    ASSERT_NE(one, nullptr);
    Label* wrapped =
        Label::create("Hold the bold old harp by the herb bath and the lamp", kBody, 18, 90, TextAlign::Left);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GE(wrapped->getLineCount(), 3);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 90);
    EXPECT_NEAR(wrapped->getContentSize().height, one->getContentSize().height * wrapped->getLineCount(),
                0.01);

    // Anchored at its bottom-left corner, the block should fill x from 100 to 190 and y from 100
    // up to its content height, which the ink bounds below rely on.
    wrapped->setAnchorPoint({0, 0});
    wrapped->setPosition(100, 100);
    scene()->addChild(wrapped);
    Frame f = draw();
    // The threshold skips the faintest antialiased edge pixels, which could otherwise widen the
    // box.
    InkBox ink = inkWhere(f, [](Pixel p) { return p.r > 60; });
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.minX, 99);
    EXPECT_LE(ink.maxX, 100 + 90) << "ink beyond the wrap width";
    EXPECT_LE(ink.maxY, 100 + int(wrapped->getContentSize().height));
    EXPECT_GE(ink.minY, 100 - 2);
    // Ink runs down through every line, not just the first.
    float lineHeight = one->getContentSize().height;
    // With three lines the ink has to span more than two line heights, which text on fewer lines
    // could not do.
    EXPECT_GT(ink.maxY - ink.minY, (wrapped->getLineCount() - 1) * lineHeight);
}

TEST_F(LabelTest, LayoutBreaksLinesAndBreaksWordsWiderThanTheWidth) {
    Font* font = Font::get(kBody);
    ASSERT_NE(font, nullptr);
    // A width of 0 means no wrapping, so the second line here comes from the newline alone.
    TextBlock two = layoutText(*font, "a\nb", 20, 0, 0, TextAlign::Left, VerticalAlign::Top);
    EXPECT_EQ(two.lines, 2);
    TextBlock word =
        layoutText(*font, "Incomprehensibilities", 20, 40, 0, TextAlign::Left, VerticalAlign::Top);
    EXPECT_GE(word.lines, 3);
    float scale = font->scaleForSize(20);
    // Advances are in font units and need the scale to become points. Each glyph's right edge, pen
    // position plus advance, has to stay within the 40-point width; the extra 0.01 absorbs float
    // rounding.
    for (const PlacedGlyph& g : word.glyphs)
        EXPECT_LE(g.x + font->advance(g.glyph) * scale, 40.01f);
}

struct AlignCase {
    TextAlign align;
    float expectedLeft; // of a 40-point-wide word in a 200-point box
};

TEST_F(LabelTest, AlignsEachLineInsideTheBox) {
    Font* font = Font::get(kBody);
    ASSERT_NE(font, nullptr);
    // The word is first laid out without a box to learn its real width, so the expected positions
    // follow the font. A width of 40 would give left edges of 0, 80 and 160 in the 200-point box.
    TextBlock natural = layoutText(*font, "Wide", 20, 0, 0, TextAlign::Left, VerticalAlign::Top);
    float w = natural.size.width;
    for (AlignCase c : {AlignCase{TextAlign::Left, 0}, AlignCase{TextAlign::Center, (200 - w) / 2},
                        AlignCase{TextAlign::Right, 200 - w}}) {
        TextBlock block = layoutText(*font, "Wide", 20, 200, 0, c.align, VerticalAlign::Top);
        ASSERT_FALSE(block.glyphs.empty());
        EXPECT_NEAR(block.glyphs.front().x, c.expectedLeft, 0.01) << int(c.align);
    }
}

TEST_F(LabelTest, AFixedBoxPlacesTheLinesVertically) {
    Font* font = Font::get(kBody);
    ASSERT_NE(font, nullptr);
    float scale = font->scaleForSize(20);
    float ascent = font->ascent() * scale;
    // The descent is negative, below the baseline, so subtracting it adds to the height.
    float lineHeight = (font->ascent() - font->descent() + font->lineGap()) * scale;
    struct Case {
        VerticalAlign v;
        float baseline; // of the only line in a 100-point box
    };
    // Baselines are measured up from the bottom of the box. With an ascent of 18 and a line height
    // of 24, the line's top would be at 100, 62 or 24, and the baseline at 82, 44 or 6.
    for (Case c : {Case{VerticalAlign::Top, 100 - ascent},
                   Case{VerticalAlign::Center, (100 + lineHeight) / 2 - ascent},
                   Case{VerticalAlign::Bottom, lineHeight - ascent}}) {
        TextBlock block = layoutText(*font, "Box", 20, 120, 100, TextAlign::Left, c.v);
        ASSERT_FALSE(block.glyphs.empty());
        EXPECT_EQ(block.size, Size(120, 100));
        EXPECT_NEAR(block.glyphs.front().baseline, c.baseline, 0.01) << int(c.v);
    }
    Label* label = Label::create("Box", kBody, 20);
    // The label then reports the box it was given as its content size, not the smaller extent of
    // its text.
    label->setDimensions(120, 100);
    EXPECT_EQ(label->getContentSize(), Size(120, 100));
}

TEST_F(LabelTest, OutlineShowsAroundTheGlyphs) {
    // Empties the scene before adding its label, so each returned frame shows one version alone
    // and the two can be compared pixel for pixel.
    auto render = [&](bool outline) {
        scene()->removeAllChildren();
        Label* label = Label::create("Oxo", kBody, 40);
        label->setTextColor(Color4B(255, 255, 255, 255));
        if (outline) label->enableOutline(Color4B(255, 0, 0, 255), 3);
        label->setPosition(160, 240);
        scene()->addChild(label);
        return draw();
    };
    // Green and blue must be low as well as red high, since white glyph pixels also have full red.
    // Blends between outline and fill match neither this test nor necessarily the white one.
    auto redOnly = [](Pixel p) { return p.r > 150 && p.g < 60 && p.b < 60; };
    auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    Frame plain = render(false);
    Frame outlined = render(true);
    EXPECT_EQ(inkWhere(plain, redOnly).count, 0);
    InkBox red = inkWhere(outlined, redOnly);
    InkBox glyphs = inkWhere(outlined, white);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_GT(red.count, 100);
    // The outline surrounds the white glyphs: it reaches past them on every side.
    EXPECT_LT(red.minX, glyphs.minX);
    EXPECT_GT(red.maxX, glyphs.maxX);
    EXPECT_LT(red.minY, glyphs.minY);
    EXPECT_GT(red.maxY, glyphs.maxY);
    EXPECT_EQ(inkWhere(plain, white).count, glyphs.count) << "the fill is drawn over the outline, unchanged";
}

TEST_F(LabelTest, DecodesUtf8AndMarksBrokenBytes) {
    // The bytes c3 a9 encode U+00E9 and e2 80 94 encode U+2014, so sequences of one, two and three
    // bytes are covered in one string.
    EXPECT_EQ(decodeUtf8("a\xc3\xa9\xe2\x80\x94"), (std::vector<uint32_t>{'a', 0xE9, 0x2014}));
    // A lead byte with nothing after it yields one replacement character, U+FFFD, instead of being
    // dropped or read past the end.
    EXPECT_EQ(decodeUtf8("x\xc3"), (std::vector<uint32_t>{'x', 0xFFFD}));
    // The literal is split because b is a hex digit: written together, the compiler would take it
    // as part of the escape. The result shows decoding resumes right after a bad byte.
    EXPECT_EQ(decodeUtf8("\xff"
                         "b"),
              (std::vector<uint32_t>{0xFFFD, 'b'}));
    Font* font = Font::get(kBody);
    ASSERT_NE(font, nullptr);
    TextBlock accented = layoutText(*font, "\xc3\xa9", 20, 0, 0, TextAlign::Left, VerticalAlign::Top);
    ASSERT_EQ(accented.glyphs.size(), 1u);
    EXPECT_EQ(accented.glyphs[0].glyph, font->glyphIndex(0xE9));
    // Glyph 0 is the font's missing-character glyph, so the equality above would also hold for a
    // font without the letter; this rules that out.
    EXPECT_NE(accented.glyphs[0].glyph, 0) << "the font has e-acute";
}

TEST_F(LabelTest, CollectionLoadsByItsFirstFace) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(FileReader::get()->readBytes("fonts/baskerville.ttc", bytes));
    ASSERT_EQ(stbtt_GetNumberOfFonts(bytes.data()), 2) << "the staged counter font is a two-face collection";
    // stb_truetype keeps a pointer into the font data instead of copying it, so bytes has to
    // outlive both faces.
    stbtt_fontinfo faces[2];
    int advances[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(stbtt_InitFont(&faces[i], bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), i)));
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&faces[i], stbtt_FindGlyphIndex(&faces[i], 'W'), &advances[i], &lsb);
    }
    // If both faces gave W the same advance, the comparison below would pass whichever face was
    // loaded.
    ASSERT_NE(advances[0], advances[1]) << "the two faces must be told apart";
    Font* font = Font::get("fonts/baskerville.ttc");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->advance(font->glyphIndex('W')), advances[0]);

    Label* label = Label::create("12/30", "fonts/baskerville.ttc", 24);
    ASSERT_NE(label, nullptr);
    scene()->addChild(label);
    label->setPosition(160, 240);
    EXPECT_GT(inkWhere(draw(), [](Pixel p) { return p.r > 100; }).count, 50);
}

TEST_F(LabelTest, MissingFontGivesNoLabel) {
    EXPECT_EQ(Label::create("x", "fonts/none.ttf", 12), nullptr);
}

TEST_F(LabelTest, AScreenOfLabelsSharesOneGlyphPage) {
    const char* fonts[] = {"fonts/eb_garamond.ttf", "fonts/eb_garamond_italic.ttf",
                           "fonts/im_fell_english_sc.ttf", "fonts/baskerville.ttc"};
    // The loop cycles through four fonts at sizes 14 to 25 and stacks the labels from y = 30 to y
    // = 415, inside the 480-pixel frame, so all of them are drawn.
    for (int i = 0; i < 12; ++i) {
        Label* label = Label::create("Label " + std::to_string(i), fonts[i % 4], 14 + i);
        ASSERT_NE(label, nullptr) << fonts[i % 4];
        label->setPosition(160, 30 + 35 * i);
        scene()->addChild(label);
    }
    Frame f = draw();
    EXPECT_EQ(GlyphAtlas::get()->pageCount(), 1u);
    // Drawing everything in one call depends on the labels sharing a page, since a change of
    // texture would split the batch.
    EXPECT_EQ(f.stats.drawCalls, 1u);
}

TEST_F(LabelTest, GlyphsAreRasterisedForTheFrameDensityAndStaySharpAnywhere) {
    // Replaces the renderer and scene made by SetUp, so it has to come before any node is added.
    // The design is 320 points wide, so 640 pixels give two to a point.
    useFrame(640, 960, 2); // two pixels a point
    // A value of -1 means not measured yet. The first position, on whole points, fills both
    // counts, and the later ones are compared with them.
    int solidAtWholePoint = -1, inkedAtWholePoint = -1;
    // At two pixels a point, x = 160.3 falls at pixel 320.6, between two columns, where unsnapped
    // glyphs would blend into both.
    for (Vec2 at : {Vec2(160, 240), Vec2(160.3f, 240.7f), Vec2(101.77f, 50.2f)}) {
        scene()->removeAllChildren();
        Label* label = Label::create("H", kBody, 20);
        label->setPosition(at);
        scene()->addChild(label);
        Frame f = draw();
        // The H's stems are solid at full strength (not a blurred upscale), and a label at a
        // fractional position shows the very same pixels, not ones smeared across pixel columns.
        int solid = inkWhere(f, [](Pixel p) { return p.r >= 250; }).count;
        // Counting every pixel with any ink catches smearing that the solid count could miss,
        // because blur adds faint pixels around the edges.
        int inked = inkWhere(f, [](Pixel p) { return p.r > 0; }).count;
        EXPECT_GT(solid, 40) << at.x << "," << at.y;
        if (solidAtWholePoint < 0) {
            solidAtWholePoint = solid;
            inkedAtWholePoint = inked;
        }
        EXPECT_EQ(solid, solidAtWholePoint) << at.x << "," << at.y;
        EXPECT_EQ(inked, inkedAtWholePoint) << at.x << "," << at.y;
    }
}

} // namespace
} // namespace lx::test

// Image buttons: pressed frame while the touch stays inside, the callback when it ends inside, and
// nothing at all while disabled.
#include "GLFrame.h"

#include "engine/input/Touch.h"
#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace lx::test {
namespace {

class ImageButtonTest : public GLFrameTest {
  protected:
    void SetUp() override {
        GLFrameTest::SetUp();
        // One pixel for each state, each becoming its own frame: green at rest, red while pressed,
        // grey when disabled, so a single colour tells which frame is shown.
        Texture* page = texture("button-page", 3, 1, {rgba(0, 200, 0), rgba(200, 0, 0), rgba(90, 90, 90)});
        for (int i = 0; i < 3; ++i)
            frames[i] = SpriteFrame::create(page, Rect(float(i), 0, 1, 1));
        button = ImageButton::create(frames[0], frames[1], frames[2]);
        button->setScale(40); // 40 x 40 points centred on (100, 100)
        button->setPosition(100, 100);
        button->onClick = [this](ImageButton*) { ++clicks; };
        scene()->addChild(button);
        draw(); // touch dispatch orders listeners by the last drawn frame
    }
    // Draws a new frame on every call, so the colour reflects the touches sent so far.
    Pixel centre() { return draw().at(100, 100); }

    SpriteFrame* frames[3] = {};
    ImageButton* button = nullptr;
    int clicks = 0;
    // Fetched while the fixture is constructed, before SetUp resets the director, so the
    // dispatcher has to be the same object after the reset.
    TouchDispatcher* touches = Director::get()->getTouchDispatcher();
};

TEST_F(ImageButtonTest, ClicksWhenTheTouchEndsInside) {
    EXPECT_TRUE(centre().near({0, 200, 0, 255}));
    touches->touchBegan(0, {105, 95});
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(centre().near({200, 0, 0, 255})) << "pressed frame";
    touches->touchEnded(0, {105, 95});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(centre().near({0, 200, 0, 255}));
}

// The button spans x 80 to 120, so the move to 200 leaves it. The second touch starts outside and
// ends on the centre, which must not count as a click either.
TEST_F(ImageButtonTest, LeavingTheButtonCancelsTheClick) {
    touches->touchBegan(0, {100, 100});
    touches->touchMoved(0, {200, 100});
    EXPECT_FALSE(button->isPressed());
    touches->touchEnded(0, {200, 100});
    EXPECT_EQ(clicks, 0);
    touches->touchBegan(0, {300, 300}); // outside: not claimed
    touches->touchEnded(0, {100, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ImageButtonTest, DisabledButtonShowsItsFrameAndClaimsNothing) {
    button->setEnabled(false);
    EXPECT_TRUE(centre().near({90, 90, 90, 255}));
    touches->touchBegan(0, {100, 100});
    touches->touchEnded(0, {100, 100});
    EXPECT_EQ(clicks, 0);
    // Enabling again brings the click back, so the zero above came from the disabled state and not
    // from a misplaced touch.
    button->setEnabled(true);
    touches->touchBegan(0, {100, 100});
    touches->touchEnded(0, {100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ImageButtonTest, TitleIsCentredOnTheButton) {
    // Sizes are in the button's own units: its frame is 1 x 1 and its scale 40, so 0.5 gives
    // 20-point text and (0.5, 0.5) is the middle.
    button->setTitle("Play", "fonts/eb_garamond.ttf", 0.5f);
    ASSERT_NE(button->getTitleLabel(), nullptr);
    EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(button->getTitleLabel()->getString(), "Play");
}

} // namespace
} // namespace lx::test

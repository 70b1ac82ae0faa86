// A node's label pass: the labels that join it draw together after the node's lower children, so rows
// of picture-and-label cost two draw calls instead of two a row, and a frame where no picture covers a
// label looks exactly as it did.
#include "GLFrame.h"

#include "engine/nodes/ClipNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace lx::test {
namespace {

class LabelPassTest : public GLFrameTest {
  protected:
    // Three rows, each a sprite and a label beside it, under `parent`, which joins the pass.
    Node* rows(bool joined) {
        Texture* page = texture("rows-page", 8, 8, std::vector<uint32_t>(64, rgba(40, 160, 90)));
        Node* list = Node::create();
        list->setJoinsLabelPass(joined);
        for (int i = 0; i < 3; ++i) {
            Sprite* s = Sprite::createWithFrame(SpriteFrame::create(page, Rect(0, 0, 8, 8)));
            s->setScale(3);
            s->setPosition(30, 100 + i * 40);
            list->addChild(s);
            Label* l = Label::create("Row", "fonts/eb_garamond.ttf", 16);
            EXPECT_NE(l, nullptr);
            if (!l) continue;
            l->setPosition(100, 100 + i * 40);
            list->addChild(l);
        }
        return list;
    }
    Node* screen() {
        Node* n = Node::create();
        n->setLabelPass(10);
        scene()->addChild(n);
        return n;
    }
};

TEST_F(LabelPassTest, JoinedLabelsDrawTogetherAndTheFrameLooksTheSame) {
    Node* s = screen();
    s->addChild(rows(false));
    Frame inPlace = draw();
    EXPECT_EQ(inPlace.stats.drawCalls, 6u);
    s->removeAllChildren();
    s->addChild(rows(true));
    Frame together = draw();
    EXPECT_EQ(together.stats.drawCalls, 2u);
    EXPECT_EQ(together.stats.quads, inPlace.stats.quads);
    EXPECT_TRUE(together.rgba == inPlace.rgba) << "moving the labels changed what is seen";
}

TEST_F(LabelPassTest, TheLabelsDrawBeneathTheChildrenAtOrAboveThePassesZ) {
    Node* s = screen();
    s->addChild(rows(true), 1);
    // A cover over the middle row's label, in the layer above the pass.
    Sprite* cover = Sprite::createWithFrame(SpriteFrame::create(
        texture("cover", 2, 2, std::vector<uint32_t>(4, rgba(250, 0, 0))), Rect(0, 0, 2, 2)));
    cover->setScale(30);
    cover->setPosition(110, 140);
    s->addChild(cover, 10);
    Frame f = draw();
    EXPECT_EQ(f.stats.drawCalls, 3u) << "rows' sprites, labels, the cover";
    EXPECT_TRUE(f.at(110, 140).near({250, 0, 0, 255})) << f.at(110, 140);
}

// Names hung under pictures, the next row's picture covering the lower half of the name above it:
// drawn labels first, the pictures still cover them as in tree order, and the rows cost two calls.
TEST_F(LabelPassTest, LabelsBeneathDrawFirstAndTheNextRowStillCoversThem) {
    Texture* page = texture("tiles-page", 8, 8, std::vector<uint32_t>(64, rgba(40, 160, 90)));
    auto grid = [&](bool beneath) {
        Node* list = Node::create();
        list->setLabelsBeneath(beneath);
        for (int i = 0; i < 3; ++i) {
            Sprite* tile = Sprite::createWithFrame(SpriteFrame::create(page, Rect(0, 0, 8, 8)));
            tile->setScale(4);
            tile->setPosition(100, 300 - i * 48);
            list->addChild(tile);
            Label* name = Label::create("Wisp", "fonts/eb_garamond.ttf", 16);
            EXPECT_NE(name, nullptr);
            if (!name) continue;
            name->setPosition(100, 300 - i * 48 - 30);
            list->addChild(name);
        }
        return list;
    };
    scene()->addChild(grid(false));
    Frame inOrder = draw();
    EXPECT_EQ(inOrder.stats.drawCalls, 6u);
    scene()->removeAllChildren();
    scene()->addChild(grid(true));
    Frame beneath = draw();
    EXPECT_EQ(beneath.stats.drawCalls, 2u);
    EXPECT_TRUE(beneath.rgba == inOrder.rgba) << "drawing the names first changed what is seen";
    // The names drawn last instead would show over the next row's tiles.
    scene()->removeAllChildren();
    Node* s = screen();
    Node* last = grid(false);
    last->setJoinsLabelPass(true);
    s->addChild(last);
    EXPECT_FALSE(draw().rgba == inOrder.rgba) << "the fixture has no overlap to show";
}

TEST_F(LabelPassTest, LabelsUnderAClipNodeDrawInPlace) {
    Node* s = screen();
    ClipNode* clip = ClipNode::create(Rect(0, 0, 320, 300));
    clip->addChild(rows(true));
    s->addChild(clip);
    EXPECT_EQ(draw().stats.drawCalls, 6u);
}

} // namespace
} // namespace lx::test

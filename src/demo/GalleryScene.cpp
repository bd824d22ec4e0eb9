/*
 * Lays out one sample of each engine widget in a single scene: labels, a nine-slice panel, a
 * progress bar, a sprite batch, a scrolling table, drawn lines and an inverted clip.
 * GalleryScene::init places everything around the horizontal centre of the visible area, at fixed
 * heights above its lower edge. Widgets made from pictures or fonts are added only if their
 * creation succeeds, so a missing resource leaves a gap instead of ending init. The table asks its
 * owning layer for cells, and the zig-zag is issued anew in each draw call.
 */
#include "demo/GalleryScene.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawHook.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/SpriteBatchNode.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"

#include <string>

using namespace tw;

namespace {

// A zig-zag of lines drawn in the draw hook.
class Zigzag : public Node {
public:
    void draw(Renderer& r, const AffineTransform& world) override {
        DrawHook pen(r, world);
        pen.lineWidth(6);
        pen.drawColor4B(255, 230, 90, 255);
        // Each line starts where the one before ended: (0,0) to (40,40), then (40,40) to (80,0),
        // and so on to x = 240.
        for (int i = 0; i < 6; ++i)
            pen.drawLine(Point(i * 40.f, (i % 2) * 40.f), Point((i + 1) * 40.f, ((i + 1) % 2) * 40.f));
    }
};

// A horizontal list of fruit faces.
class FruitList : public Layer, public TableViewDataSource {
public:
    // The layer is both parent and data source of its table, so the pointer handed over as `this`
    // stays valid while the table is its child. The direction is set before reloadData so that the
    // cells are laid out for it.
    bool init() override {
        if (!Layer::init()) return false;
        TableView* table = TableView::create(this, Size(560, 100));
        table->setDirection(ScrollDirection::Horizontal);
        table->reloadData();
        addChild(table);
        setContentSize(Size(560, 100));
        return true;
    }
    // Cells of 80 in a view of 560 show seven faces at a time; all 24 take 1920.
    Size cellSizeForTable(TableView*) override { return Size(80, 100); }
    unsigned numberOfCellsInTableView(TableView*) override { return 24; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override {
        // A cell that scrolled out may be handed back with its old face. Clearing it first keeps
        // two fruits from lying on top of each other.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) cell = TableViewCell::create();
        cell->removeAllChildren();
        // Indices count from 0 and the pictures from 1, so index 23 loads fruit_24.png. Without
        // the picture the cell is returned empty, never null.
        if (Sprite* face = Sprite::create("fruit_" + std::to_string(idx + 1) + ".png")) {
            face->setPosition(40, 50);
            cell->addChild(face);
        }
        return cell;
    }
};

} // namespace

GalleryScene* GalleryScene::create() {
    return createWith<GalleryScene>();
}

// Later children cover earlier ones here, since none is given an order: the background goes in
// first and the dimming layer last.
bool GalleryScene::init() {
    if (!Scene::init()) return false;
    Size vs = Director::instance()->getVisibleSize();
    Point o = Director::instance()->getVisibleOrigin();
    float cx = o.x + vs.width / 2;
    addChild(LayerColor::create(Color4B{40, 70, 110, 255}));

    // Nine-slice panel behind the labels.
    if (Scale9Sprite* panel = Scale9Sprite::create("dialog_bg_0.png")) {
        panel->setContentSize(Size(560, 250));
        panel->setPosition(cx, o.y + 805);
        addChild(panel);
    }
    if (LabelTTF* title = LabelTTF::create("Widget gallery  组件一览", "", 34)) {
        title->setPosition(cx, o.y + 900);
        title->setColor(Color3B{60, 40, 20});
        addChild(title);
    }
    if (LabelBMFont* bm = LabelBMFont::create("12:34", "font/1.fnt")) {
        bm->setPosition(cx - 150, o.y + 820);
        addChild(bm);
    }
    if (LabelAtlas* atlas = LabelAtlas::create("2048", "font_3.png", 35, 39, '0')) {
        // Anchored at its middle, so that cx + 150 marks the centre of the digits and mirrors the
        // bitmap label at cx - 150.
        atlas->setAnchorPoint(Point(0.5f, 0.5f));
        atlas->setPosition(cx + 150, o.y + 820);
        addChild(atlas);
    }
    if (LabelTTF* wrapped = LabelTTF::create("Tap two equal fruits joined by up to three straight lines. "
                                             "点击两个相同的水果。",
                                             "", 22, Size(500, 0), TextHAlign::Center)) {
        wrapped->setPosition(cx, o.y + 735);
        wrapped->setColor(Color3B{60, 40, 20});
        addChild(wrapped);
    }

    // Progress bar filling from the left, over and over.
    if (Sprite* bg = Sprite::create("progress_bg.png")) {
        bg->setPosition(cx, o.y + 630);
        addChild(bg);
    }
    if (Sprite* fill = Sprite::create("progress_bar.png")) {
        ProgressTimer* bar = ProgressTimer::create(fill);
        // The midpoint is the fixed side and the change rate picks the axis: x = 0 with a rate of
        // (1, 0) ties the width to the percentage, growing rightwards at full height.
        bar->setMidpoint(Point(0, 0.5f));
        bar->setBarChangeRate(Point(1, 0));
        bar->setPercentage(65);
        // Same position as the background added before it, so the bar lies over it; move both
        // together.
        bar->setPosition(cx, o.y + 630);
        addChild(bar);
    }

    // A batch of stars of one texture.
    if (SpriteBatchNode* batch = SpriteBatchNode::create("star.png")) {
        for (int i = 0; i < 7; ++i) {
            // Taken from the batch itself, because the children of a batch are drawn with its one
            // texture.
            Sprite* s = Sprite::createWithTexture(batch->getTexture());
            // Seven stars run from cx - 240 to cx + 240, evenly about the centre.
            s->setPosition(cx - 240 + i * 80.f, o.y + 545);
            // Each star turns slower than the one before, from 4 s a turn for the first to 10 s
            // for the last.
            s->runAction(RepeatForever::create(RotateBy::create(4.f + i, 360)));
            batch->addChild(s);
        }
        addChild(batch);
    }

    // Fruit list in a table view.
    auto* list = createWith<FruitList>();
    // 280 is half of the list's width of 560; change it along with the size in FruitList.
    list->setPosition(cx - 280, o.y + 390);
    addChild(list);

    // Lines in a draw hook.
    auto* zig = createWith<Zigzag>();
    // Half of the 240 that the six lines span, which centres them.
    zig->setPosition(cx - 120, o.y + 300);
    addChild(zig);

    // Inverted clipping: a dimming layer with two holes over a row of fruit.
    for (int i = 0; i < 6; ++i) {
        if (Sprite* f = Sprite::create("fruit_" + std::to_string(i + 5) + ".png")) {
            // Fruits 5 to 10 stand at cx - 200 to cx + 200; the holes below repeat this formula
            // and must keep matching it.
            f->setPosition(cx - 200 + i * 80.f, o.y + 150);
            addChild(f);
        }
    }
    // The stencil is not added to the scene; it goes to the clipping node, and its shapes only
    // mark where the dimming is cut out.
    Node* stencil = Node::create();
    // Slots 1 and 4 are cx - 120 and cx + 120, so the second and fifth fruit stay bright.
    for (int i : {1, 4}) {
        if (Sprite* hole = Sprite::create("fruit_1.png")) {
            hole->setPosition(cx - 200 + i * 80.f, o.y + 150);
            stencil->addChild(hole);
        }
    }
    ClippingNode* clip = ClippingNode::create(stencil);
    // Inverted, the clip keeps what lies outside the stencil; without this, only the two fruit
    // shapes would be darkened.
    clip->setInverted(true);
    LayerColor* dim = LayerColor::create(Color4B{0, 0, 0, 150}, vs.width, 140);
    // From 80 up to 220, the layer is centred on the row of fruit at 150.
    dim->setPosition(o.x, o.y + 80);
    clip->addChild(dim);
    addChild(clip);
    return true;
}

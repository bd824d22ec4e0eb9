/*
 * Runs the board screen of the level editor. A tile or cover brush, picked in one of two palettes,
 * is painted on a grid of cells; the cells' dictionaries hold the level, and sprites in
 * pictureLayer_ show it, tied to their cells by the same gnp() tag. Palette picks and the first
 * touch of a stroke arrive as messages, drags as the layer's own touches, and buttons through
 * pressBtn(). Edits go through edited(), which turns board and settings into one JSON record for
 * the history and the unsaved marker, and showRecord() turns such a record back into a board.
 * Saving checks the rules first, then saveData() writes the level unless the file has changed on
 * disk.
 */
#include "editor/ToolsLayer.h"

#include "common/Messages.h"
#include "data/Data.h"
#include "data/JsonDic.h"
#include "data/JsonRead.h"
#include "data/Localization.h"
#include "data/StrExt.h"
#include "editor/EditorAsk.h"
#include "editor/LevelSave.h"
#include "editor/LongTouchBtn.h"
#include "editor/RadioButton.h"
#include "editor/SelectButton.h"
#include "editor/SelectLayer.h"
#include "editor/ToolsData.h"
#include "editor/ToolsDialog.h"
#include "editor/ToolsScene.h"
#include "editor/TouchSprite.h"
#include "widgets/BaseButton.h"
#include "widgets/SpriteHelper.h"

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

using namespace tw;

namespace {
constexpr float kPaletteWidth = 68.f;
constexpr uint8_t kMysteryOpacity = 100;
// Also the reference for button text: small() in addOtherInfo() divides by the button's own scale
// so that the captions come out equally large.
constexpr float kSmallButtonScale = 0.52f;

/// Empties `to` and copies "image", "type" and "id" of `from` into it.
void copyTile(Dictionary* from, Dictionary* to) {
    // The old entries go first, so a key that `from` lacks does not survive from the previous
    // tile. `from` and `to` must therefore be different dictionaries.
    to->removeAllObjects();
    for (const char* key : {"image", "type", "id"})
        if (Ref* v = from->objectForKey(key)) to->setObject(v, key);
}

int intOf(Dictionary* d, const char* key, int def = 0) {
    return JsonRead::intValue(d->objectForKey(key), def);
}

std::string stringOf(Dictionary* d, const char* key) {
    return JsonRead::stringValue(d->objectForKey(key));
}

/// A level time read from the level dictionary, or `def` when absent.
int infoTime(Dictionary* info, const char* key, int def) {
    // `info` may be null, as for a level that has no info entry yet; the default then stands.
    return info && info->objectForKey(key) ? JsonRead::intValue(info->objectForKey(key), def) : def;
}
} // namespace

ToolsLayer* ToolsLayer::create() {
    return createWith<ToolsLayer>();
}

// The order matters. The cells must exist before readData() looks them up by tag, the times and
// the placement must be loaded before addOtherInfo() builds labels and radio buttons from them,
// and the first record is taken only when board and settings are complete.
bool ToolsLayer::init() {
    if (!Layer::init()) return false;
    visibleSize_ = Director::instance()->getVisibleSize();
    visibleOrigin_ = Director::instance()->getVisibleOrigin();
    const float w = visibleSize_.width, h = visibleSize_.height;
    const float ox = visibleOrigin_.x, oy = visibleOrigin_.y;
    if (Sprite* bg = SpriteHelper::add(this, "tools/bg.jpg", Point(ox + w * 0.5f, oy), 0, Point(0.5f, 0.f))) {
        bg->setOpacity(150);
        SpriteHelper::coverWithoutShrinking(bg, visibleSize_); // a tall screen shows more above
    }
    cellLayer_ = Node::create();
    addChild(cellLayer_);
    // Added after the cells, so the tile pictures are drawn over them.
    pictureLayer_ = Node::create();
    addChild(pictureLayer_);
    addGrid();

    tileBrush_ = Dictionary::create();
    mechanismBrush_ = Dictionary::create();
    brushMode_ = 0;
    ToolsData* store = ToolsData::instance();
    // The store's default time is only a starting value: a "time" in the level's info replaces it
    // on the next lines.
    levelTime_ = store->getGameTime(0);
    Dictionary* info = LevelData::infoDic(store->getDataJsonDic(), store->getLv());
    levelTime_ = infoTime(info, "time", levelTime_);
    const char* starKeys[] = {"startime1", "startime2", "startime3"};
    for (int k = 0; k < 3; ++k) starTime_[k] = infoTime(info, starKeys[k], 0);

    SelectLayer* tiles = SelectLayer::create();
    tiles->showTableView(Size(kPaletteWidth, h - 100), Point(ox, oy), "link");
    addChild(tiles);
    SelectLayer* covers = SelectLayer::create();
    covers->showTableView(Size(kPaletteWidth, h - 100), Point(ox + w - kPaletteWidth + 6, oy), "jiguan");
    addChild(covers);
    palettes_[0] = tiles;
    palettes_[1] = covers;

    // Type 1 is the fixed placement. Another value, or a level without info, counts as 2, the
    // random one.
    placement_ = info && JsonRead::intValue(info->objectForKey("type"), 0) == 1 ? 1 : 2;
    addOtherInfo();
    readData();
    // One record serves as the saved state, the current state and the base of the history, so a
    // level just opened has nothing unsaved and nothing to undo.
    saved_ = current_ = takeRecord();
    history_.reset(current_);
    updateUnsavedMarker();
    setKeypadEnabled(true);
    schedule(&ToolsLayer::watchFile, kWatchSeconds);
    schedule(&ToolsLayer::markBrushes, 0.f);
    // The layer only follows the strokes; the cells, palettes and buttons must still receive the
    // same touches, since a stroke begins with a message from the touched cell.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// The subscriptions last exactly as long as the layer is on stage: onExit() clears them, so a
// layer that has been switched away no longer answers palette picks, strokes or save messages.
void ToolsLayer::onEnter() {
    MessageCenter& mc = MessageCenter::instance();
    subs_.add(mc.subscribe(this, &ToolsLayer::waitTouchSpriteMsg, msg::TouchSprite));
    subs_.add(mc.subscribe(this, &ToolsLayer::waitSelectLayerMsg, msg::SelectLayer));
    subs_.add(mc.subscribe(this, &ToolsLayer::waitSaveDataMsg, msg::SaveData));
    Layer::onEnter();
}

void ToolsLayer::onExit() {
    subs_.clear();
    Layer::onExit();
}

void ToolsLayer::addGrid() {
    grid_ = Grid::forVisibleArea(visibleOrigin_, visibleSize_);
    for (int c = LevelData::kMinCell; c <= LevelData::kMaxCell; ++c) {
        for (int r = LevelData::kMinCell; r <= LevelData::kMaxCell; ++r) {
            TouchSprite* cell = TouchSprite::create();
            if (!cell) continue;
            const CellPos at(c, r);
            cell->setOpacity(100);
            cell->setPosition(grid_.centreOf(at));
            cell->setCell(at);
            // This tag is the link between a cell and its picture: cellAt(), paint(), emptyCell()
            // and boardCells() find one from the other through it.
            cell->setTag(at.gnp());
            cellLayer_->addChild(cell);
        }
    }
}

std::string ToolsLayer::labelText(const char* before, int value) const {
    ToolsData* store = ToolsData::instance();
    return StrExt::stringWithFormat("%s%d%s", store->getText(before).c_str(), value,
                                    store->getText("text2").c_str());
}

// Builds the fixed controls from the values init() has loaded. The labels are kept as members, so
// later changes only replace their strings.
void ToolsLayer::addOtherInfo() {
    ToolsData* store = ToolsData::instance();
    const float ox = visibleOrigin_.x, oy = visibleOrigin_.y;
    const float cx = ox + visibleSize_.width * 0.5f;
    const float top = oy + visibleSize_.height;

    SpriteHelper::add(this, "tools/dqgk.png", Point(cx, top), 0, Point(0.5f, 1.f));
    if (store->getIsNew()) {
        if (Sprite* badge =
                SpriteHelper::add(this, "tools/new.png", Point(cx + 80, top), 0, Point(0.5f, 1.f)))
            badge->setTag(kBadgeTag);
    }
    levelLabel_ = LabelAtlas::create(std::to_string(store->getLv()), "tools/font.png", 22, 24, '0');
    if (levelLabel_) {
        levelLabel_->setAnchorPoint(Point(0.5f, 0.5f));
        levelLabel_->setPosition(Point(cx, top - 40));
        addChild(levelLabel_);
    }
    SpriteHelper::add(this, "tools/zl.png", Point(ox, top - 60), 0, Point(0.f, 1.f));
    SpriteHelper::add(this, "tools/jg.png", Point(ox + visibleSize_.width, top - 60), 0, Point(1.f, 1.f));

    // A button whose image cannot be made is left out, and the rest of the screen is built without
    // it.
    auto button = [this](const char* image, int id, Point anchor, Point pos, float scale = 1.f) {
        BaseButton* b = BaseButton::create(image, false);
        if (!b) return;
        b->setID(id);
        b->setAnchorPoint(anchor);
        b->setPosition(pos);
        b->setScale(scale);
        b->setTouchEvent(this, &ToolsLayer::pressBtn);
        addChild(b);
    };
    // The held variant gets the same id as the plain button beside it, so both reach the same case
    // of pressBtn() and share one step of the history.
    auto held = [this](const char* image, int id, Point pos, float scale = 1.f) {
        LongTouchBtn* b = LongTouchBtn::create(image, false);
        if (!b) return;
        b->setID(id);
        b->setPosition(pos);
        b->setScale(scale);
        b->setTouchEvent(this, &ToolsLayer::pressBtn);
        addChild(b);
    };
    const Point middle(0.5f, 0.5f), topMiddle(0.5f, 1.f);
    button("tools/syg.png", kPrevious, topMiddle, Point(cx - 190, oy + 200));
    button("tools/xyg.png", kNext, topMiddle, Point(cx + 190, oy + 200));
    button("tools/reset.png", kReset, middle, Point(cx - 190, oy + 110));
    button("tools/save.png", kSave, middle, Point(cx, oy + 110));
    button("tools/home.png", kHome, middle, Point(cx + 190, oy + 110));

    RadioButton* radios[2] = {
        RadioButton::create("tools/guding_0.png", "tools/guding_1.png", false, kRadioGroup),
        RadioButton::create("tools/rand_0.png", "tools/rand_1.png", false, kRadioGroup)};
    const float radioX[2] = {cx - 45, cx + 45};
    for (int i = 0; i < 2; ++i) {
        if (!radios[i]) continue;
        radios[i]->setID(i == 0 ? kFixed : kRandom);
        radios[i]->setAnchorPoint(topMiddle);
        radios[i]->setPosition(Point(radioX[i], oy + 200));
        radios[i]->setTouchEvent(this, &ToolsLayer::pressBtn);
        addChild(radios[i]);
    }
    // Either pointer may be null when its images failed to load; showPlacement() checks for that.
    radios_[0] = radios[0];
    radios_[1] = radios[1];
    if (RadioButton* selected = radios[placement_ == 1 ? 0 : 1]) selected->recoverBtnDisFrame();

    button("tools/l_btn.png", kTimeDown, middle, Point(cx - 120, top - 80));
    held("tools/l_btn_0.png", kTimeDown, Point(cx - 170, top - 80));
    button("tools/r_btn.png", kTimeUp, middle, Point(cx + 120, top - 80));
    held("tools/r_btn_0.png", kTimeUp, Point(cx + 170, top - 80));
    timeLabel_ = LabelTTF::create(labelText("text1", levelTime_), "", 24);
    timeLabel_->setPosition(Point(cx, top - 80));
    addChild(timeLabel_);

    // The slide after each pair, beside the placement: its arrow previews the direction.
    button("tools/l_btn.png", kShiftDown, middle, Point(cx - 150, top - 101), 0.6f);
    button("tools/r_btn.png", kShiftUp, middle, Point(cx + 150, top - 101), 0.6f);
    shiftLabel_ = LabelTTF::create("", "", 15);
    shiftLabel_->setPosition(Point(cx, top - 101));
    addChild(shiftLabel_);
    // The slide is read only now because setShift() also writes the label, which has to exist for
    // the text to appear.
    shift_ = LevelData::readInfo(store->getDataJsonDic(), store->getLv()).shift;
    setShift(shift_);

    // Undo and redo in the top left corner, beside the level number.
    auto small = [this, store](const char* text, int id, Point pos, float scale = kSmallButtonScale) {
        BaseButton* b = BaseButton::create("tools/blank_btn.png", false);
        if (!b) return;
        b->setID(id);
        b->setPosition(pos);
        b->setScale(scale);
        // The font size makes up for the button's scale. At 0.52 it is 30; at 0.36 it is 30 * 0.52
        // / 0.36, about 43, and both appear at about 15.6.
        b->setBtnName(store->getText(text), "", 30 * kSmallButtonScale / scale);
        b->setTouchEvent(this, &ToolsLayer::pressBtn);
        addChild(b);
    };
    small("undo", kUndo, Point(ox + 42, top - 28));
    small("redo", kRedo, Point(ox + 124, top - 28));
    small("play1", kPlay, Point(ox + visibleSize_.width - 108, oy + 40));
    // The keys and gestures, in the top right corner.
    small("help0", kHelp, Point(ox + visibleSize_.width - 32, top - 28), 0.36f);

    const char* starTexts[] = {"text13", "text14", "text15"};
    const float starY[] = {oy + 65, oy + 40, oy + 15};
    for (int k = 0; k < 3; ++k) {
        starLabel_[k] = LabelTTF::create(labelText(starTexts[k], starTime_[k]), "", 14);
        starLabel_[k]->setPosition(Point(cx, starY[k]));
        addChild(starLabel_[k]);
        // Two ids per star, down then up: star 0 has kStar1Down and the id after it, star 2 has
        // kStar1Down + 4 and + 5. pressBtn() computes the star back from this layout, so the enum
        // must keep the six ids in a row.
        const int down = kStar1Down + 2 * k;
        button("tools/l_btn.png", down, middle, Point(cx - 100, starY[k]), 0.8f);
        held("tools/l_btn_0.png", down, Point(cx - 150, starY[k]), 0.8f);
        button("tools/r_btn.png", down + 1, middle, Point(cx + 100, starY[k]), 0.8f);
        held("tools/r_btn_0.png", down + 1, Point(cx + 150, starY[k]), 0.8f);
    }
}

// Builds the picture without adding it to the board; the caller does that. The tile image is child
// 1 of a base sprite, and addCover() puts a cover on as child 2, so a cover can be replaced
// without touching the tile.
Sprite* ToolsLayer::makeCellPicture(CellPos cell, const std::string& image) const {
    Sprite* picture = Sprite::create("0.png");
    // An empty sprite stands in for a missing base image, because boardCells() counts a cell only
    // when a picture with its tag exists.
    if (!picture) picture = Sprite::create();
    picture->setPosition(grid_.centreOf(cell));
    picture->setTag(cell.gnp());
    if (Sprite* face = Sprite::create(image)) {
        face->setAnchorPoint(Point(0, 0));
        face->setPosition(Point(0, 0));
        picture->addChild(face, 0, 1);
    }
    return picture;
}

void ToolsLayer::addCover(Sprite* picture, const std::string& image, int type) const {
    Sprite* cover = Sprite::create(image);
    if (!cover) return;
    cover->setAnchorPoint(Point(0, 0));
    cover->setPosition(Point(0, 0));
    // The mystery cover is drawn at 100 of 255, so the tile under it stays visible to the editor.
    if (type == kCoverMystery) cover->setOpacity(kMysteryOpacity);
    // Tag 2 is how paint() finds the old cover to remove it.
    picture->addChild(cover, 0, 2);
}

TouchSprite* ToolsLayer::cellAt(CellPos cell) const {
    return dynamic_cast<TouchSprite*>(cellLayer_->getChildByTag(cell.gnp()));
}

void ToolsLayer::readData() {
    ToolsData* store = ToolsData::instance();
    showCells(store->getDataJsonDic(), store->getLv());
}

// The board lives in three places, the pictures, the cells' two dictionaries and the fruit counts,
// and they must be emptied together. Times, stars, placement and slide keep their values.
void ToolsLayer::clearBoard() {
    pictureLayer_->removeAllChildren();
    for (Node* child : cellLayer_->getChildren()) {
        if (auto* cell = dynamic_cast<TouchSprite*>(child)) {
            cell->getLinkDic()->removeAllObjects();
            cell->getjgDic()->removeAllObjects();
        }
    }
    ToolsData::instance()->getCountDic()->removeAllObjects();
}

// Fills the cells from level `lv` of `game`. It empties the fruit counts but does not remove older
// pictures or cell contents, so the board must be bare: init() calls it on a new one, showRecord()
// after clearBoard().
void ToolsLayer::showCells(Dictionary* game, int lv) {
    ToolsData* store = ToolsData::instance();
    store->getCountDic()->removeAllObjects();
    // Cells whose key is not a position on columns and rows 1..8 are skipped with a log line.
    for (const LevelCell& c : LevelData::readCells(game, lv)) {
        TouchSprite* cell = cellAt(CellPos(c.col, c.row));
        if (!cell) continue;
        Sprite* picture = makeCellPicture(cell->getCell(), c.tile.image);
        pictureLayer_->addChild(picture);
        Dictionary* tile = cell->getLinkDic();
        tile->setObject(BoxedString::create(c.tile.image), "image");
        tile->setObject(BoxedInt::create(c.tile.id), "id");
        tile->setObject(BoxedInt::create(c.tile.type), "type");
        // Only fruit tiles are counted; emptyCell() and paint() keep the same rule, so the counts
        // match the board.
        if (c.tile.type == kTileFruit) store->setIDCount(c.tile.id, 1);
        if (c.hasCover) {
            Dictionary* jg = cell->getjgDic();
            jg->setObject(BoxedString::create(c.cover.image), "image");
            jg->setObject(BoxedInt::create(c.cover.id), "id");
            jg->setObject(BoxedInt::create(c.cover.type), "type");
            addCover(picture, c.cover.image, c.cover.type);
        }
    }
}

void ToolsLayer::showRecord(const Json::Value& record) {
    // The record as a one-level document, read the way the level file is.
    Json::Value doc;
    // Level 1 is merely the slot takeRecord() uses as well; the number of the level being edited
    // plays no part in a record.
    doc["link"]["content"]["1"] = record["content"];
    doc["link"]["info"]["1"] = record["info"];
    RefPtr<Dictionary> game(Dictionary::create());
    JsonDic::parseJsonToDic(game.get(), doc);
    clearBoard();
    showCells(game.get(), 1);
    const LevelInfo info = LevelData::readInfo(game.get(), 1);
    levelTime_ = info.time;
    starTime_[0] = info.starTime1;
    starTime_[1] = info.starTime2;
    starTime_[2] = info.starTime3;
    placement_ = info.type == 1 ? 1 : 2;
    updateTimeLabel();
    for (int k = 0; k < 3; ++k) updateStarLabel(k);
    setShift(info.shift);
    // The radio pair answers with a press of its own: not an edit.
    showingRecord_ = true;
    showPlacement();
    showingRecord_ = false;
    // edited() did nothing while showingRecord_ was set, so the current record and the marker are
    // brought up to date here. The history is left as undo() or redo() set it.
    current_ = takeRecord();
    updateUnsavedMarker();
}

bool ToolsLayer::undo() {
    if (!history_.canUndo()) return false;
    showRecord(history_.undo());
    return true;
}

bool ToolsLayer::redo() {
    if (!history_.canRedo()) return false;
    showRecord(history_.redo());
    return true;
}

// Takes a palette pick as the brush. Layer type 1 fills the tile brush and 2 the cover brush, and
// the other brush keeps its content. An entry with another type, or none, only changes the mode,
// and paint() then leaves the board alone.
void ToolsLayer::waitSelectLayerMsg(Ref* payload) {
    auto* entry = dynamic_cast<Dictionary*>(payload);
    if (!entry) return;
    brushMode_ = intOf(entry, "layerType", 0);
    if (brushMode_ == 1) copyTile(entry, tileBrush_.get());
    if (brushMode_ == 2) copyTile(entry, mechanismBrush_.get());
}

void ToolsLayer::waitTouchSpriteMsg(Ref* payload) {
    auto* cell = dynamic_cast<TouchSprite*>(payload);
    if (!cell) return;
    stroking_ = true;
    // A new number per stroke gives it its own history kind in paint(), so the cells of one drag
    // belong to one undo step and the next stroke starts another.
    ++stroke_;
    paint(cell);
}

bool ToolsLayer::onTouchBegan(Touch*) {
    // Claiming the touch is what brings the later moves and the end of it to this layer, and the
    // end is needed to seal the stroke.
    return true;
}

TouchSprite* ToolsLayer::cellUnder(Point point) const {
    // The touch is in screen coordinates, while a cell's bounding box is in those of its parent,
    // cellLayer_.
    const Point at = cellLayer_->convertToNodeSpace(point);
    for (Node* child : cellLayer_->getChildren())
        if (auto* cell = dynamic_cast<TouchSprite*>(child); cell && cell->boundingBox().containsPoint(at))
            return cell;
    return nullptr;
}

void ToolsLayer::onTouchMoved(Touch* touch) {
    // Only a stroke that was announced by a cell and that started on the board paints; a drag out
    // of a palette across the board changes nothing.
    if (!stroking_ || !cellUnder(touch->getStartLocation())) return;
    // Every cell on the way from the last position, however fast the drag.
    const Point from = touch->getPreviousLocation(), to = touch->getLocation();
    // A quarter of a cell, but at least 4, so that a straight drag does not jump over a cell. With
    // cells 60 wide the step is 15, and a move of 100 gives 1 + 6 = 7 samples about 14.3 apart.
    const float step = std::max(4.f, grid_.getCellWidth() * 0.25f);
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const int samples = 1 + static_cast<int>(length / step);
    // Starts at 1 because the start point was the end of the previous move. A move of length zero
    // still gives one sample, at the end point.
    for (int i = 1; i <= samples; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(samples);
        TouchSprite* cell = cellUnder(Point(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
        // A finger that stays within one cell does not paint it again at each move.
        if (cell && !(cell->getCell() == lastPainted_)) paint(cell);
    }
}

void ToolsLayer::onTouchEnded(Touch*) {
    // Closes the history step of this stroke, so a later edit cannot be merged into it.
    if (stroking_) history_.seal();
    stroking_ = false;
}

void ToolsLayer::onTouchCancelled(Touch* touch) {
    onTouchEnded(touch);
}

// Compares the buttons now in the palettes with the brushes at each scheduled call instead of once
// per pick, so a button that the table makes later, while scrolling, gets its mark too.
void ToolsLayer::markBrushes(float) {
    // The button whose entry is the brush wears the mark; the brush now in use wears it brighter.
    auto visit = [](auto&& self, Node* node, Dictionary* brush, bool active) -> void {
        for (Node* child : node->getChildren()) {
            auto* button = dynamic_cast<SelectButton*>(child);
            if (!button) {
                self(self, child, brush, active);
                continue;
            }
            auto* entry = dynamic_cast<Dictionary*>(button->getUserObject());
            // The count test is needed because missing keys read as 0: without it an empty brush
            // would match an entry of type 0 and id 0.
            const bool isBrush = entry && brush->count() > 0 &&
                                 intOf(entry, "type") == intOf(brush, "type") &&
                                 intOf(entry, "id") == intOf(brush, "id");
            auto* mark = dynamic_cast<LayerColor*>(button->getChildByTag(kBrushMarkTag));
            if (isBrush && !mark) {
                const Size size = button->getContentSize();
                mark = LayerColor::create(Color4B{255, 200, 40, 255}, size.width + 6, size.height + 6);
                if (!mark) continue;
                // The mark is 6 larger than the button in both directions and shifted by 3, which
                // leaves an even rim of 3 around it. It is added at depth -1, behind the button's
                // other content.
                mark->setPosition(Point(-3, -3));
                mark->setTag(kBrushMarkTag);
                button->addChild(mark, -1);
            }
            if (mark) {
                // A mark once made stays on its button and is only hidden, ready for the next time
                // the entry is picked.
                mark->setVisible(isBrush);
                mark->setOpacity(active ? 230 : 90);
            }
        }
    };
    if (palettes_[0]) visit(visit, palettes_[0], tileBrush_.get(), brushMode_ == 1);
    if (palettes_[1]) visit(visit, palettes_[1], mechanismBrush_.get(), brushMode_ == 2);
}

void ToolsLayer::emptyCell(TouchSprite* cell) {
    if (Node* old = pictureLayer_->getChildByTag(cell->getCell().gnp())) old->removeFromParent();
    Dictionary* tile = cell->getLinkDic();
    // The count has to be lowered before the dictionary is emptied, since type and id are read
    // from it.
    if (tile->objectForKey("id") && intOf(tile, "type") == kTileFruit)
        ToolsData::instance()->setIDCount(intOf(tile, "id"), -1);
    tile->removeAllObjects();
    cell->getjgDic()->removeAllObjects();
}

// Applies the current brush to one cell, keeping picture, dictionaries and fruit counts in step.
// With no brush picked the cell stays as it is.
void ToolsLayer::paint(TouchSprite* cell) {
    lastPainted_ = cell->getCell();
    ToolsData* store = ToolsData::instance();
    const CellPos at = cell->getCell();
    const int g = at.gnp(); // the tag of the cell's picture
    Dictionary* tile = cell->getLinkDic();
    Dictionary* jg = cell->getjgDic();
    if (brushMode_ == 1 && tileBrush_->count() > 0) {
        // The old tile goes first, together with its cover and its fruit count. A tile brush of
        // type 0 stops there and so works as an eraser.
        emptyCell(cell);
        const int type = intOf(tileBrush_.get(), "type");
        if (type != 0) {
            pictureLayer_->addChild(makeCellPicture(at, stringOf(tileBrush_.get(), "image")));
            copyTile(tileBrush_.get(), tile);
            if (type == kTileFruit) store->setIDCount(intOf(tileBrush_.get(), "id"), 1);
        }
    } else if (brushMode_ == 2 && mechanismBrush_->count() > 0) {
        // A cover needs a tile, and a cell without a picture has none, so it is passed over.
        if (auto* picture = dynamic_cast<Sprite*>(pictureLayer_->getChildByTag(g))) {
            // The old cover is dropped whatever the brush is. Nothing takes its place when the
            // brush has type 0 or the tile is a block, so a cover brush of type 0 removes covers.
            jg->removeAllObjects();
            if (Node* old = picture->getChildByTag(2)) old->removeFromParent();
            const int type = intOf(mechanismBrush_.get(), "type");
            if (tile->objectForKey("type") && intOf(tile, "type") != kTileBlock && type != 0) {
                addCover(picture, stringOf(mechanismBrush_.get(), "image"), type);
                copyTile(mechanismBrush_.get(), jg);
            }
        }
    }
    // The stroke number makes the kind unique, for example "paint 3" for all the cells of the
    // third stroke.
    edited("paint " + std::to_string(stroke_));
    logLine("\n========================================");
    logLine("GNP = %d", g);
    if (tile->count() > 0)
        logLine("link : image(%s),type(%d),id(%d)", stringOf(tile, "image").c_str(), intOf(tile, "type"),
                intOf(tile, "id"));
    if (jg->count() > 0)
        logLine("jg : image(%s),type(%d),id(%d)", stringOf(jg, "image").c_str(), intOf(jg, "type"),
                intOf(jg, "id"));
}

void ToolsLayer::openLevel(int level, bool isNew) {
    // The store must hold the new level before the message goes out, because a ToolsLayer reads
    // its level from the store in init().
    ToolsData::instance()->setLvAndIsNew(level, isNew);
    MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(1));
}

void ToolsLayer::updateTimeLabel() {
    timeLabel_->setString(labelText("text1", levelTime_));
}

void ToolsLayer::updateStarLabel(int k) {
    const char* texts[] = {"text13", "text14", "text15"};
    starLabel_[k]->setString(labelText(texts[k], starTime_[k]));
}

void ToolsLayer::showPlacement() {
    RadioButton* selected = radios_[placement_ == 1 ? 0 : 1];
    // Nothing to do when the right button is already selected; this also spares the group a
    // needless message.
    if (!selected || selected->getSelectedID() == selected->getID()) return;
    selected->recoverBtnDisFrame();
    MessageCenter::instance().post(kRadioGroup, selected); // the other one shows normal again
}

void ToolsLayer::setShift(int shift) {
    static const char* const kEnglish[] = {"no slide",
                                           "down \u2193",
                                           "up \u2191",
                                           "left \u2190",
                                           "right \u2192",
                                           "middle row \u2193\u2191",
                                           "middle column \u2192\u2190"};
    static const char* const kChinese[] = {"不滑动",
                                           "向下 \u2193",
                                           "向上 \u2191",
                                           "向左 \u2190",
                                           "向右 \u2192",
                                           "向中间一行 \u2193\u2191",
                                           "向中间一列 \u2192\u2190"};
    // Wraps around in both directions: one step down from 0 gives (-1 + 7) % 7 = 6, and one step
    // up from 6 gives 0. The result indexes both text tables, which must keep seven entries in the
    // same order.
    shift_ = (shift % 7 + 7) % 7;
    const char* text = (Localization::getType() == 1 ? kChinese : kEnglish)[shift_];
    if (shiftLabel_)
        shiftLabel_->setString(std::string(Localization::getType() == 1 ? "滑动：" : "Slide: ") + text);
}

// Puts the slide into the info of level `lv` in `doc`. A slide of 0 is stored by leaving the key
// out, just as takeRecord() does.
void ToolsLayer::writeShift(Json::Value& doc, int lv) const {
    const std::string key = StrExt::intToString(lv);
    Json::Value& info = JsonRead::ensureObjectPath(doc, {"link", "info", key.c_str()});
    if (shift_ == 0)
        info.removeMember("shift");
    else
        info["shift"] = shift_;
}

// Handles the buttons under their ids. Cases that change a setting only set the value and its
// label; the common end of the method then records the edit.
void ToolsLayer::pressBtn(BaseButton* button) {
    // A switch of screens removes this layer while its button is still being handled.
    RefPtr<ToolsLayer> keep(this);
    ToolsData* store = ToolsData::instance();
    const int lv = store->getLv();
    const int id = button->getID();
    switch (id) {
    case kPrevious:
        goPrevious();
        break;
    case kNext:
        goNext();
        break;
    case kHelp:
        showHelp();
        break;
    case kPlay:
        playTest();
        break;
    case kReset:
        ask(store->getText("ask4"), {store->getText("ask4a"), store->getText("ask3")}, [this](int choice) {
            // Choice 0 is the first answer given to ask(). The clearing is recorded without a
            // kind, as an undo step of its own.
            if (choice != 0) return;
            clearBoard();
            edited();
        });
        break;
    case kSave: {
        // Nothing is written to disk here: the dialog shows the settings and has the level judged,
        // and the writing is done by saveData() when the SaveData message arrives.
        const std::vector<LevelCell> cells = boardCells();
        if (!passesRules(cells)) break;
        ToolsDialog* dialog = ToolsDialog::create();
        if (!dialog) break;
        dialog->showInfo(levelTime_, placement_, LevelSave::kindCount(cells), starTime_[0], starTime_[1],
                         starTime_[2]);
        // The solver judges the board as the save would write it.
        Json::Value doc = store->getDataJsonValue();
        LevelSave::writeInto(doc, lv, store->getIsNew(), cells, placement_, levelTime_, starTime_[0],
                             starTime_[1], starTime_[2]);
        writeShift(doc, lv);
        // Suggested times are taken over like a manual change: labels first, then one edit that
        // can be undone.
        dialog->setUseSuggested([this](int time, int s1, int s2, int s3) {
            levelTime_ = time;
            starTime_[0] = s1;
            starTime_[1] = s2;
            starTime_[2] = s3;
            updateTimeLabel();
            for (int k = 0; k < 3; ++k) updateStarLabel(k);
            edited();
        });
        // The cells are captured by value, so the marks refer to the board that was judged. Only a
        // verdict other than Clearable marks ice that cannot be broken.
        dialog->setOnVerdict([this, cells](const LevelVerdict& v) {
            if (v.kind != LevelVerdict::Kind::Clearable) highlightCells(LevelSave::unbreakableIce(cells));
        });
        dialog->checkLevel(doc, lv);
        addChild(dialog, kDialogZ);
        break;
    }
    case kHome:
        leave([] { MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(0)); });
        break;
    case kFixed:
    case kRandom:
        placement_ = id == kFixed ? 1 : 2;
        break;
    case kUndo:
        undo();
        break;
    case kRedo:
        redo();
        break;
    case kShiftDown:
        setShift(shift_ - 1);
        break;
    case kShiftUp:
        setShift(shift_ + 1);
        break;
    case kTimeDown:
        levelTime_ = std::max(0, levelTime_ - 1);
        // No star may ask for more seconds left than the level has.
        for (int k = 0; k < 3; ++k) {
            // With the time going from 60 to 59, a star at 60 drops to 59 too and one at 40 stays.
            // Raising the time again does not bring the star back up.
            if (starTime_[k] <= levelTime_) continue;
            starTime_[k] = levelTime_;
            updateStarLabel(k);
        }
        updateTimeLabel();
        break;
    case kTimeUp:
        ++levelTime_;
        updateTimeLabel();
        break;
    default:
        if (id >= kStar1Down && id < kStar1Down + 6) {
            // Undoes the id layout of addOtherInfo(): kStar1Down + 3 gives star 1, and the odd
            // remainder means up. A star stays between 0 and the level time.
            const int k = (id - kStar1Down) / 2;
            if ((id - kStar1Down) % 2 == 0)
                starTime_[k] = std::max(0, starTime_[k] - 1);
            else
                starTime_[k] = std::min(starTime_[k] + 1, levelTime_);
            updateStarLabel(k);
        }
        break;
    }
    // Without a parent the layer has been replaced during the press, so there is no edit left to
    // record.
    if (!getParent()) return;
    // Held or repeated presses of one button are one step of the edit history.
    std::string kind;
    if (id == kTimeDown || id == kTimeUp) kind = "time";
    if (id == kShiftDown || id == kShiftUp) kind = "shift";
    if (id >= kStar1Down && id < kStar1Down + 6) kind = "star" + std::to_string((id - kStar1Down) / 2);
    edited(kind);
}

void ToolsLayer::goPrevious() {
    const int lv = ToolsData::instance()->getLv();
    // Level 1 has nothing before it, so the press does nothing. The number is captured before
    // leave(), which may act only after a question is answered.
    if (lv > 1) leave([this, lv] { openLevel(lv - 1, false); });
}

void ToolsLayer::goNext() {
    ToolsData* store = ToolsData::instance();
    const int n = LevelData::levelCount(store->getDataJsonDic());
    const int lv = store->getLv();
    // Past the last level comes a new one, numbered after the last: never an existing level.
    if (lv < n)
        leave([this, lv] { openLevel(lv + 1, false); });
    else if (!store->getIsNew())
        leave([this, n] { openLevel(n + 1, true); });
}

// True while a question or a save dialog lies over the board; keys and wheel are then ignored so
// that they cannot change what is underneath.
bool ToolsLayer::covered() const {
    if (getQuestion()) return true;
    for (Node* n : getChildren())
        if (dynamic_cast<ToolsDialog*>(n)) return true;
    return false;
}

void ToolsLayer::showHelp() {
    ToolsData* store = ToolsData::instance();
    // The help text uses the question box with a single answer, and its handler has nothing to do.
    ask(store->getText("help1"), {store->getText("help2")}, [](int) {});
}

void ToolsLayer::playTest() {
    ToolsData* store = ToolsData::instance();
    const std::vector<LevelCell> cells = boardCells();
    const LevelSave::Problem problem =
        LevelSave::validate(cells, levelTime_, starTime_[0], starTime_[1], starTime_[2]);
    // Star times may still be rough while trying a board; a board that cannot be played may not.
    if (problem.check == LevelSave::Check::NoTiles || problem.check == LevelSave::Check::OddCount ||
        problem.check == LevelSave::Check::NoTime) {
        showAlert(alertText(problem), problem.cells);
        highlightCells(problem.cells);
        return;
    }
    const int lv = store->getLv();
    // The trial is played from a copy of the document with the board written into it. Neither the
    // store nor the file changes, and the edits stay unsaved.
    Json::Value doc = store->getDataJsonValue();
    LevelSave::writeInto(doc, lv, store->getIsNew(), cells, placement_, levelTime_, starTime_[0],
                         starTime_[1], starTime_[2]);
    writeShift(doc, lv);
    // The scene is searched for among the ancestors, so the test does not depend on how deep the
    // layer sits in it.
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* scene = dynamic_cast<ToolsScene*>(n)) {
            scene->playTest(doc, lv);
            return;
        }
}

void ToolsLayer::keyPressed(const KeyPress& key) {
    if (covered()) return;
    RefPtr<ToolsLayer> keep(this); // a level switch removes this layer
    const int c = key.code;
    if (key.ctrl()) {
        if (c == 'z' && !key.shift()) undo();
        if ((c == 'z' && key.shift()) || c == 'y') redo();
        // Saves straight away, without the save dialog, though the rules are still checked.
        if (c == 's') saveNow();
        // A key pressed with Ctrl ends here, so Ctrl with a digit does not also pick a brush.
        return;
    }
    if (c == KeyPress::kDelete || c == KeyPress::kBackspace) {
        // Deletes at the pointer's position and needs no brush. Tile and cover go together, and an
        // empty cell makes no edit.
        if (TouchSprite* cell = cellUnder(key.at); cell && cell->getLinkDic()->count() > 0) {
            emptyCell(cell);
            edited();
        }
    } else if (c == KeyPress::kPageUp) {
        goPrevious();
    } else if (c == KeyPress::kPageDown) {
        goNext();
    } else if (c >= '1' && c <= '9') {
        // Digits pick from the tile palette, or from the cover palette with Shift: key 3 takes
        // entry index 2. The pick is posted as the same message waitSelectLayerMsg() listens to,
        // so it sets the brush in the one usual way.
        SelectLayer* palette = palettes_[key.shift() ? 1 : 0];
        const std::size_t e = static_cast<std::size_t>(c - '1');
        if (palette && e < palette->getEntries()->count())
            MessageCenter::instance().post(msg::SelectLayer, palette->getEntries()->objectAtIndex(e));
    }
}

void ToolsLayer::wheelScrolled(Point at, int steps) {
    if (covered()) return;
    for (SelectLayer* palette : palettes_) {
        TableView* table = palette ? palette->getTableView() : nullptr;
        if (!table) continue;
        const Rect view(table->getPosition().x, table->getPosition().y, table->getViewSize().width,
                        table->getViewSize().height);
        if (!view.containsPoint(at)) continue;
        // A notch down brings the later entries up, as a drag upward does.
        Point offset = table->getContentOffset();
        // The two limits are sorted before clamping, because std::clamp needs the lower one first
        // and a list shorter than its view may have them the other way round. One step moves the
        // list by half a cell height.
        const float lo = table->minContainerOffset().y, hi = table->maxContainerOffset().y;
        offset.y = std::clamp(offset.y - static_cast<float>(steps) * SelectLayer::kCellHeight * 0.5f,
                              std::min(lo, hi), std::max(lo, hi));
        table->setContentOffset(offset);
    }
}

std::string ToolsLayer::alertText(const LevelSave::Problem& problem) const {
    ToolsData* store = ToolsData::instance();
    std::string text = store->getText(LevelSave::alertKey(problem.check));
    if (problem.check != LevelSave::Check::OddCount) return text;
    // Only an odd count gets details: the fruit's id and image and the positions of its cells, so
    // that the tile without a partner can be found.
    text += StrExt::stringWithFormat("%s%d (%s):", store->getText("text16").c_str(), problem.fruitId,
                                     problem.image.c_str());
    for (CellPos c : problem.cells) text += " " + c.toString();
    return text;
}

void ToolsLayer::ask(const std::string& question, const std::vector<std::string>& answers,
                     std::function<void(int)> answer) {
    // A question asked while another is open is dropped, and its `answer` is not called.
    if (getQuestion()) return; // one question at a time
    if (EditorAsk* box = EditorAsk::create(question, answers, std::move(answer)))
        addChild(box, EditorAsk::kZOrder);
}

EditorAsk* ToolsLayer::getQuestion() const {
    for (Node* n : getChildren())
        if (auto* a = dynamic_cast<EditorAsk*>(n)) return a;
    return nullptr;
}

// Runs `go` when the screen may be left: at once without unsaved edits, otherwise after the
// question. Saving first must succeed; if it fails, the layer stays and `cancelled` runs, as it
// does for the last answer.
void ToolsLayer::leave(std::function<void()> go, std::function<void()> cancelled) {
    if (!isUnsaved()) {
        go();
        return;
    }
    ToolsData* store = ToolsData::instance();
    ask(store->getText("ask1"), {store->getText("ask1a"), store->getText("ask2"), store->getText("ask3")},
        [this, go = std::move(go), cancelled = std::move(cancelled)](int choice) {
            // `go` may switch the screen and so remove this layer while its own handler is still
            // running.
            RefPtr<ToolsLayer> keep(this);
            if (choice == 0 && saveNow())
                go();
            else if (choice == 1)
                go();
            else if (cancelled)
                cancelled();
        });
}

// Returns true only when nothing is unsaved. Otherwise it refuses for now, and the answer to the
// question ends the program through Director.
bool ToolsLayer::mayClose() {
    if (!isUnsaved()) return true;
    if (closing_) return false;
    closing_ = true;
    leave([] { Director::instance()->end(); }, [this] { closing_ = false; });
    return false;
}

// Closes the topmost thing first: an open question, then the save dialog, and only then the screen
// itself.
void ToolsLayer::keyBackClicked() {
    if (EditorAsk* question = getQuestion()) {
        question->cancel();
        return;
    }
    for (Node* n : getChildren())
        if (auto* d = dynamic_cast<ToolsDialog*>(n)) {
            // Returning at once also matters for the loop, since the list of children has just
            // changed under it.
            d->removeFromParent();
            return;
        }
    leave([] { MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(0)); });
}

bool ToolsLayer::passesRules(const std::vector<LevelCell>& cells) {
    const LevelSave::Problem problem =
        LevelSave::validate(cells, levelTime_, starTime_[0], starTime_[1], starTime_[2]);
    if (problem.check == LevelSave::Check::Ok) return true;
    showAlert(alertText(problem), problem.cells);
    highlightCells(problem.cells);
    return false;
}

bool ToolsLayer::saveNow() {
    // The order keeps a board that breaks a rule off the disk: saveData() does not check the rules
    // itself.
    return passesRules(boardCells()) && saveData();
}

// Makes the record that is compared, kept in the history and shown again. It is written under
// level 1 whatever the real number is, so moving the level to another number does not make it look
// edited.
Json::Value ToolsLayer::takeRecord() const {
    Json::Value doc;
    LevelSave::writeInto(doc, 1, false, boardCells(), placement_, levelTime_, starTime_[0], starTime_[1],
                         starTime_[2]);
    Json::Value record(Json::objectValue);
    record["content"] = doc["link"]["content"]["1"];
    record["info"] = doc["link"]["info"]["1"];
    if (shift_ != 0) record["info"]["shift"] = shift_;
    return record;
}

void ToolsLayer::edited(const std::string& kind) {
    // Showing a record presses a radio button, which leads back here; recording that would add a
    // step in the middle of an undo.
    if (showingRecord_) return;
    current_ = takeRecord();
    history_.edited(current_, kind);
    updateUnsavedMarker();
}

// Makes the marker at the first call and afterwards only shows or hides it, finding it by its tag.
void ToolsLayer::updateUnsavedMarker() {
    auto* marker = dynamic_cast<LabelTTF*>(getChildByTag(kUnsavedTag));
    if (!marker) {
        marker = LabelTTF::create(ToolsData::instance()->getText("edit1"), "", 16);
        marker->setColor(Color3B{200, 30, 30});
        marker->setAnchorPoint(Point(0.f, 0.5f));
        marker->setPosition(Point(visibleOrigin_.x + visibleSize_.width * 0.5f + 155,
                                  visibleOrigin_.y + visibleSize_.height - 32));
        marker->setTag(kUnsavedTag);
        addChild(marker);
    }
    marker->setVisible(isUnsaved());
}

void ToolsLayer::watchFile(float) {
    // An open question holds the check back, so the notice does not compete with it; the next
    // check after the answer sees the change.
    if (getQuestion() || !ToolsData::instance()->changedOnDisk()) return;
    askFileChanged();
}

void ToolsLayer::askFileChanged() {
    ToolsData* store = ToolsData::instance();
    // The last answer is the one the back key gives: reloading drops nobody's edit.
    ask(store->getText("ask5") + store->levelFilePath(), {store->getText("ask5a"), store->getText("ask5b")},
        [this, store](int choice) {
            if (choice == 0) {
                store->keepMine();
                return;
            }
            // A reload that fails is treated like the first answer, so the data already in memory
            // stays in use.
            if (!store->reload()) {
                store->keepMine();
                return;
            }
            // The board's edit stays; it is now an edit of the level as the file holds it.
            const int n = LevelData::levelCount(store->getDataJsonDic());
            // After the reload the number must fit the file. If level 12 was open and the file now
            // has 9, the board becomes a new level 10; a new level likewise moves to just behind
            // the last one.
            if (store->getIsNew() || store->getLv() > n) store->setLvAndIsNew(n + 1, true);
            showLevelNumber();
            // takeRecord() gives an object, which a null value cannot equal, so the board counts
            // as unsaved against the reloaded file.
            saved_ = Json::Value();
            updateUnsavedMarker();
        });
}

// Brings the number and the "new" badge in line with the store, which a save or a reload may have
// changed. The badge goes where addOtherInfo() puts it.
void ToolsLayer::showLevelNumber() {
    ToolsData* store = ToolsData::instance();
    if (levelLabel_) levelLabel_->setString(std::to_string(store->getLv()));
    Node* badge = getChildByTag(kBadgeTag);
    if (badge && !store->getIsNew()) badge->removeFromParent();
    if (!badge && store->getIsNew()) {
        const Point top(visibleOrigin_.x + visibleSize_.width * 0.5f + 80,
                        visibleOrigin_.y + visibleSize_.height);
        if (Sprite* fresh = SpriteHelper::add(this, "tools/new.png", top, 0, Point(0.5f, 1.f)))
            fresh->setTag(kBadgeTag);
    }
}

void ToolsLayer::showAlert(const std::string& text, const std::vector<CellPos>& marked) {
    // One alert at a time, wrapped inside the screen on a dark band that keeps it readable.
    for (Node* n : std::vector<Node*>(getChildren().begin(), getChildren().end()))
        if (n->getZOrder() == kAlertZ && dynamic_cast<LabelTTF*>(n)) n->removeFromParent();
    const float w = visibleSize_.width;
    LabelTTF* alert = LabelTTF::create(text, "", 22, Size(w - 80, 0), TextHAlign::Center);
    alert->setColor(Color3B{255, 236, 120});
    // Over the lower rows of the board, so that the top rows, where the marks usually are, and
    // the buttons stay visible; over the upper rows when a marked cell lies below.
    bool lowMark = false;
    // Row 1 is at the top. With 8 rows, a mark in row 5 or below moves the alert up, while marks
    // in rows 1 to 4 leave it at the bottom.
    for (CellPos c : marked) lowMark = lowMark || c.y > LevelData::kMaxCell / 2;
    alert->setAnchorPoint(Point(0.5f, lowMark ? 1.f : 0.f));
    const Point top = grid_.centreOf(CellPos(1, 1)), bottom = grid_.centreOf(CellPos(1, LevelData::kMaxCell));
    // At the top the text hangs down from the middle of the first row; at the bottom it grows
    // upward from the lower edge of the last row, so its length always runs into the board.
    alert->setPosition(
        Point(visibleOrigin_.x + w * 0.5f, lowMark ? top.y : bottom.y - grid_.getCellHeight() * 0.5f));
    const Size size = alert->getContentSize();
    if (LayerColor* band = LayerColor::create(Color4B{20, 20, 30, 200}, size.width + 24, size.height + 16)) {
        // The band is 24 wider and 16 higher than the text, and this offset splits that into
        // margins of 12 and 8. As a child of the label it is removed together with it.
        band->setPosition(Point(-12, -8));
        alert->addChild(band, -1);
    }
    addChild(alert, kAlertZ);
    logLine("---*** editor alert: %s ***---", text.c_str());
    alert->runAction(Sequence::create(
        {DelayTime::create(4.f), FadeOut::create(0.5f), CallFuncN::create(this, &ToolsLayer::releaseNode)}));
}

void ToolsLayer::highlightCells(const std::vector<CellPos>& cells) {
    // Leaves a gap of 3 on each side, so neighbouring marks stay apart: a cell 60 wide gets a mark
    // 54 wide.
    const float cw = grid_.getCellWidth() - 6, ch = grid_.getCellHeight() - 6;
    for (CellPos c : cells) {
        LayerColor* mark = LayerColor::create(Color4B{255, 40, 40, 130}, cw, ch);
        if (!mark) continue;
        const Point at = grid_.centreOf(c);
        // A mark is placed by its lower left corner, hence half its size is taken off the cell's
        // centre.
        mark->setPosition(Point(at.x - cw * 0.5f, at.y - ch * 0.5f));
        mark->setTag(kHighlightTag);
        addChild(mark, kHighlightZ);
        mark->runAction(Sequence::create({DelayTime::create(4.f), FadeOut::create(0.5f),
                                          CallFuncN::create(this, &ToolsLayer::releaseNode)}));
    }
}

// Last step of the alert and highlight sequences: the node takes itself off the screen after its
// fade.
void ToolsLayer::releaseNode(Node* node) {
    if (node) node->removeFromParent();
}

std::vector<LevelCell> ToolsLayer::boardCells() const {
    std::vector<LevelCell> cells;
    // Goes through the pictures rather than the cells, so empty cells do not appear in the result.
    // This relies on each tile having a picture with its cell's tag.
    for (Node* picture : pictureLayer_->getChildren()) {
        auto* cell = dynamic_cast<TouchSprite*>(cellLayer_->getChildByTag(picture->getTag()));
        if (!cell) continue;
        cells.push_back(LevelSave::cellFromDics(cell->getCell(), cell->getLinkDic(), cell->getjgDic()));
    }
    return cells;
}

void ToolsLayer::waitSaveDataMsg(Ref*) {
    saveData();
}

// Writes the level and makes the present board the saved state. When someone else has changed the
// file it writes nothing, asks what to do and returns false, so leave() does not go on.
bool ToolsLayer::saveData() {
    ToolsData* store = ToolsData::instance();
    if (store->changedOnDisk()) {
        askFileChanged();
        return false;
    }
    // The slide goes into the level text first, so the save writes it with the rest of the level.
    if (LevelData::readInfo(store->getDataJsonDic(), store->getLv()).shift != shift_) {
        Json::Value doc = store->getDataJsonValue();
        writeShift(doc, store->getLv());
        store->saveDataToDisk(Data::styledText(doc));
    }
    const bool ok = LevelSave::saveLevel(store, boardCells(), placement_, levelTime_, starTime_[0],
                                         starTime_[1], starTime_[2]);
    // Saving can turn a new level into an existing one, and then the badge has to go.
    showLevelNumber();
    saved_ = current_ = takeRecord();
    updateUnsavedMarker();
    return ok;
}

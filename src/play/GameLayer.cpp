#include "play/GameLayer.h"

#include "board/FairDeal.h"
#include "board/FrameNames.h"
#include "board/LinkPath.h"
#include "board/LinkRule.h"
#include "board/LinkSprite.h"
#include "board/RandomDeal.h"
#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/Localization.h"
#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Animation.h"
#include "engine/scene/TextureCache.h"
#include "play/GameEffectsLayer.h"
#include "play/GameOverLayer.h"
#include "play/GameUILayer.h"
#include "play/LightingLayer.h"
#include "play/ReadyGoLayer.h"
#include "play/UnpairableNotice.h"

#include <algorithm>

namespace {
constexpr int kPropsBomb = 1;
constexpr int kPropsFind = 2;
constexpr int kPropsRefresh = 3;
constexpr int kStatusCleared = 3;

// A cell or cover dictionary carries a non-empty "image" text and int "id" and "type".
bool usableTileDic(tw::Dictionary* d) {
    if (!d) return false;
    auto* image = dynamic_cast<tw::BoxedString*>(d->objectForKey("image"));
    return image && !image->getValue().empty() && dynamic_cast<tw::BoxedInt*>(d->objectForKey("id")) &&
           dynamic_cast<tw::BoxedInt*>(d->objectForKey("type"));
}

// A child sprite of `file` at the centre of `tile`; an empty sprite (logged) when the picture is missing.
void addCentred(tw::Node* tile, const std::string& file, int tag) {
    tw::Sprite* s = tw::Sprite::create(file);
    if (!s) {
        tw::logLine("---*** tile picture %s missing ***---", file.c_str());
        s = tw::Sprite::create();
    }
    s->setPosition(tile->getContentSize().width * 0.5f, tile->getContentSize().height * 0.5f);
    tile->addChild(s, 0, tag);
}

// The solver's view of a cell of the level (faces and pictures play no part in it).
BoardTile boardTileOf(CellPos at, tw::Dictionary* cell, tw::Dictionary* cover) {
    BoardTile t;
    t.cell = at;
    t.type = JsonRead::intOf(cell, "type");
    t.id = JsonRead::intOf(cell, "id");
    if (cover) {
        t.hasCover = true;
        t.coverType = JsonRead::intOf(cover, "type");
        t.coverId = JsonRead::intOf(cover, "id");
    }
    return t;
}

// A blink of 3 flashes per second, forever.
tw::Action* blinkForever() {
    return tw::RepeatForever::create(tw::Blink::create(1.f, 3));
}
} // namespace

GameLayer::GameLayer() = default;

GameLayer* GameLayer::create(Progress progress) {
    return tw::createWith<GameLayer>([&](GameLayer* board) {
        board->progress_ = progress;
        return board->init();
    });
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    tw::Director* director = tw::Director::instance();
    visibleSize_ = director->getVisibleSize();
    visibleOrigin_ = director->getVisibleOrigin();
    gameOver_ = false;
    stars_ = -1;

    if (tw::Sprite* bg = addFullScreen(this, "bg.jpg", true)) {
        // The background stands on the bottom edge; the overlays are centred.
        bg->setAnchorPoint(tw::Point(0.5f, 0.f));
        bg->setPosition(visibleOrigin_.x + visibleSize_.width * 0.5f, visibleOrigin_.y);
    }
    // The freeze and time-up pictures take a screen's worth of memory each and most levels never
    // show them: they decode on first use, in this holder that keeps their place under the board.
    overlays_ = tw::Node::create();
    addChild(overlays_);

    addMonster();

    // The board keeps its place in the 640 x 960 design area, which a tall screen centres, while
    // the HUD's bars go to the screen's edges.
    const tw::Rect area = director->getDesignArea();
    grid_ = Grid::forVisibleArea(area.origin, area.size);
    level_ = Level(grid_.getXMaxGp(), grid_.getYMaxGp());

    backdrop_ = tw::Node::create();
    addChild(backdrop_);
    container_ = tw::Node::create();
    addChild(container_);
    readData();
    addBackdrop();

    // The lightning draws over the HUD too: a path round the outside of the board runs under the
    // top bar and the item row, and the player must see it.
    if (LightingLayer* lighting = LightingLayer::create()) {
        lighting->initGrid(grid_);
        addChild(lighting, kLightingZ);
    }
    if (GameEffectsLayer* effects = GameEffectsLayer::create()) {
        effects->initGridData(grid_);
        addChild(effects);
    }
    if (GameUILayer* hud = GameUILayer::create(&level_.clock())) {
        hud->initGrid(grid_);
        addChild(hud);
        hud_ = hud;
    }
    // A shifting level's first play says where the tiles go before the countdown.
    GlobalData* data = GlobalData::instance();
    const std::string lvKey = std::to_string(data->getLv());
    ReadyGoLayer* readyGo =
        shift_ != BoardShift::kNone &&
                JsonRead::intAt(data->dataValue(), {"level", lvKey.c_str(), "star"}) == 0
            ? ReadyGoLayer::createWithHint(ReadyGoLayer::shiftHint(shift_, Localization::getType() == 1))
            : ReadyGoLayer::create();
    if (readyGo) addChild(readyGo);
    return true;
}

tw::Sprite* GameLayer::addFullScreen(tw::Node* parent, const char* file, bool visible) {
    tw::Sprite* s = tw::Sprite::create(file);
    if (!s) {
        tw::logLine("---*** board picture %s missing ***---", file);
        return nullptr;
    }
    s->setPosition(visibleOrigin_.x + visibleSize_.width * 0.5f,
                   visibleOrigin_.y + visibleSize_.height * 0.5f);
    s->setVisible(visible);
    parent->addChild(s);
    const tw::Size size = s->getContentSize();
    if (size.width > 0.f) s->setScaleX(visibleSize_.width / size.width);
    if (size.height > 0.f) s->setScaleY(visibleSize_.height / size.height);
    return s;
}

void GameLayer::onEnter() {
    auto& mc = tw::MessageCenter::instance();
    subs_.add(mc.subscribe(this, &GameLayer::waitPropsMsg, msg::Props));
    subs_.add(mc.subscribe(this, &GameLayer::waitCheckIsLinkMsg, msg::CheckIsLink));
    subs_.add(mc.subscribe(this, &GameLayer::waitGameOverMsg, msg::GameOver));
    subs_.add(mc.subscribe(this, &GameLayer::waitUseTimeItemsMsg, msg::UseTimeItems));
    subs_.add(mc.subscribe(this, &GameLayer::waitLastThreeSecMsg, msg::LastThreeSec));
    Layer::onEnter();
}

void GameLayer::onExit() {
    subs_.clear();
    Layer::onExit();
}

// ---- set-up ----

void GameLayer::readData() {
    GlobalData* data = GlobalData::instance();
    const int lv = data->getLv();
    tw::Dictionary* game = data->getGameJsonDic();
    shift_ = LevelData::readInfo(game, lv).shift;
    level_.setShift(shift_);

    struct Deal {
        CellPos at;
        tw::Dictionary* cell;
        tw::Dictionary* cover; // null without a usable cover
    };
    std::vector<Deal> fixed, movable;
    if (game && game->objectForKey("link")) {
        for (const LevelCell& c : LevelData::readCells(game, lv)) {
            if (c.key != CellPos(c.col, c.row).toString()) {
                tw::logLine("---*** level %d: cell key %s is not a cell text, skipped ***---", lv,
                            c.key.c_str());
                continue;
            }
            if (!usableTileDic(c.dic)) {
                tw::logLine("---*** level %d: cell %s lacks a text \"image\" or an int \"id\" or \"type\", "
                            "skipped ***---",
                            lv, c.key.c_str());
                continue;
            }
            tw::Dictionary* cover = nullptr;
            if (tw::Ref* jg = c.dic->objectForKey("jg")) {
                cover = dynamic_cast<tw::Dictionary*>(jg);
                if (!usableTileDic(cover)) {
                    tw::logLine("---*** level %d: cover of cell %s is not usable, dropped ***---", lv,
                                c.key.c_str());
                    cover = nullptr;
                }
            }
            const bool isFixed = JsonRead::intOf(c.dic, "type") == TileInfo::kFixed ||
                                 (cover && JsonRead::intOf(cover, "type") == TileInfo::kIce);
            (isFixed ? fixed : movable).push_back({CellPos(c.col, c.row), c.dic, cover});
        }
        if (LevelData::readInfo(game, lv).type == 2) {
            // Deal the movable contents over the movable cells (only the cells move), again and again
            // until the solver proves the board clearable, within the fair deal's bound.
            std::vector<BoardTile> movableTiles, fixedTiles;
            for (const Deal& d : movable) movableTiles.push_back(boardTileOf(d.at, d.cell, d.cover));
            for (const Deal& d : fixed) fixedTiles.push_back(boardTileOf(d.at, d.cell, d.cover));
            const FairDeal::LevelDeal deal =
                FairDeal::dealLevel(movableTiles, fixedTiles, FairDeal::kLevelStart, shift_);
            std::vector<CellPos> cells;
            for (const Deal& d : movable) cells.push_back(d.at);
            for (std::size_t k = 0; k < movable.size(); ++k)
                movable[k].at = cells[static_cast<std::size_t>(deal.order[k])];
            if (deal.proven)
                tw::logLine("---*** level %d: deal %d proven clearable (%ld solver states) ***---", lv,
                            deal.tries, deal.nodes);
            else
                tw::logLine("---*** level %d: no deal proven clearable in %d tries (%ld solver states), the "
                            "last one is played ***---",
                            lv, deal.tries, deal.nodes);
        }
    }

    std::vector<Deal> deals = movable;
    deals.insert(deals.end(), fixed.begin(), fixed.end());
    for (const Deal& d : deals) {
        const BoardTile t = boardTileOf(d.at, d.cell, d.cover);
        const TileInfo info{t.type, t.id, TileInfo::kInPlay, t.hasCover ? t.coverType : TileInfo::kNoCover};
        LinkSprite* tile = LinkSprite::create();
        if (!tile) continue;
        if (!level_.addTile(d.at, info)) {
            tw::logLine("---*** level %d: cell %s already holds a tile, skipped ***---", lv,
                        d.at.toString().c_str());
            continue;
        }
        const int gnp = d.at.gnp();
        tile->setTag(gnp);
        tile->setGnp(gnp);
        tile->setKind(info.type, info.id, info.coverType);
        tile->setOnSelect([this](LinkSprite* selected) { tileSelected(selected); });
        tile->setPosition(grid_.centreOf(d.at));
        container_->addChild(tile);
        addCentred(tile, JsonRead::stringOf(d.cell, "image"), LinkSprite::kFaceTag);
        if (d.cover) addCentred(tile, JsonRead::stringOf(d.cover, "image"), LinkSprite::kCoverTag);
    }

    slideTiles(level_.settle(), nullptr); // a shifting board starts settled
    unschedule(&GameLayer::scheduleCheckIsLink);
    schedule(&GameLayer::scheduleCheckIsLink);
}

void GameLayer::addBackdrop() {
    // A tray under every cell the level starts with, its rim first: a small board keeps its shape on
    // a tall screen, and cleared cells still show where the board was.
    for (const char* piece : {"board_rim.png", "board_cell.png"})
        for (tw::Node* child : container_->getChildren()) {
            tw::Sprite* cell = tw::Sprite::create(piece);
            if (!cell) return; // logged by the loader
            cell->setPosition(child->getPosition());
            backdrop_->addChild(cell);
        }
}

void GameLayer::addMonster() {
    if (GlobalData::instance()->getLv() == 1) return;
    tw::Sprite* monster = tw::Sprite::createWithSpriteFrameName("monster_0.png");
    if (!monster) {
        tw::logLine("---*** frame monster_0.png missing, no walking creature ***---");
        return;
    }
    // Small, in the strip between the item row and the board, so it never walks over the HUD's level
    // badge or behind its item buttons.
    monster->setScale(kMonsterScale);
    const float w = monster->getContentSize().width * kMonsterScale;
    const float ground = visibleOrigin_.y + kMonsterGround;
    const tw::Point start(visibleOrigin_.x - w, ground);
    monster->setAnchorPoint(tw::Point(0.5f, 0.f));
    monster->setPosition(start);
    addChild(monster);
    monster->runAction(
        tw::RepeatForever::create(tw::Animate::create(FrameNames::animation("monster_%d.png", 19, 0.08f))));
    tw::BezierConfig arc;
    arc.endPosition = tw::Point(visibleOrigin_.x + visibleSize_.width + w, ground);
    arc.controlPoint1 = tw::Point(visibleOrigin_.x + 0.35f * visibleSize_.width, ground + kMonsterHop);
    arc.controlPoint2 = tw::Point(visibleOrigin_.x + 0.65f * visibleSize_.width, ground + kMonsterHop);
    monster->runAction(tw::RepeatForever::create(tw::Sequence::create(
        {tw::BezierTo::create(6.f, arc), tw::MoveTo::create(0.f, start), tw::DelayTime::create(7.f)})));
}

void GameLayer::randomArray(tw::ObjectArray* list) {
    if (!list || list->empty()) return;
    const std::vector<int> order = RandomDeal::randomOrder(static_cast<int>(list->count()));
    std::vector<tw::RefPtr<tw::Ref>> shuffled;
    shuffled.reserve(order.size());
    for (int i : order) shuffled.emplace_back(list->objectAtIndex(static_cast<std::size_t>(i)));
    list->removeAllObjects();
    for (const auto& obj : shuffled) list->addObject(obj.get());
}

// ---- link rule ----

bool GameLayer::isLink(CellPos cell) const {
    return LinkRule(level_.board()).isLink(cell);
}

bool GameLayer::isLink(CellPos a, CellPos b, LinkPath* path) const {
    LinkPath unused;
    return level_.isLink(a, b, path ? *path : unused);
}

LinkSprite* GameLayer::tileAt(int gnp) const {
    if (!container_ || gnp == tw::Node::kInvalidTag) return nullptr;
    return dynamic_cast<LinkSprite*>(container_->getChildByTag(gnp));
}

LinkSprite* GameLayer::tileAt(CellPos cell) const {
    return cell.onGrid() ? tileAt(cell.gnp()) : nullptr;
}

// ---- play ----

void GameLayer::tileSelected(LinkSprite* tile) {
    if (!tile || tile->getParent() != container_ || !isRunning()) return;
    const CellPos b = CellPos::fromGnp(tile->getGnp());
    auto& mc = tw::MessageCenter::instance();
    if (LevelData::hasGuide(GlobalData::instance()->getGameJsonDic(), GlobalData::instance()->getLv()))
        mc.post(msg::TouchPosition, tw::Boxed<CellPos>::create(b));
    const std::optional<CellPos> before = level_.selection();
    const Level::Answer answer = level_.select(b);
    if (answer.kind == Level::Answer::Kind::Missed) {
        GameSound::playEffect("sound/miss1.mp3");
        // Both tiles of the wrong pair give a short shake.
        if (LinkSprite* first = before ? tileAt(*before) : nullptr) first->shake();
        if (before != b) tile->shake();
    }
    if (answer.kind != Level::Answer::Kind::Paired) return;
    showChanges(answer);
    if (answer.cleared) recordWin();

    tw::ObjectArray* keyPoints = tw::ObjectArray::create();
    for (const CellPos& c : answer.keyPoints) keyPoints->addObject(tw::Boxed<CellPos>::create(c));
    mc.post(msg::KeyPoint, keyPoints);
    GameSound::playEffect("sound/xiaochu1.mp3");
}

void GameLayer::showChanges(const Level::Answer& answer) {
    // The tiles of a pair stay alive while the first of them starts its removal.
    std::vector<tw::RefPtr<LinkSprite>> tiles;
    for (const Level::Change& c : answer.changes) tiles.emplace_back(tileAt(c.cell));
    for (std::size_t k = 0; k < tiles.size(); ++k)
        if (tiles[k]) tiles[k]->show(answer.changes[k].effect);
    slideTiles(answer.slides, &answer);
}

void GameLayer::recordWin() {
    if (won_ || gameOver_ || !hud_) return;
    // The clock as the HUD will stop it: the same remaining time its "GameOverMsg" carries.
    const LevelClock& clock = level_.clock();
    LevelInfo info;
    info.starTime1 = clock.starTime(1);
    info.starTime2 = clock.starTime(2);
    info.starTime3 = clock.starTime(3);
    const int used = clock.usedSeconds();
    recordWin(used, LevelData::starsForRemaining(info, clock.levelTime() - used));
}

void GameLayer::recordWin(int usedSeconds, int stars) {
    Win w;
    w.usedSeconds = usedSeconds;
    w.stars = stars;
    if (stars > 0 && progress_)
        w.outcome = progress_->recordWin(GlobalData::instance()->getLv(), usedSeconds, stars,
                                         [] { return tw::random::next31(); });
    won_ = w;
}

void GameLayer::checkIsLink() {
    const DeadBoardResult result = level_.check();
    switch (result.outcome) {
    case DeadBoardResult::Outcome::Cleared:
        recordWin();
        if (!gameOver_) {
            gameOver_ = true;
            tw::MessageCenter::instance().post(msg::GameStatus, tw::BoxedInt::create(kStatusCleared));
        }
        unschedule(&GameLayer::scheduleReflesh);
        unschedule(&GameLayer::scheduleCheckIsLink);
        break;
    case DeadBoardResult::Outcome::PairFound:
        unschedule(&GameLayer::scheduleCheckIsLink);
        break;
    case DeadBoardResult::Outcome::Dead:
        if (result.hopeless) {
            endUnpairable();
            break;
        }
        // The frame's check and a tile's delayed check may both find the board dead: one reshuffle.
        if (const uint64_t frame = tw::Director::instance()->getTotalFrames(); frame != reshuffleFrame_) {
            reshuffleFrame_ = frame;
            fairReshuffle("dead board");
        }
        if (!isScheduled(&GameLayer::scheduleCheckIsLink)) schedule(&GameLayer::scheduleCheckIsLink);
        break;
    }
}

void GameLayer::endUnpairable() {
    if (gameOver_) return;
    gameOver_ = true;
    unschedule(&GameLayer::scheduleCheckIsLink);
    unschedule(&GameLayer::delayCheckIsLink);
    unschedule(&GameLayer::scheduleReflesh);
    tw::logLine("---*** level %d: no pair can ever form ***---", GlobalData::instance()->getLv());
    if (UnpairableNotice* notice = UnpairableNotice::create()) addChild(notice, kResultsZ);
}

void GameLayer::scheduleCheckIsLink(float) {
    checkIsLink();
}

void GameLayer::delayCheckIsLink(float) {
    checkIsLink();
}

void GameLayer::waitCheckIsLinkMsg(tw::Ref*) {
    unschedule(&GameLayer::delayCheckIsLink);
    scheduleOnce(&GameLayer::delayCheckIsLink, 0.5f);
}

void GameLayer::waitGameOverMsg(tw::Ref* payload) {
    gameOver_ = true;
    unschedule(&GameLayer::scheduleReflesh);
    unschedule(&GameLayer::scheduleCheckIsLink);

    auto* record = dynamic_cast<tw::Dictionary*>(payload);
    if (!record) tw::logLine("---*** GameOverMsg without its record: the level counts as lost ***---");
    const int remain = JsonRead::intOf(record, "remainTime", -1);
    const int time = JsonRead::intOf(record, "time");
    LevelInfo info;
    info.starTime1 = JsonRead::intOf(record, "starTime1");
    info.starTime2 = JsonRead::intOf(record, "starTime2");
    info.starTime3 = JsonRead::intOf(record, "starTime3");
    // A board cleared earlier in this level keeps the win it recorded then, also when the clock ran
    // out while the last tiles vanished; a win told only by the record is recorded now.
    if (!won_) {
        const int stars = LevelData::starsForRemaining(info, remain);
        if (stars > 0) recordWin(time - remain, stars);
    }
    const int used = won_ ? won_->usedSeconds : time - remain;
    stars_ = won_ ? won_->stars : 0;

    removeChildByTag(kResultsTag);
    if (GameOverLayer* results = GameOverLayer::create()) {
        results->setTag(kResultsTag);
        results->showInfo(GlobalData::instance()->getLv(), used, stars_,
                          won_ ? won_->outcome : LevelRecords::Outcome{});
        addChild(results, kResultsZ);
    }
    setOverlay(timeUp_, OverlayLook::kNone);
}

void GameLayer::setOverlay(Overlay& o, OverlayLook look) {
    o.look = look;
    if (look == OverlayLook::kNone) {
        if (!o.sprite) return;
        o.sprite->removeFromParent();
        o.sprite = nullptr;
        tw::TextureCache::instance().removeUnusedTexture(o.file);
        return;
    }
    if (!o.sprite) {
        // Decoded on the worker: the overlay comes the next frame instead of this frame stalling.
        if (!tw::TextureCache::instance().textureForKey(o.file)) {
            tw::TextureCache::instance().preload({o.file});
            if (!isScheduled(&GameLayer::scheduleOverlays)) schedule(&GameLayer::scheduleOverlays);
            return;
        }
        o.sprite = addFullScreen(overlays_, o.file, true);
        if (!o.sprite) return;
    }
    o.sprite->stopAllActions();
    o.sprite->setVisible(true);
    if (look == OverlayLook::kBlinking) o.sprite->runAction(blinkForever());
}

void GameLayer::scheduleOverlays(float) {
    // The frame after the ask: the picture is taken from its preload (waiting for the rest of its
    // decode if the worker has not finished), so the overlay always shows one frame later, however
    // fast the worker is, and runs and replays draw the same frames.
    unschedule(&GameLayer::scheduleOverlays);
    for (Overlay* o : {&freeze_, &timeUp_}) {
        if (o->look == OverlayLook::kNone || o->sprite) continue;
        o->sprite = addFullScreen(overlays_, o->file, true);
        if (!o->sprite) {
            o->look = OverlayLook::kNone; // the picture is missing: said once, by its decoder
            continue;
        }
        setOverlay(*o, o->look);
    }
}

void GameLayer::waitLastThreeSecMsg(tw::Ref*) {
    setOverlay(timeUp_, OverlayLook::kBlinking);
    GameSound::playEffect("sound/waring.mp3");
}

void GameLayer::waitUseTimeItemsMsg(tw::Ref* payload) {
    const int value = JsonRead::intValue(payload, -1);
    if (value == 0) setOverlay(freeze_, OverlayLook::kNone); // the freeze is over
    if (value == 1) setOverlay(freeze_, OverlayLook::kShown);
    if (value == 2) setOverlay(freeze_, OverlayLook::kBlinking);
}

// ---- items ----

void GameLayer::waitPropsMsg(tw::Ref* payload) {
    if (gameOver_) return; // an item used as the level ends changes nothing
    switch (JsonRead::intValue(payload, -1)) {
    case kPropsBomb:
        runBombAction();
        break;
    case kPropsFind:
        runFindAction();
        break;
    case kPropsRefresh:
        unschedule(&GameLayer::scheduleReflesh);
        schedule(&GameLayer::scheduleReflesh);
        break;
    default:
        break;
    }
}

bool GameLayer::firstLinkablePair(CellPos& a, CellPos& b) const {
    const auto pair = level_.firstPair();
    if (!pair) return false;
    a = pair->first;
    b = pair->second;
    return true;
}

void GameLayer::runBombAction() {
    const Level::Answer answer = level_.bomb();
    showChanges(answer);
    if (answer.cleared) recordWin();
}

void GameLayer::runFindAction() {
    CellPos a, b;
    if (!firstLinkablePair(a, b)) return;
    if (LinkSprite* tile = tileAt(a.gnp())) tile->runLinkAction(LinkSprite::kHint);
    if (LinkSprite* tile = tileAt(b.gnp())) tile->runLinkAction(LinkSprite::kHint);
}

void GameLayer::scheduleReflesh(float) {
    reflesh();
}

void GameLayer::reflesh() {
    tw::MessageCenter::instance().post(msg::Reflesh);
    unschedule(&GameLayer::scheduleCheckIsLink);
    if (fairReshuffle("refresh")) unschedule(&GameLayer::scheduleReflesh);
}

bool GameLayer::fairReshuffle(const char* why) {
    std::vector<LinkSprite*> tiles;
    const FairDeal::Reshuffle r = level_.reshuffle();
    for (int gnp : r.candidates) tiles.push_back(tileAt(gnp));
    dealTiles(tiles, r.targets);
    tw::logLine("---*** reshuffle (%s): %d tries, %s (%ld solver states) ***---", why, r.tries,
                r.proven    ? "proven clearable"
                : r.hasPair ? "a pair but not proven clearable"
                            : "no pair",
                r.nodes);
    return r.hasPair;
}

void GameLayer::dealTiles(const std::vector<LinkSprite*>& tiles, const std::vector<int>& targets) {
    const std::size_t count = std::min(tiles.size(), targets.size());
    for (std::size_t k = 0; k < count; ++k) {
        LinkSprite* tile = tiles[k];
        if (!tile) continue;
        tile->setGnp(targets[k]);
        tile->setTag(targets[k]);
        tile->glideTo(grid_.centreOf(CellPos::fromGnp(targets[k])));
    }
}

void GameLayer::slideTiles(const std::vector<BoardShift::Move>& moves, const Level::Answer* answer) {
    if (moves.empty() || !container_) return;
    // The tiles being removed give up their cells first: a sliding tile may come to rest on one.
    if (answer)
        for (const Level::Change& c : answer->changes) {
            const bool removed = c.effect != Level::Effect::CrackShell && c.effect != Level::Effect::BreakIce;
            if (LinkSprite* tile = removed ? tileAt(c.cell) : nullptr) tile->setTag(tw::Node::kInvalidTag);
        }
    std::vector<LinkSprite*> tiles;
    for (const BoardShift::Move& m : moves) tiles.push_back(tileAt(m.from));
    for (std::size_t k = 0; k < moves.size(); ++k) {
        if (!tiles[k]) continue;
        tiles[k]->setGnp(moves[k].to);
        tiles[k]->setTag(moves[k].to);
        tiles[k]->glideTo(grid_.centreOf(CellPos::fromGnp(moves[k].to)), kSlideSeconds);
    }
}

/*
 * Answers questions about a running level by joining two sources: the Level model for tile kinds
 * and states, and the GameLayer's nodes for where tiles are drawn. Nothing is cached, so each call
 * reflects the board at that moment.
 */
#include "play/BoardView.h"

#include "board/LinkPath.h"
#include "board/LinkSprite.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"

#include <algorithm>

namespace {

// Ice is the one cover that blocks pairing here; a fruit under another cover still counts.
bool pairable(const TileInfo* t) {
    return t && t->status == TileInfo::kInPlay && t->type == TileInfo::kFruit &&
           t->coverType != TileInfo::kIce;
}

} // namespace

const Level& BoardView::level() const {
    return board_->getLevel();
}

std::optional<tw::Point> BoardView::tileAt(CellPos cell) const {
    const LinkSprite* tile = board_->tileAt(cell);
    if (!tile) return std::nullopt;
    // The tile's own anchor point in world space, so a gliding tile reports where it is now, not
    // its target cell.
    return tile->convertToWorldSpaceAR(tw::Point());
}

std::vector<CellPos> BoardView::playable() const {
    std::vector<CellPos> cells;
    const Level& lv = level();
    for (int gnp : lv.order())
        if (pairable(lv.board().tileAt(gnp)) && board_->tileAt(gnp)) cells.push_back(CellPos::fromGnp(gnp));
    return cells;
}

int BoardView::fruitsInPlay() const {
    const Level& lv = level();
    // Unlike playable(), this counts fruit under ice too.
    return static_cast<int>(std::count_if(lv.order().begin(), lv.order().end(), [&](int gnp) {
        const TileInfo* t = lv.board().tileAt(gnp);
        return t && t->status == TileInfo::kInPlay && t->type == TileInfo::kFruit;
    }));
}

bool BoardView::links(CellPos a, CellPos b) const {
    const TileInfo* ta = level().tileAt(a);
    const TileInfo* tb = level().tileAt(b);
    LinkPath path;
    // Same fruit is tested first; the path isLink fills in is dropped.
    return ta && tb && ta->id == tb->id && level().isLink(a, b, path);
}

bool BoardView::settling() const {
    // Only pairable tiles are looked at, so a glide of any other tile does not count.
    for (CellPos c : playable())
        if (const LinkSprite* tile = board_->tileAt(c); tile && tile->getActionByTag(LinkSprite::kGlideTag))
            return true;
    return false;
}

bool BoardView::over() const {
    return board_->isGameOver();
}

int BoardView::stars() const {
    return board_->getStars();
}

GameOverLayer* BoardView::results() const {
    // Null both when no child has the tag and when that child is of another type.
    return dynamic_cast<GameOverLayer*>(board_->getChildByTag(GameLayer::kResultsTag));
}

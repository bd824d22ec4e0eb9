/*
 * Applies the rules of play to the board and records each effect in an Answer. A pairing or bomb
 * first marks its tiles as removing, then breaks ice around them, then follows bonus covers, and
 * finish takes the marked tiles off and lets the rest slide. The board and the deal order must
 * name the same cells at all times, since several loops look up an order entry without a null
 * check.
 */
#include "board/Level.h"

#include "board/BonusPair.h"
#include "board/LinkPath.h"
#include "board/LinkRule.h"

#include <algorithm>

bool Level::addTile(CellPos cell, TileInfo tile) {
    // The grid test comes first, so the lookup only sees cells on the grid; a refused tile leaves
    // both board and order untouched.
    if (!cell.onGrid() || board_.hasTile(cell.gnp())) return false;
    tile.status = TileInfo::kInPlay;
    board_.setTile(cell.gnp(), tile);
    order_.push_back(cell.gnp());
    return true;
}

const TileInfo* Level::tileAt(CellPos cell) const {
    return cell.onGrid() ? board_.tileAt(cell.gnp()) : nullptr;
}

bool Level::isLink(CellPos a, CellPos b, LinkPath& path) const {
    return LinkRule(board_).isLink(a, b, path);
}

Level::Answer Level::select(CellPos b) {
    Answer out;
    const TileInfo* tile = tileAt(b);
    // An ignored tap returns before the selection is touched, so a tile selected earlier stays
    // selected.
    if (!tile || tile->status != TileInfo::kInPlay || tile->type == TileInfo::kFixed ||
        tile->coverType == TileInfo::kIce)
        return out;
    if (!selection_) {
        selection_ = b;
        out.kind = Answer::Kind::Selected;
        return out;
    }
    const CellPos a = *selection_;
    // Cleared before the link test: a pairing ends with no selection, while a miss sets it to the
    // tile just tapped.
    selection_.reset();
    LinkPath path;
    if (!isLink(a, b, path)) {
        selection_ = b;
        out.kind = Answer::Kind::Missed;
        return out;
    }
    out.kind = Answer::Kind::Paired;
    out.keyPoints = path.keyPoints();
    // Both tiles are handled before any ice or bonus, so the changes list the pair first.
    link(a, out);
    link(b, out);
    breakIceAround(a, b, out);
    bonus(a, out);
    bonus(b, out);
    finish(out);
    return out;
}

Level::Answer Level::bomb() {
    Answer out;
    const auto pair = firstPair();
    if (!pair) return out;
    const auto [a, b] = *pair;
    out.kind = Answer::Kind::Paired;
    // The bomb bypasses link, so a shell does not save its tile here. The cover stays on the
    // record, and a bonus cover still pays out below.
    removeAs(a, Effect::BombRemove, out);
    removeAs(b, Effect::BombRemove, out);
    breakIceAround(a, b, out);
    bonus(a, out);
    bonus(b, out);
    finish(out);
    return out;
}

std::optional<std::pair<CellPos, CellPos>> Level::firstPair() const {
    const DeadBoardResult result = check();
    if (result.outcome != DeadBoardResult::Outcome::PairFound) return std::nullopt;
    return std::make_pair(result.first, result.second);
}

DeadBoardResult Level::check() const {
    return DeadBoardCheck::checkIsLink(board_, order_);
}

bool Level::cleared() const {
    return std::none_of(order_.begin(), order_.end(), [this](int gnp) {
        const TileInfo* t = board_.tileAt(gnp);
        return t->type == TileInfo::kFruit && t->status == TileInfo::kInPlay;
    });
}

FairDeal::Reshuffle Level::reshuffle() {
    FairDeal::Reshuffle r = FairDeal::reshuffle(board_, order_, FairDeal::kReshuffle, shift_);
    board_.moveTiles(r.candidates, r.targets);
    const std::size_t n = std::min(r.candidates.size(), r.targets.size());
    for (int& gnp : order_) {
        // The search covers the old cells only, and each entry is rewritten once. With candidates
        // {12, 35} and targets {35, 12}, the entries 12 and 35 swap, and each tile keeps its place
        // in the deal order.
        const auto at = std::find(r.candidates.begin(), r.candidates.begin() + static_cast<long>(n), gnp);
        if (at != r.candidates.begin() + static_cast<long>(n))
            gnp = r.targets[static_cast<std::size_t>(at - r.candidates.begin())];
    }
    return r;
}

void Level::link(CellPos cell, Answer& out) {
    const TileInfo* tile = tileAt(cell);
    if (!tile) return;
    switch (tile->coverType) {
    case TileInfo::kNoCover:
        removeAs(cell, Effect::Remove, out);
        break;
    case TileInfo::kShell:
        // The first pairing only cracks the shell; the tile stays in play.
        board_.setCoverType(cell.gnp(), TileInfo::kNoCover);
        out.changes.push_back({cell, Effect::CrackShell});
        break;
    case TileInfo::kBonus:
    case TileInfo::kMystery:
        // The cover stays on the record: a bonus cover still gives its pair below.
        removeAs(cell, Effect::UncoverRemove, out);
        break;
    default:
        break;
    }
}

void Level::breakIceAround(CellPos a, CellPos b, Answer& out) {
    std::vector<CellPos> cells;
    for (CellPos c : {a, b}) {
        if (c.x < 0 || c.y < 0) continue;
        // Neighbours beyond the level's edges are left out. One shared by both tiles, such as (4,
        // 4) between (3, 4) and (5, 4), is listed twice, but its ice is gone at the second visit,
        // so it gives one change.
        if (c.x > 0) cells.emplace_back(c.x - 1, c.y);
        if (c.x < maxX_) cells.emplace_back(c.x + 1, c.y);
        if (c.y > 0) cells.emplace_back(c.x, c.y - 1);
        if (c.y < maxY_) cells.emplace_back(c.x, c.y + 1);
    }
    for (CellPos c : cells) {
        const TileInfo* tile = tileAt(c);
        if (!tile || tile->coverType != TileInfo::kIce) continue;
        board_.setCoverType(c.gnp(), TileInfo::kNoCover);
        out.changes.push_back({c, Effect::BreakIce});
    }
}

void Level::bonus(CellPos cell, Answer& out) {
    const TileInfo* tile = tileAt(cell);
    if (!tile || tile->coverType != TileInfo::kBonus) return;
    // Picked after the ice around the previous pair has broken, so the choice is made on the board
    // as it now stands.
    const auto pair = BonusPair::pick(board_, order_);
    if (!pair) return;
    const CellPos p = CellPos::fromGnp(pair->first);
    const CellPos q = CellPos::fromGnp(pair->second);
    removeAs(p, Effect::BonusRemove, out);
    removeAs(q, Effect::BonusRemove, out);
    breakIceAround(p, q, out);
    // The given tiles may wear bonus covers themselves; the chain from p is followed to its end
    // before q's begins.
    bonus(p, out);
    bonus(q, out);
}

void Level::removeAs(CellPos cell, Effect effect, Answer& out) {
    // Only a mark: the record stays on the board until finish, so bonus can still read the cover
    // of a tile already being removed.
    board_.setLinkStatus(cell.gnp(), TileInfo::kRemoving);
    out.changes.push_back({cell, effect});
}

void Level::finish(Answer& out) {
    // Each marked tile leaves order and board in the same pass, which keeps the two in step.
    std::erase_if(order_, [this](int gnp) {
        if (board_.tileAt(gnp)->status != TileInfo::kRemoving) return false;
        board_.removeTile(gnp);
        return true;
    });
    // Sliding has to follow the removal, since the emptied cells are what the tiles slide into.
    out.slides = settle();
    out.cleared = cleared();
}

std::vector<BoardShift::Move> Level::settle() {
    if (shift_ == BoardShift::kNone) return {};
    const std::vector<BoardShift::Move> moves = BoardShift::slide(board_, shift_);
    // The deal order and the selection follow their tiles.
    for (int& gnp : order_)
        for (const BoardShift::Move& m : moves)
            if (m.from == gnp) {
                // An entry follows one move at most. Without the break, an entry moved from 14 to
                // 13 would also match a later move starting at 13 and end up naming another tile's
                // cell.
                gnp = m.to;
                break;
            }
    if (selection_)
        for (const BoardShift::Move& m : moves)
            if (m.from == selection_->gnp()) {
                selection_ = CellPos::fromGnp(m.to);
                break;
            }
    return moves;
}

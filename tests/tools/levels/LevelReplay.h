#pragma once
// A level being played, modelled apart from the solver on the game's own pure board pieces (LinkBoard,
// LinkRule, DeadBoardCheck, BonusPair): a pairing runs the link rule, takes shells off, removes tiles,
// breaks ice next to both cells and lets bonus covers take their random extra pair, chained, as the
// board layer does. Removed tiles stay on the board with the status of a removal in progress (free for
// paths, out of play), as they do while their animation runs. On a shifting level the tiles slide once a
// pairing's removals are done, the removed ones giving up their cells. Tests replay solver lines on it.

#include "tools/levels/LevelFile.h"

#include "board/BoardShift.h"
#include "board/BonusPair.h"
#include "board/DeadBoardCheck.h"
#include "board/LinkRule.h"

#include <map>
#include <string>
#include <vector>

class LevelReplay {
public:
    /// The board of `tiles` as a level of placement 1 builds it (movable tiles, then fixed ones).
    explicit LevelReplay(const std::vector<leveltools::BoardTile>& tiles, int shift = 0) : shift_(shift) {
        for (int pass = 0; pass < 2; ++pass) {
            for (const leveltools::BoardTile& t : tiles) {
                if (t.fixedInDeal() != (pass == 1)) continue;
                const int gnp = t.cell.gnp();
                tiles_[gnp] = t;
                board_.setTile(gnp, TileInfo{t.type, t.id, TileInfo::kInPlay, t.hasCover ? t.coverType : 0});
                order_.push_back(gnp);
            }
        }
        slide(); // a shifting board starts settled
    }

    /// Taps a then b. False (nothing changes) when the link rule refuses the pair.
    bool pair(CellPos a, CellPos b) {
        if (!LinkRule(board_).isLink(a, b)) return false;
        pairTile(a.gnp());
        pairTile(b.gnp());
        breakIceAround(a.gnp());
        breakIceAround(b.gnp());
        bonus(a.gnp());
        bonus(b.gnp());
        slide();
        return true;
    }

    /// What the board's periodic check finds now: cleared, a pair, or dead (a reshuffle).
    DeadBoardResult::Outcome check() const { return DeadBoardCheck::checkIsLink(board_, order_).outcome; }

    /// The tiles in play with the covers they wear now, to solve the rest of the level from here.
    std::vector<leveltools::BoardTile> tilesInPlay() const {
        std::vector<leveltools::BoardTile> out;
        for (int gnp : order_) {
            const TileInfo* t = board_.tileAt(gnp);
            if (!t || t->status != TileInfo::kInPlay) continue;
            leveltools::BoardTile tile = tiles_.at(gnp);
            tile.hasCover = t->coverType != TileInfo::kNoCover;
            tile.coverType = t->coverType;
            out.push_back(tile);
        }
        return out;
    }

    /// Extra pairs the bonus covers have taken so far.
    int bonusPicks() const { return bonusPicks_; }

private:
    void slide() {
        if (shift_ == 0) return;
        std::vector<int> kept;
        for (int gnp : order_) {
            const TileInfo* t = board_.tileAt(gnp);
            if (t && t->status == TileInfo::kInPlay) {
                kept.push_back(gnp);
                continue;
            }
            board_.removeTile(gnp);
            tiles_.erase(gnp);
        }
        order_ = kept;
        const std::vector<BoardShift::Move> moves = BoardShift::slide(board_, shift_);
        std::map<int, leveltools::BoardTile> moved = tiles_;
        for (const BoardShift::Move& m : moves) moved.erase(m.from);
        for (const BoardShift::Move& m : moves) {
            leveltools::BoardTile t = tiles_.at(m.from);
            t.cell = CellPos::fromGnp(m.to);
            moved[m.to] = t;
        }
        tiles_ = moved;
        for (int& gnp : order_)
            for (const BoardShift::Move& m : moves)
                if (m.from == gnp) {
                    gnp = m.to;
                    break;
                }
    }
    void pairTile(int gnp) {
        const TileInfo* t = board_.tileAt(gnp);
        if (!t) return;
        switch (t->coverType) {
        case TileInfo::kShell:
            board_.setCoverType(gnp, TileInfo::kNoCover); // the shell goes, the tile stays
            break;
        case TileInfo::kNoCover:
        case TileInfo::kBonus:
        case TileInfo::kMystery:
            board_.setLinkStatus(gnp, TileInfo::kRemoving);
            break;
        default:
            break; // any other cover: the pairing leaves the tile as it is
        }
    }
    void breakIceAround(int gnp) {
        const CellPos c = CellPos::fromGnp(gnp);
        for (CellPos n :
             {CellPos(c.x - 1, c.y), CellPos(c.x + 1, c.y), CellPos(c.x, c.y - 1), CellPos(c.x, c.y + 1)}) {
            const TileInfo* t = n.onGrid() ? board_.tileAt(n.gnp()) : nullptr;
            if (t && t->coverType == TileInfo::kIce) board_.setCoverType(n.gnp(), TileInfo::kNoCover);
        }
    }
    // A removed tile keeps its bonus cover: its pick runs, and the picked tiles' own bonuses chain.
    void bonus(int gnp) {
        const TileInfo* t = board_.tileAt(gnp);
        if (!t || t->coverType != TileInfo::kBonus) return;
        const auto picked = BonusPair::pick(board_, order_);
        if (!picked) return;
        ++bonusPicks_;
        board_.setLinkStatus(picked->first, TileInfo::kRemoving);
        board_.setLinkStatus(picked->second, TileInfo::kRemoving);
        breakIceAround(picked->first);
        breakIceAround(picked->second);
        bonus(picked->first);
        bonus(picked->second);
    }

    LinkBoard board_;
    std::vector<int> order_;
    std::map<int, leveltools::BoardTile> tiles_;
    int bonusPicks_ = 0;
    int shift_ = 0;
};

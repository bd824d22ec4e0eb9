#pragma once
// One tile of the board: the tile background as its own picture, the face (tag 1), an optional
// cover (tag 2) and the hint ring (tag 3) as children. It takes touches itself, announces a
// selection with "LinkSpriteMsg", keeps the selected look and the mystery cover in step with the
// other tiles through messages, and plays its own removal and cover animations. The board's Level
// holds the rules' state; the tile keeps only what it shows (its kind and cover as drawn).
//
// Lifetime: owned by the board's tile container; a removal animation ends by taking the tile out
// of the container (then it is released).

#include "board/Level.h"
#include "engine/base/Ref.h"
#include "engine/platform/Subscriptions.h"
#include "engine/platform/Touch.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <utility>

class LinkSprite : public tw::Sprite, public tw::TouchDelegate {
public:
    static constexpr int kFaceTag = 1;   ///< child tag of the face
    static constexpr int kCoverTag = 2;  ///< child tag of the cover
    static constexpr int kHintTag = 3;   ///< child tag of the hint ring
    static constexpr int kPopTag = 81;   ///< tag of the pop a tile gives when its shell bursts
    static constexpr int kGlideTag = 82; ///< tag of the slide to a new cell after a re-deal
    static constexpr int kShakeTag = 83; ///< tag of the shake a wrong pair gives
    static constexpr float kGlideSeconds = 0.35f;

    /// Animation kinds of runLinkAction(kind).
    static constexpr int kRemove = 0;     ///< removal by a pairing ("lk" frames)
    static constexpr int kBonus = 1;      ///< removal as a bonus pair (0.2 s)
    static constexpr int kBomb = 2;       ///< removal by the bomb (0.3 s)
    static constexpr int kHint = 3;       ///< the hint ring of the find item
    static constexpr int kIceBreak = 101; ///< breaking an ice cover

    /// Picture of the normal and of the selected look.
    static constexpr const char* kNormalImage = "0.png";
    static constexpr const char* kSelectedImage = "0_1.png";

    LinkSprite();
    /// An autoreleased tile, or nullptr when init fails.
    static LinkSprite* create();
    /// Tile picture "0.png" (an empty 64 x 81 sprite, logged, when it cannot be loaded); gnp -1,
    /// status 0, not revealed, a fruit of id 0 without a cover.
    bool init() override;
    ~LinkSprite() override;

    /// The tile's cell number (-1 until set). The board keeps the node tag equal to it.
    void setGnp(int gnp) { gnp_ = gnp; }
    int getGnp() const { return gnp_; }
    /// 0 in play, 1 being removed (from then on the cell counts as free for paths).
    void setLinkStatus(int status) { linkStatus_ = status; }
    int getLinkStatus() const { return linkStatus_; }
    /// What the tile shows: its link "type" and "id", and its cover "type" (0 for none).
    void setKind(int linkType, int linkId, int coverType) {
        linkType_ = linkType;
        linkId_ = linkId;
        coverType_ = coverType;
    }
    /// True while this tile's selection keeps its mystery cover faded out.
    bool isRevealed() const { return revealed_; }

    /// Link "type" (10, a fruit, until set).
    int linkType() const { return linkType_; }
    /// Link "id" (0 until set).
    int linkId() const { return linkId_; }
    /// Cover "type" as shown, 0 when the tile has no cover (any more).
    int coverType() const { return coverType_; }

    /// Subscribes to "LinkSpriteMsg", "TouchMsg", "RefleshMsg"; registers for touches (priority 0,
    /// not swallowing).
    void onEnter() override;
    /// Removes the three subscriptions and the touch registration.
    void onExit() override;

    /// What hears a selection first: the board's level, by a direct call.
    using SelectHandler = std::function<void(LinkSprite*)>;
    void setOnSelect(SelectHandler handler) { onSelect_ = std::move(handler); }

    /// Claims every touch; a touch on this tile in play posts "TouchMsg" and, unless the tile is
    /// fixed or iced, hands the tile to its select handler, posts "LinkSpriteMsg" (the other tiles)
    /// and shows the selected look.
    bool onTouchBegan(tw::Touch* touch) override;
    /// Shows a mystery cover again unless this tile was the last one selected.
    void onTouchEnded(tw::Touch* touch) override;
    tw::Ref* touchOwner() override { return this; }

    /// Another tile selected: back to the normal look; posts "RefleshMsg" in every case.
    void waitLinkSpriteMsg(tw::Ref* payload);
    /// Value 0: clears the revealed flag.
    void waitTouchMsg(tw::Ref* payload);
    /// Removes the hint ring, if any.
    void waitRefleshMsg(tw::Ref* payload);

    /// Shows what a rule of the level did to this tile.
    void show(Level::Effect effect);
    /// The removal and effect animations (kinds above); always ends by posting "CheckIsLinkMsg".
    void runLinkAction(int kind);
    /// Removes `node` from its parent; nothing for no node. End callback of the removals.
    /// A short, soft shake (0.2 s, a few degrees either way): the tile was half of a wrong pair.
    void shake();
    /// Moves the tile to `to`: a short slide (eased, `seconds` long) while on the stage, at once otherwise.
    void glideTo(const tw::Point& to, float seconds = kGlideSeconds);
    /// Where the tile stands once a slide in progress has ended (its position otherwise).
    tw::Point getRestPosition() const;
    void removeSelf(tw::Node* node);

    /// Switches between the normal and the selected picture.
    void showSelectedLook(bool selected);
    /// True while the selected picture is shown.
    bool isSelectedLook() const { return selectedLook_; }

private:
    void postEffect(int type);

    SelectHandler onSelect_;

    int linkType_ = TileInfo::kFruit;
    int linkId_ = 0;
    int coverType_ = TileInfo::kNoCover;
    int gnp_ = -1;
    int linkStatus_ = 0;
    bool revealed_ = false;
    bool selectedLook_ = false;
    tw::Point restPosition_;
    tw::Subscriptions subs_; // held while on the stage
};

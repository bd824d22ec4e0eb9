#pragma once
// The bar across the top of the screen with the player's coins and the number of each item owned
// (refresh, bomb, time, find), read from the save data's "items". Other screens never touch it:
// they show or hide it ("ShowItemsLayerMsg"), make it reload its numbers ("RefleshItemsMsg") or
// ask it to count a reward up with a short pulse ("RefleshItemsPlusMsg"), all by messages.
//
// Lifetime: created once by the top-level scene when the title screen is left and added to the
// scene above the content holder; it stays for the rest of the run. Its labels are its children.

#include "engine/base/Geometry.h"
#include "engine/platform/Subscriptions.h"
#include "engine/scene/Layer.h"

namespace tw {
class Dictionary;
class LabelBMFont;
class Ref;
} // namespace tw

class GameItemsLayer : public tw::Layer {
public:
    /// Reward types of "RefleshItemsPlusMsg".
    enum RewardType { kBomb = 1, kFind = 2, kRefresh = 3, kTime = 4, kCoin = 5 };
    /// Seconds between a "RefleshItemsPlusMsg" and its count-up.
    static constexpr float kPlusDelay = 1.5f;

    /// Two-phase construction; nullptr if init fails.
    static GameItemsLayer* create();
    /// The bar picture and five labels showing the totals of the save data; false only if the base
    /// layer fails.
    bool init() override;
    /// Subscribes to "ShowItemsLayerMsg", "RefleshItemsMsg" and "RefleshItemsPlusMsg".
    void onEnter() override;
    /// Unsubscribes from all three.
    void onExit() override;

    /// BoxedBool payload: the layer's visibility becomes its value (another payload is ignored).
    void waitShowItemsLayerMsg(tw::Ref* payload);
    /// Reloads the five totals from the save data and shows them.
    void waitRefleshItemsMsg(tw::Ref* payload);
    /// Dictionary payload {"type", "count"}: runGetAction with it after kPlusDelay seconds.
    void waitRefleshItemsPlusMsg(tw::Ref* payload);
    /// Adds "count" to the total of "type" (1..5; others change nothing), shows it, pulses the label.
    void runGetAction(tw::Dictionary* reward);

    /// The number shown for a reward type (1..5), or 0 for another type.
    int getTotal(int type) const;
    /// The label of a reward type (1..5), or nullptr.
    tw::LabelBMFont* getLabel(int type) const;

private:
    // Shrinks the label of `type` to its slot's width when its number is longer; the scale.
    float fitLabel(int type);
    /// Reads the five totals from the save dictionary.
    void readTotals();
    /// Writes every total on its label.
    void showTotals();
    /// The total and label slots of a reward type, or nullptr for another type.
    int* totalOf(int type);
    tw::LabelBMFont** labelOf(int type);

    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    tw::LabelBMFont* coinLabel_ = nullptr;
    tw::LabelBMFont* refreshLabel_ = nullptr;
    tw::LabelBMFont* bombLabel_ = nullptr;
    tw::LabelBMFont* timeLabel_ = nullptr;
    tw::LabelBMFont* findLabel_ = nullptr;
    int coinTotal_ = 0;
    int refreshTotal_ = 0;
    int bombTotal_ = 0;
    int timeTotal_ = 0;
    int findTotal_ = 0;
    tw::Subscriptions subs_; // held while on the stage
};

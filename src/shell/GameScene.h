#pragma once
// The one top-level scene for the life of the process: the logo, the title screen, then a
// content holder whose single child is swapped between level map and board on "ChangeLayerMsg".

#include "menus/ServiceAddresses.h"

#include "engine/platform/Subscriptions.h"
#include "engine/scene/Scene.h"

#include <cstddef>

class GameScene : public tw::Scene {
public:
    /// Allocates, runs init and hands back an autoreleased scene whose maps offer `services`, or
    /// nothing.
    static GameScene* create(const ServiceAddresses& services = {});
    /// Seeds the random generator with the time, adds the back-key layer, the holder and the logo.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    /// Shows the logo whole at its own aspect on a backdrop over the visible area: scale in 0.5 s,
    /// wait 3.0 s, enterGame.
    void showLogo();
    /// Removes the logo (its backdrop with it), loads the three sheets and the global data, shows the title
    /// screen.
    void enterGame(tw::Node* logo);

    void waitChangeLayerMsg(tw::Ref* payload);
    void waitBASE_BUTTON_SOUND_EFFECTMsg(tw::Ref* payload);
    void waitFirstLayerMsg(tw::Ref* payload);
    void waitStartDialogShownMsg(tw::Ref* payload);

    /// Lays the running screens out again for the window's new shape: the logo, the title, the
    /// level map (keeping its page and an open start dialog) and the item counters are made anew
    /// from their state. A board keeps the layout it started with (its state lives in its nodes).
    void relayout();

    tw::Node* getContentHolder() const { return holder_; }
    tw::Size getVisibleSize() const { return visibleSize_; }
    tw::Point getVisibleOrigin() const { return visibleOrigin_; }

private:
    static constexpr std::size_t kSheetCount = 3;
    /// During the logo: loads one sheet whose picture is ready, or at last the global data.
    void loadDuringLogo(float dt);
    /// Loads what is still missing (the sheets, the global data) and queues the map's pages, once.
    void finishLoading();
    /// Loads sheet i (action1..3.plist) into the sprite-frame cache.
    void loadSheet(std::size_t i);
    /// Drops the title's pictures once the title has left the scene.
    void dropTitlePictures(float dt);
    /// A new level map, or the nearest screen that exists.
    tw::Node* createMapOrNearest();
    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    ServiceAddresses services_;
    /// The logo's place and size: the whole picture at its own aspect, centred.
    void fitLogo();
    tw::Node* holder_ = nullptr;      // a child of the scene
    tw::Node* logo_ = nullptr;        // the logo's backdrop, a child while the logo shows
    tw::Node* logoPicture_ = nullptr; // the picture on it
    int layoutListener_ = 0;          // while on the stage
    bool sheetLoaded_[kSheetCount] = {false, false, false};
    bool loaded_ = false;    // finishLoading ran
    tw::Subscriptions subs_; // held while on the stage
};

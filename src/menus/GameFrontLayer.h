#pragma once
// The level map: a vertical column of map pages (first page at the bottom, one closing page on
// top) that the player scrolls with a finger. It opens with the page of the frontier level at the
// bottom of the screen. While it exists the background music "sound/back8.mp3" plays and the
// host's banner advertisement is removed.
//
// Lifetime: created by the top-level scene for its content holder and destroyed when the board is
// shown; its destructor stops all sound and asks the host to show the banner again. The level start
// dialog opened from a page is a child of the map and goes with it. instance() names the
// living map (the first one made while none lives).
//
// With a time service set, a small button on the right edge opens the daily bonus, and the
// first map of a run opens it by itself unless today's reward is already collected. With a
// development server set, the online data fetch button sits in the lower right corner.

#include "engine/base/Geometry.h"
#include "engine/base/ObjectArray.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "menus/ServiceAddresses.h"

#include <string>
#include <vector>

class BaseButton;
class GetOnlineDataLayer;

class GameFrontLayer : public tw::Layer, public tw::TableViewDataSource, public tw::TableViewDelegate {
public:
    /// How far a fling may carry the column on after the finger leaves, in pages.
    static constexpr float kMaxFlingPages = 0.6f;
    /// Levels on the first page and on every further page.
    static constexpr unsigned kFirstPageLevels = 6;
    static constexpr unsigned kPageLevels = 10;
    /// Height of one page at scale 1.
    static constexpr float kPageHeight = 500.f;
    /// The largest scale of a page on a screen wider than the design width.
    static constexpr float kMaxPageScale = 1.15f;
    /// The map's music.
    static constexpr const char* kMusic = "sound/back8.mp3";

    /// Starts the music, removes the host's banner, registers the living map.
    GameFrontLayer();
    /// Stops all sound, shows the host's banner, forgets the living map.
    ~GameFrontLayer() override;
    /// A map offering the services at `services` (none by default); nullptr if init fails.
    static GameFrontLayer* create(const ServiceAddresses& services = {});
    /// The living map, or nullptr.
    static GameFrontLayer* instance() { return m_instance; }

    /// Layer init, visible size and origin, then the table view of pages and the service buttons.
    bool init() override;
    /// Shows the item counters overlay (a level left by going to the background hid it) and, on
    /// the first map of the run, the daily bonus when it is due.
    void onEnter() override;

    /// Button IDs of the map's own buttons.
    static constexpr int kBonusBtn = 1;
    /// Z-order of the bonus button and the online data fetch button: over the pages (added after
    /// them), under the level start dialog (z-order 1).
    static constexpr int kServiceZOrder = 0;
    /// Z-order of the daily bonus on the map: above the level start dialog.
    static constexpr int kBonusZOrder = 2;
    /// Opens the daily bonus over the map (the map's bonus button); the dialog asks the time service.
    void openDailyBonus();
    /// The map's bonus button handler.
    void pressBtn(BaseButton* button);
    /// Whether the daily bonus was already offered in this run (the first map of a run offers it);
    /// tests set it back to start a fresh run.
    static void setDailyBonusOffered(bool offered) { s_bonusOffered = offered; }
    /// The bonus button (only with a time service), or nullptr.
    BaseButton* getBonusButton() const { return bonusBtn_; }
    /// The online data fetch layer (only with a development server), or nullptr.
    GetOnlineDataLayer* getFetchLayer() const { return fetchLayer_; }
    /// Splits the level list into pages, finds the frontier page, makes the table view and scrolls
    /// so that the frontier page lies at the bottom; schedules the offset check.
    void showTableView();
    /// Keeps the column within its ends, stopping its motion where it went past one.
    void scheduCheckViewP(float dt);

    // --- table view data source and delegate ---
    /// Number of pages, the closing page included.
    unsigned numberOfCellsInTableView(tw::TableView* table) override;
    /// (table width, page height x scale).
    tw::Size cellSizeForTable(tw::TableView* table) override;
    /// A new cell with a freshly built page every time (cells are never reused).
    tw::TableViewCell* tableCellAtIndex(tw::TableView* table, unsigned idx) override;
    void tableCellTouched(tw::TableView*, tw::TableViewCell*) override {}
    void scrollViewDidScroll(tw::TableView*) override {}

    /// Background picture of page `idx`: "front_bg_1.jpg" .. "front_bg_4.jpg", then "front_bg_4.jpg".
    static std::string backgroundName(unsigned idx);
    /// The page pictures (backgrounds and overlays) of the pages the map opens on and their
    /// neighbours, from the level list and the save: what a preload needs for the map's first frames.
    static std::vector<std::string> openingPagePictures();
    /// Adds the pictures of page `idx` (background and overlay) to `out`; `closing` is the last page.
    static void addPagePictures(std::vector<std::string>& out, int idx, int closing);

    tw::TableView* getTableView() const { return tableView_; }
    unsigned getCellCount() const { return cellCount_; }
    float getCellHeight() const { return cellHeight_; }
    float getScale() const { return scale_; }
    /// Index from 1 of the frontier page (the number of level pages when there is none).
    unsigned getCurrentPage() const { return currentPage_; }
    /// One ObjectArray of BoxedInt level numbers per page, the closing (empty) page last.
    tw::ObjectArray* getPages() const { return pages_.get(); }

private:
    // Fills `pages` with one array of level numbers per level page; the frontier page, or -1.
    static int layoutPages(tw::ObjectArray* pages);
    static GameFrontLayer* m_instance;
    static bool s_bonusOffered;

    void addServiceButtons();

    ServiceAddresses services_;

    void stopColumn();

    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    tw::TableView* tableView_ = nullptr;
    unsigned cellCount_ = 0;
    tw::Size tableViewSize_;
    float cellHeight_ = kPageHeight;
    tw::RefPtr<tw::ObjectArray> pages_;
    float scale_ = 1.f;
    unsigned currentPage_ = 0;
    BaseButton* bonusBtn_ = nullptr;
    GetOnlineDataLayer* fetchLayer_ = nullptr;
};

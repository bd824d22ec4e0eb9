#pragma once
// Shared fixture of the board scene tests: the widget fixture with the game's packaged pictures and
// sheets, and a level document of the test's own (built from a picture of the board).

#include "support/WidgetFixture.h"

#include "board/LinkSprite.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectArray.h"
#include "engine/base/Random.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameLayer.h"

#include <json/json.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace boardtest {

/// Cover pictures by type.
inline const char* coverImage(int type) {
    switch (type) {
    case 100:
        return "cover_shell.png";
    case 101:
        return "cover_ice.png";
    case 102:
        return "cover_bonus.png";
    case 103:
        return "cover_mystery.png";
    default:
        return "cover_shell.png";
    }
}

/// A level document with level `lv` drawn as eight rows (row 1 first) of eight characters
/// (column 1 first): '.' empty, 'a'..'x' fruit id 1..24, '#' fixed block. `covers` maps a cell text
/// to a cover type. Info "type" `infoType`, the given time and star times 10/20/30.
inline Json::Value levelValue(int lv, const std::vector<std::string>& rows,
                              const std::map<std::string, int>& covers = {}, int infoType = 1,
                              int time = 300) {
    Json::Value doc(Json::objectValue);
    Json::Value& level = doc["link"]["content"][std::to_string(lv)];
    level = Json::Value(Json::objectValue);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            if (ch == '.') continue;
            const std::string key = "(" + std::to_string(c + 1) + "," + std::to_string(r + 1) + ")";
            Json::Value cell(Json::objectValue);
            if (ch == '#') {
                cell["image"] = "block.png";
                cell["id"] = 99;
                cell["type"] = 1;
            } else {
                const int id = ch - 'a' + 1;
                cell["image"] = "fruit_" + std::to_string(id) + ".png";
                cell["id"] = id;
                cell["type"] = 10;
            }
            auto cover = covers.find(key);
            if (cover != covers.end()) {
                cell["jg"]["image"] = coverImage(cover->second);
                cell["jg"]["id"] = cover->second;
                cell["jg"]["type"] = cover->second;
            }
            level[key] = cell;
        }
    }
    Json::Value& info = doc["link"]["info"][std::to_string(lv)];
    info["type"] = infoType;
    info["time"] = time;
    info["startime1"] = 10;
    info["startime2"] = 20;
    info["startime3"] = 30;
    for (int i = 1; i <= lv; ++i) doc["link"]["info"]["contentID"].append(i);
    return doc;
}

class BoardSceneTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        useGameResources();
        tw::random::seed(7);
    }
    void TearDown() override {
        if (board_) {
            board_->removeFromParent();
            board_.reset();
        }
        WidgetTest::TearDown();
    }

    /// Makes `doc` the level document and `lv` the current level.
    void useLevel(const Json::Value& doc, int lv) {
        ASSERT_TRUE(GlobalData::instance()->refreshGameJsonData(doc.toStyledString()));
        GlobalData::instance()->setLv(lv);
    }
    /// A level drawn as in levelValue, made current.
    void useMap(const std::vector<std::string>& rows, const std::map<std::string, int>& covers = {},
                int lv = 2, int infoType = 1) {
        useLevel(levelValue(lv, rows, covers, infoType), lv);
    }
    /// A level document from tests/fixtures/board/.
    void useFixture(const std::string& name, int lv) {
        std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/board/" + name);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << name;
        ASSERT_TRUE(GlobalData::instance()->refreshGameJsonData(text.str()));
        GlobalData::instance()->setLv(lv);
    }

    /// A board of the current level on the stage (no frame stepped yet).
    GameLayer* makeBoard() {
        if (board_) board_->removeFromParent();
        board_ = GameLayer::create(Progress(*GlobalData::instance()));
        if (board_) addToScene(board_.get());
        return board_.get();
    }
    /// Steps past the ready-go countdown (it swallows touches while it is up) when there is one.
    void settle() { stepSeconds(1.4); }

    LinkSprite* tile(int col, int row) const { return board_ ? board_->tileAt(CellPos(col, row)) : nullptr; }
    /// The world position of the centre of cell (col, row).
    tw::Point cellPoint(int col, int row) const {
        return board_->getTileContainer()->convertToWorldSpace(board_->getGrid().centreOf(CellPos(col, row)));
    }
    /// Touch down and up on cell (col, row), one frame between them.
    void tapCell(int col, int row) { tap(cellPoint(col, row)); }
    /// What a touch on the tile of (col, row) does, without the touch: the board takes the selection,
    /// then "LinkSpriteMsg" goes to the tiles.
    void select(int col, int row) {
        tw::RefPtr<LinkSprite> t(tile(col, row));
        board_->tileSelected(t.get());
        tw::MessageCenter::instance().post("LinkSpriteMsg", t.get());
    }

    /// How many "GameStatusMsg" with `value` were posted.
    int statusCount(int value) const {
        const std::vector<int> codes = spy.ints("GameStatusMsg");
        return static_cast<int>(std::count(codes.begin(), codes.end(), value));
    }
    /// How many times the effect `file` was played.
    int soundCount(const std::string& file) {
        return host().audio() ? host().audio()->count("effect.play " + file) : 0;
    }
    /// Posts a "GameOverMsg" record as the HUD does.
    void postGameOver(int remain, int time = 300, int s1 = 10, int s2 = 20, int s3 = 30) {
        tw::Dictionary* d = tw::Dictionary::create();
        d->setObject(tw::BoxedInt::create(s1), "starTime1");
        d->setObject(tw::BoxedInt::create(s2), "starTime2");
        d->setObject(tw::BoxedInt::create(s3), "starTime3");
        d->setObject(tw::BoxedInt::create(remain), "remainTime");
        d->setObject(tw::BoxedInt::create(time), "time");
        tw::MessageCenter::instance().post("GameOverMsg", d);
    }
    static void postInt(const char* name, int value) {
        tw::MessageCenter::instance().post(name, tw::BoxedInt::create(value));
    }

    /// Cell texts of the tiles in container order.
    std::vector<std::string> tileCells() const {
        std::vector<std::string> out;
        for (int g : board_->tileOrder()) out.push_back(CellPos::fromGnp(g).toString());
        return out;
    }

    tw::RefPtr<GameLayer> board_;
};

} // namespace boardtest

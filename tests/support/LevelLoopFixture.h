#pragma once
// Shared fixture of the level-loop screen tests (map, dialogs, HUD, pause dialog, results, awards):
// the widget fixture with the game's packaged resources and a fresh GlobalData per test, a recording
// host for the host calls, and helpers to find nodes by picture and to read the save file back as a
// fresh process would.

#include "support/WidgetFixture.h"

#include "common/Messages.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "host/RecordingHost.h"
#include "play/Progress.h"

#include "engine/base/Random.h"

#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LabelBMFont.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

class LevelLoopTest : public WidgetTest {
protected:
    /// The manual clock at the start of every test (a whole second).
    static constexpr double kT0 = 1700000000.0;

    void SetUp() override {
        WidgetTest::SetUp();
        useGameResources();
        host().setTime(kT0);
        setLevels(kLevels);
    }

    GlobalData* gd() { return GlobalData::instance(); }
    /// What the board does the frame a level ends: a win (stars 1..3) recorded and saved through
    /// Progress, drawing from the game's generator; nothing for a loss.
    LevelRecords::Outcome decide(int level, int used, int stars) {
        if (stars <= 0) return {};
        return Progress(*gd()).recordWin(level, used, stars, [] { return tw::random::next31(); });
    }

    // --- documents ---

    /// Three levels with the numbers of the starter levels (their boards do not matter here).
    static constexpr const char* kLevels = R"({"link":{"content":{},"info":{"contentID":[1,2,3],
        "1":{"type":1,"time":180,"startime1":30,"startime2":60,"startime3":100,"guide":1},
        "2":{"type":2,"time":120,"startime1":20,"startime2":40,"startime3":70},
        "3":{"type":2,"time":150,"startime1":25,"startime2":50,"startime3":80}}}})";

    /// Replaces the level data by `json` (a whole game.json document); kept across reloadSave.
    void setLevels(const std::string& json) {
        levels_ = json;
        ASSERT_TRUE(gd()->refreshGameJsonData(json)) << json;
    }
    /// A level document of one level (number `lv`, listed with `levels` levels) with `info` as its numbers.
    static std::string levelDoc(int lv, const std::string& info, int levels = 3) {
        std::string ids;
        for (int i = 1; i <= levels; ++i) ids += (i > 1 ? "," : "") + std::to_string(i);
        return R"({"link":{"content":{},"info":{"contentID":[)" + ids + "],\"" + std::to_string(lv) +
               "\":" + info + "}}}";
    }
    /// Makes `json` the save data and writes it to data.json.
    void setSave(const std::string& json) {
        ASSERT_TRUE(gd()->saveDataToDisk(json)) << json;
        ASSERT_TRUE(gd()->flush());
    }
    std::string savePath() const { return writableDir() + GlobalData::kSaveFileName; }
    bool saveExists() const { return std::filesystem::exists(savePath()); }
    /// The raw bytes of data.json ("" when absent).
    std::string saveBytes() const {
        GlobalData::finishSaves(); // the save writer's queued write first
        std::ifstream in(savePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    /// The save data as a fresh process reads it: GlobalData started over, then its value.
    Json::Value reloadSave() {
        int lv = gd()->getLv();
        GlobalData::Clean();
        Json::Value v = GlobalData::instance()->getDataJsonValue();
        GlobalData::instance()->setLv(lv);
        GlobalData::instance()->refreshGameJsonData(levels_);
        return v;
    }

    // --- messages ---

    void post(const char* name, int code) {
        tw::MessageCenter::instance().post(name, tw::BoxedInt::create(code));
    }

    // --- sound ---

    int played(const std::string& file) {
        return host().audio() ? host().audio()->count("effect.play " + file) : -1;
    }
    int audioCount(const std::string& entry) { return host().audio() ? host().audio()->count(entry) : -1; }
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> out;
        if (!host().audio()) return out;
        for (const std::string& e : host().audio()->entries())
            if (e.rfind("effect.play ", 0) == 0) out.push_back(e.substr(12));
        return out;
    }

    // --- nodes ---

    /// Every sprite under `root` (itself included) showing the picture file `file`.
    static std::vector<tw::Sprite*> spritesWithImage(tw::Node* root, const std::string& file) {
        std::vector<tw::Sprite*> out;
        tw::Texture2D* tex = tw::TextureCache::instance().textureForKey(file);
        if (tex && root)
            collect(root, [&](tw::Node* n) {
                auto* s = dynamic_cast<tw::Sprite*>(n);
                if (s && s->getTexture() == tex) out.push_back(s);
            });
        return out;
    }
    static tw::Sprite* spriteWithImage(tw::Node* root, const std::string& file) {
        auto all = spritesWithImage(root, file);
        return all.empty() ? nullptr : all.front();
    }
    /// Every bitmap-font label under `root`.
    static std::vector<tw::LabelBMFont*> bmLabels(tw::Node* root) {
        std::vector<tw::LabelBMFont*> out;
        if (root)
            collect(root, [&](tw::Node* n) {
                if (auto* l = dynamic_cast<tw::LabelBMFont*>(n)) out.push_back(l);
            });
        return out;
    }
    static tw::LabelBMFont* bmLabel(tw::Node* root, const std::string& text) {
        for (tw::LabelBMFont* l : bmLabels(root))
            if (l->getString() == text) return l;
        return nullptr;
    }
    static void collect(tw::Node* n, const std::function<void(tw::Node*)>& fn) {
        fn(n);
        for (tw::Node* c : n->getChildren()) collect(c, fn);
    }
    /// The centre of a node's content in world (design) coordinates.
    static tw::Point worldCentre(tw::Node* n) {
        const tw::Size s = n->getContentSize();
        return n->convertToWorldSpace(tw::Point(s.width / 2, s.height / 2));
    }
    /// The node's content rectangle in world coordinates.
    static tw::Rect worldBox(tw::Node* n) {
        const tw::Size s = n->getContentSize();
        tw::Point a = n->convertToWorldSpace(tw::Point(0, 0));
        tw::Point b = n->convertToWorldSpace(tw::Point(s.width, s.height));
        return tw::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    /// Whether `r` lies on the 640 x 960 screen (with `slack` points of tolerance).
    static bool onScreen(const tw::Rect& r, float slack = 0.5f) {
        return r.origin.x >= -slack && r.origin.y >= -slack && r.origin.x + r.size.width <= 640 + slack &&
               r.origin.y + r.size.height <= 960 + slack;
    }

    /// Log lines that report an error or a missing resource.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.find("rror") != std::string::npos || l.find("cannot") != std::string::npos ||
                l.find("missing") != std::string::npos)
                out.push_back(l);
        return out;
    }

    std::string levels_;
    RecordingHost hostCalls;
};

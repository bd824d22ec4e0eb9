/*
 * Checks the level document first and the configuration second, and returns a sentence for the
 * first fault met, or an empty string. Each step relies on the ones before it: members are looked
 * up with operator[] only once their parent is known to be an object. The version without
 * arguments takes both documents from GlobalData, creating the store if there is none yet.
 */
#include "data/InstallCheck.h"

#include "data/GlobalData.h"

#include "data/JsonRead.h"
#include "data/PointStrExt.h"

#include <cmath>
#include <string>

namespace {
constexpr int kMaxPrice = 1000000000;
constexpr int kMaxReward = 1000000;
constexpr float kMapWidth = 640.f, kMapHeight = 960.f; // a page's buttons lie on the design area

// Whether `text` is a "(x,y)" position on a map page.
bool usablePosition(const Json::Value& text) {
    if (!text.isString()) return false;
    const std::string s = text.asString();
    // The shortest position, "(1,2)", has 5 characters; anything shorter or without its brackets
    // is refused before it is converted.
    if (s.size() < 5 || s.front() != '(' || s.back() != ')') return false;
    const tw::Point p = PointStrExt::stringToPosition(s);
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.x <= kMapWidth && p.y >= 0 &&
           p.y <= kMapHeight;
}

// The first fault of config.json's map positions and daily rewards, or empty.
std::string mapAndRewardProblem(const Json::Value& config) {
    const Json::Value& positions = config["position"];
    if (!positions.isObject()) return "config.json (prices and map) holds no map positions";
    // Page 0 is the first map page; the set under "1" stands for all further pages.
    for (int page = 0; page < 2; ++page) {
        const Json::Value& set = positions[std::to_string(page)];
        const int need = page == 0 ? InstallCheck::kFirstPagePositions : InstallCheck::kPagePositions;
        const std::string which = page == 0 ? "the first map page" : "the further map pages";
        if (!set.isObject()) return "config.json (prices and map) places no level buttons on " + which;
        // Buttons count from 0, so the first page needs the keys "0" to "5" and the other set "0"
        // to "9".
        for (int i = 0; i < need; ++i)
            if (!usablePosition(set[std::to_string(i)]))
                return "config.json (prices and map) has no usable place for button " + std::to_string(i) +
                       " of " + which;
    }
    // JsonRead::member gives null for a missing key and for a parent that is no object, so a
    // broken "reward" ends as a fault for day 1.
    const Json::Value& reward = JsonRead::member(config, "reward");
    for (int d = 1; d <= InstallCheck::kRewardDays; ++d) {
        const Json::Value& coins = JsonRead::member(JsonRead::member(reward, std::to_string(d)), "coins");
        // A bonus of 0 coins is accepted, unlike a price of 0.
        if (!coins.isInt() || coins.asInt() < 0 || coins.asInt() > kMaxReward)
            return "config.json (prices and map) has no usable daily bonus for day " + std::to_string(d);
    }
    return {};
}
} // namespace

std::string InstallCheck::problem(const Json::Value& game, const Json::Value& config) {
    if (!game.isObject()) return "game.json (the levels) is missing or damaged";
    const Json::Value& link = game["link"];
    if (!link.isObject() || !link["content"].isObject() || !link["info"].isObject())
        return "game.json (the levels) holds no level data";
    const Json::Value& order = link["info"]["contentID"];
    if (!order.isArray() || order.empty()) return "game.json (the levels) lists no levels";
    // jsoncpp's isInt also takes a real without a fraction that fits an int: 3.0 passes, 3.5 does
    // not.
    for (const Json::Value& lv : order)
        if (!lv.isInt() || lv.asInt() < 1) return "game.json (the levels) lists a level that is not a number";

    if (!config.isObject()) return "config.json (prices and map) is missing or damaged";
    const Json::Value& prices = config["items"];
    if (!prices.isObject()) return "config.json (prices and map) holds no item prices";
    for (const char* item : {"bomb", "find", "refresh", "time"}) {
        const Json::Value& p = prices[item];
        // A price that is not a whole number (1e308) would read as nothing and give the item away.
        if (!p.isInt() || p.asInt() < 1 || p.asInt() > kMaxPrice)
            return std::string("config.json (prices and map) has no usable price for the ") + item;
    }
    // Called last because it uses operator[] on `config`, which has been checked to be an object
    // by now.
    return mapAndRewardProblem(config);
}

std::string InstallCheck::problem() {
    GlobalData* gd = GlobalData::instance();
    return problem(gd->gameValue(), gd->configValue());
}

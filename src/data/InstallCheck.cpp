#include "data/InstallCheck.h"

#include "data/GlobalData.h"

namespace {
constexpr int kMaxPrice = 1000000000;
} // namespace

std::string InstallCheck::problem(const Json::Value& game, const Json::Value& config) {
    if (!game.isObject()) return "game.json (the levels) is missing or damaged";
    const Json::Value& link = game["link"];
    if (!link.isObject() || !link["content"].isObject() || !link["info"].isObject())
        return "game.json (the levels) holds no level data";
    const Json::Value& order = link["info"]["contentID"];
    if (!order.isArray() || order.empty()) return "game.json (the levels) lists no levels";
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
    return {};
}

std::string InstallCheck::problem() {
    GlobalData* gd = GlobalData::instance();
    return problem(gd->gameValue(), gd->configValue());
}

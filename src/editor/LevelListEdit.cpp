#include "editor/LevelListEdit.h"

#include "data/JsonRead.h"
#include "data/LevelData.h"

#include <algorithm>
#include <string>

int LevelListEdit::count(const Json::Value& doc) {
    const Json::Value& ids = JsonRead::at(doc, {"link", "info", "contentID"});
    return ids.isArray() ? static_cast<int>(ids.size()) : 0;
}

bool LevelListEdit::apply(Json::Value& doc, Op op, int lv, std::vector<int>& from, const Json::Value& info) {
    const int n = count(doc);
    const bool inList = lv >= 1 && lv <= n;
    switch (op) {
    case Op::Duplicate:
    case Op::Delete:
        if (!inList) return false;
        break;
    case Op::InsertBefore:
        if (lv < 1 || lv > n + 1) return false;
        break;
    case Op::MoveUp:
        if (!inList || lv == 1) return false;
        break;
    case Op::MoveDown:
        if (!inList || lv == n) return false;
        break;
    }
    if (!doc.isObject()) doc = Json::Value(Json::objectValue);
    Json::Value& link = JsonRead::ensureObject(doc, "link");
    Json::Value& content = JsonRead::ensureObject(link, "content");
    Json::Value& infos = JsonRead::ensureObject(link, "info");

    std::vector<int> order; // the new list, as old numbers; n + 1 is a level of its own
    for (int i = 1; i <= n; ++i) order.push_back(i);
    const std::string key = std::to_string(lv), fresh = std::to_string(n + 1);
    switch (op) {
    case Op::Duplicate:
        content[fresh] = content.isMember(key) ? content[key] : Json::Value(Json::objectValue);
        if (infos.isMember(key)) {
            infos[fresh] = infos[key];
            // A copy of the tutorial level is the designer's level, not the tutorial.
            if (infos[fresh].isObject()) infos[fresh].removeMember(LevelData::kGuideKey);
        }
        order.insert(order.begin() + lv, n + 1);
        break;
    case Op::Delete:
        content.removeMember(key);
        infos.removeMember(key);
        order.erase(order.begin() + (lv - 1));
        break;
    case Op::InsertBefore:
        content[fresh] = Json::Value(Json::objectValue);
        if (info.isObject()) infos[fresh] = info;
        order.insert(order.begin() + (lv - 1), n + 1);
        break;
    case Op::MoveUp:
        std::swap(order[lv - 1], order[lv - 2]);
        break;
    case Op::MoveDown:
        std::swap(order[lv - 1], order[lv]);
        break;
    }
    Json::Value ids(Json::arrayValue);
    for (int id : order) ids.append(id);
    infos["contentID"] = ids;
    LevelData::renumber(doc);
    for (int& was : order)
        if (was == n + 1) was = 0;
    from = std::move(order);
    return true;
}

int LevelListEdit::selectionAfter(Op op, int lv, int countAfter) {
    switch (op) {
    case Op::Duplicate:
        return lv + 1;
    case Op::Delete:
        return std::min(lv, countAfter);
    case Op::InsertBefore:
        return lv;
    case Op::MoveUp:
        return lv - 1;
    case Op::MoveDown:
        return lv + 1;
    }
    return lv;
}

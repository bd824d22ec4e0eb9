/*
 * Edits the numbered levels of a document in place by swapping neighbours. apply() has the
 * document renumbered, checks the request against count(), then moves content and info together
 * one number at a time and makes the same move in `from`. The id list stays 1..N because only its
 * tail grows or shrinks. selectionAfter() works from the operation and the numbers alone, so it
 * needs the level count as it is after the edit.
 */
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
    LevelData::renumber(doc); // read by the one rule (nothing changes when it already was)
    const int n = count(doc);
    const bool inList = lv >= 1 && lv <= n;
    switch (op) {
    case Op::Duplicate:
    case Op::Delete:
        if (!inList) return false;
        break;
    case Op::InsertBefore:
        // N + 1 puts the level at the end; in an empty list 1 is the only number accepted.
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
    Json::Value& ids = JsonRead::ensureArray(infos, "contentID");

    // The levels move in place, one number at a time (a long list costs no copies); the list stays
    // 1..N, as LevelData::renumber would number the reordered list.
    auto swapLevels = [&](int a, int b) {
        const std::string ka = std::to_string(a), kb = std::to_string(b);
        // Indexing a missing key creates a null member, which the swap carries to the other
        // number. The removals below take it out again, so a level without info stays without it
        // after the move.
        for (Json::Value* section : {&content, &infos}) {
            (*section)[ka].swap((*section)[kb]);
            if ((*section)[ka].isNull()) section->removeMember(ka);
            if ((*section)[kb].isNull()) section->removeMember(kb);
        }
    };
    from.clear();
    for (int i = 1; i <= n; ++i) from.push_back(i);
    switch (op) {
    case Op::Duplicate:
    case Op::InsertBefore: {
        // The new level goes in as N + 1 and moves down to its place.
        const int at = op == Op::Duplicate ? lv + 1 : lv;
        const std::string fresh = std::to_string(n + 1), key = std::to_string(lv);
        if (op == Op::Duplicate) {
            content[fresh] = content.isMember(key) ? content[key] : Json::Value(Json::objectValue);
            if (infos.isMember(key)) {
                infos[fresh] = infos[key];
                // A copy of the tutorial level is the designer's level, not the tutorial.
                if (infos[fresh].isObject()) infos[fresh].removeMember(LevelData::kGuideKey);
            }
        } else {
            content[fresh] = Json::Value(Json::objectValue);
            if (info.isObject()) infos[fresh] = info;
        }
        // Duplicating level 2 of 5 puts the copy at 6 and swaps 6-5, 5-4 and 4-3: the copy ends at
        // 3, the old 3, 4 and 5 become 4, 5 and 6, and `from` reads 1, 2, 0, 3, 4, 5.
        for (int k = n + 1; k > at; --k) swapLevels(k, k - 1);
        ids.append(n + 1);
        from.insert(from.begin() + (at - 1), 0);
        break;
    }
    case Op::Delete: {
        // Carries the deleted level to the end, where removing it leaves no gap: deleting 2 of 5
        // swaps 2-3, 3-4 and 4-5, then drops 5, and `from` reads 1, 3, 4, 5.
        for (int k = lv; k < n; ++k) swapLevels(k, k + 1);
        const std::string last = std::to_string(n);
        content.removeMember(last);
        infos.removeMember(last);
        Json::Value removed;
        ids.removeIndex(ids.size() - 1, &removed);
        from.erase(from.begin() + (lv - 1));
        break;
    }
    case Op::MoveUp:
        swapLevels(lv, lv - 1);
        std::swap(from[lv - 1], from[lv - 2]);
        break;
    case Op::MoveDown:
        swapLevels(lv, lv + 1);
        std::swap(from[lv - 1], from[lv]);
        break;
    }
    return true;
}

int LevelListEdit::selectionAfter(Op op, int lv, int countAfter) {
    switch (op) {
    case Op::Duplicate:
        return lv + 1;
    case Op::Delete:
        // Deleting level 5 of 5 selects 4; deleting the only level gives 0, which is no level.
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

// tarnwick_levelcheck <game.json> [--level N] [--deals K] [--lines L] [--link N (x,y) (x,y)]
// A level designer's check of a level document, plain or packed (compressed): for each level
// whether it can be cleared without a reshuffle (a level dealt at random: on each of the game's own
// fair deals seeded 1..K, default 32), its tiles, kinds and covers, its difficulty measured over L
// lines of random play (default 64; 0 skips it), and the clock the measured solve times suggest;
// with --link, whether two cells of a level link and the path the game would draw, in the game's
// order. Exit status: 0 all clearable (or the cells link), 1 otherwise, 2 on bad input.

#include "LevelFile.h"
#include "LevelReport.h"
#include "LevelSolver.h"

#include "board/LinkBoard.h"
#include "board/LinkPath.h"
#include "board/LinkRule.h"
#include "data/Data.h"
#include "data/LevelData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace leveltools;

namespace {

int usage() {
    std::fprintf(stderr, "usage: tarnwick_levelcheck <game.json> [--level N] [--deals K] [--lines L] [--link "
                         "N (x,y) (x,y)]\n");
    return 2;
}

bool parseLong(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text;
}

// Plain text, or the packed form (4-byte size + zlib stream).
bool parseDocument(const std::string& path, Json::Value& doc) {
    std::vector<uint8_t> bytes = tw::FileUtils::instance().getData(path, tw::ReadMode::Raw);
    if (bytes.empty()) return false;
    std::size_t i = 0;
    while (i < bytes.size() && std::isspace(bytes[i])) ++i;
    if (i < bytes.size() && bytes[i] == '{')
        return Data::parseJsonText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), doc);
    return Data::readJsonCompressFile(path, doc) == Data::ReadStatus::Ok;
}

// Read as the game reads it: the levels renumbered 1..N in list order, said in one line.
bool loadDocument(const std::string& path, Json::Value& doc) {
    if (!parseDocument(path, doc)) return false;
    const std::string renumbered = LevelData::renumber(doc);
    if (!renumbered.empty()) std::fprintf(stderr, "%s: %s\n", path.c_str(), renumbered.c_str());
    return true;
}

LinkBoard boardOf(const Level& level) {
    LinkBoard board;
    for (const BoardTile& t : level.tiles) {
        TileInfo info;
        info.type = t.type;
        info.id = t.id;
        info.coverType = t.hasCover ? t.coverType : TileInfo::kNoCover;
        board.setTile(t.cell.gnp(), info);
    }
    return board;
}

int linkQuery(const Json::Value& doc, long number, const char* first, const char* second) {
    CellPos a, b;
    if (!LevelFile::parseCell(first, a) || !LevelFile::parseCell(second, b)) {
        std::fprintf(stderr, "cells are written \"(%%d,%%d)\", e.g. \"(1,2)\"\n");
        return 2;
    }
    const Level level = LevelFile::readLevel(doc, static_cast<int>(number));
    if (level.tiles.empty()) {
        std::fprintf(stderr, "level %ld has no tiles\n", number);
        return 2;
    }
    LinkBoard board = boardOf(level);
    LinkRule rule(board);
    LinkPath path;
    if (!rule.isLinkPlus(a, b)) {
        std::printf("%s %s: not a pair (empty cell, not a fruit, other fruit, or iced)\n", first, second);
        return 1;
    }
    if (!rule.isLink(a, b, path)) {
        std::printf("%s %s: no path of at most three straight lines through empty cells\n", first, second);
        return 1;
    }
    std::printf("%s %s: link\npath:", first, second);
    for (const CellPos& c : path) std::printf(" %s", c.toString().c_str());
    std::printf("\nkey points:");
    for (const CellPos& c : path.keyPoints()) std::printf(" %s", c.toString().c_str());
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    tw::setLogToStderr(false);
    std::string path;
    long onlyLevel = 0, linkLevel = 0, deals = LevelReport::kDeals, lines = LevelReport::kLines;
    const char* cellA = nullptr;
    const char* cellB = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--level") && i + 1 < argc) {
            if (!parseLong(argv[++i], onlyLevel) || onlyLevel < 1) return usage();
        } else if ((!std::strcmp(argv[i], "--deals") || !std::strcmp(argv[i], "--lines")) && i + 1 < argc) {
            long& v = !std::strcmp(argv[i], "--deals") ? deals : lines;
            if (!parseLong(argv[++i], v) || v < 0 || v > 10000) return usage();
        } else if (!std::strcmp(argv[i], "--link") && i + 3 < argc) {
            if (!parseLong(argv[++i], linkLevel) || linkLevel < 1) return usage();
            cellA = argv[++i];
            cellB = argv[++i];
        } else if (argv[i][0] == '-' || !path.empty()) {
            return usage();
        } else {
            path = argv[i];
        }
    }
    if (path.empty()) return usage();
    Json::Value doc;
    if (!loadDocument(path, doc) || !doc.isObject()) {
        std::fprintf(stderr, "%s: not a level document (plain or packed)\n", path.c_str());
        return 2;
    }
    if (cellA) return linkQuery(doc, linkLevel, cellA, cellB);

    bool allClear = true;
    for (int number : LevelFile::levelNumbers(doc)) {
        if (onlyLevel && number != onlyLevel) continue;
        const LevelReport report = LevelReport::make(doc, number, LevelSolver::Options{},
                                                     static_cast<int>(deals), static_cast<int>(lines));
        if (!report.check.clearable) allClear = false;
        std::printf("%s\n", report.line().c_str());
        for (const std::string& p : report.level.problems)
            std::printf("level %d: warning: %s\n", number, p.c_str());
    }
    return allClear ? 0 : 1;
}

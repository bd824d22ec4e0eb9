// The packaged documents as an install: what a broken game.json or config.json is called.

#include "data/InstallCheck.h"
#include "data/Data.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The result of parseJsonText is not looked at, so for text such as "not json" the caller gets
// whatever v holds after the failed parse, and InstallCheck::problem has to notice the damage by
// itself.
Json::Value parsed(const char* text) {
    Json::Value v;
    Data::parseJsonText(text, v);
    return v;
}
// Level 1 is listed and has both content and info. The table pairs this text with each faulty
// config, so it must stay free of faults or those rows would report the game document instead.
constexpr const char* kGame =
    R"({"link": {"content": {"1": {}}, "info": {"1": {"time": 60}, "contentID": [1]}}})";
// Prices, the places of the map's level buttons (6 on the first page, 10 on the others) and the
// seven days of the daily bonus.
constexpr const char* kPrices = R"J("items": {"bomb": 30, "find": 20, "refresh": 25, "time": 25})J";
// Key "0" is the first page and key "1" serves all further pages. The variants below replace the
// first match of a text, so a coordinate they search for must not also occur earlier.
constexpr const char* kPositions = R"J("position": {"0": {"0": "(130,95)", "1": "(320,170)", "2": "(510,245)",
    "3": "(437,320)", "4": "(203,395)", "5": "(130,470)"}, "1": {"0": "(130,20)", "1": "(320,70)",
    "2": "(510,120)", "3": "(437,170)", "4": "(203,220)", "5": "(130,270)", "6": "(320,320)",
    "7": "(510,370)", "8": "(437,420)", "9": "(203,470)"}})J";
constexpr const char* kRewards = R"J("reward": {"1": {"coins": 20}, "2": {"coins": 30}, "3": {"coins": 40},
    "4": {"coins": 50}, "5": {"coins": 60}, "6": {"coins": 80}, "7": {"coins": 120}})J";
// Must stay above kConfig and the variants: they read it while the globals are initialised, which
// happens in order of definition within one source file.
const std::string kConfigText = std::string("{") + kPrices + "," + kPositions + "," + kRewards + "}";
const char* const kConfig = kConfigText.c_str();
// kConfig with `from` replaced by `to` (the first time).
std::string configWith(const std::string& from, const std::string& to) {
    // `from` has to occur in the text: otherwise find gives npos and replace throws
    // std::out_of_range.
    std::string s = kConfigText;
    s.replace(s.find(from), from.size(), to);
    return s;
}
const std::string kNoPositions = std::string("{") + kPrices + "," + kRewards + "}";
// Renaming key 5 to 6 leaves six entries on the first page, so counting them would not reveal that
// button 5 has no place.
const std::string kButtonMissing = configWith(R"J("5": "(130,470)")J", R"J("6": "(130,470)")J");
// A well-formed number can still be refused: 1e9 is far outside any map page.
const std::string kHugePosition = configWith("(203,470)", "(203,1e9)");
const std::string kNotAPosition = configWith("(320,70)", "somewhere");
// The amount becomes the text "80", which must not pass as the number 80.
const std::string kDaySix = configWith(R"J("6": {"coins": 80})J", R"J("6": {"coins": "80"})J");
} // namespace

// The rows also pin the order of the checks. The config {"text": {}} lacks prices, positions and
// rewards, yet the prices are named; the rows with one bad price lack positions and rewards too,
// and the item is still what gets reported.
TEST(InstallCheck, NamesTheFirstFaultOfTheTwoDocuments) {
    struct Case {
        const char* game;
        const char* config;
        const char* fault; // part of the message; empty: no fault
    } cases[] = {
        {kGame, kConfig, ""},
        {"", kConfig, "game.json (the levels) is missing or damaged"},
        {"[1]", kConfig, "game.json (the levels) is missing or damaged"},
        {R"({"link": {"content": {}, "info": {"contentID": []}}})", kConfig, "lists no levels"},
        {R"({"link": {"info": {"contentID": [1]}}})", kConfig, "holds no level data"},
        {R"({"link": {"content": {}, "info": {"contentID": ["one"]}}})", kConfig, "not a number"},
        {kGame, "not json", "config.json (prices and map) is missing or damaged"},
        {kGame, R"({"text": {}})", "no item prices"},
        {kGame, R"({"items": {"bomb": 1e308, "find": 20, "refresh": 25, "time": 25}})", "for the bomb"},
        {kGame, R"({"items": {"bomb": 30, "find": 0, "refresh": 25, "time": 25}})", "for the find"},
        {kGame, R"({"items": {"bomb": 30, "find": 20, "refresh": -5, "time": 25}})", "for the refresh"},
        {kGame, R"({"items": {"bomb": 30, "find": 20, "refresh": 25, "time": "25"}})", "for the time"},
        {kGame, R"({"items": {"bomb": 30, "find": 20, "refresh": 25}})", "for the time"},
        {kGame, kNoPositions.c_str(), "holds no map positions"},
        {kGame, kButtonMissing.c_str(), "no usable place for button 5 of the first map page"},
        {kGame, kHugePosition.c_str(), "no usable place for button 9 of the further map pages"},
        {kGame, kNotAPosition.c_str(), "no usable place for button 1 of the further map pages"},
        {kGame, kDaySix.c_str(), "no usable daily bonus for day 6"},
    };
    for (const Case& c : cases) {
        const std::string fault = InstallCheck::problem(parsed(c.game), parsed(c.config));
        SCOPED_TRACE(std::string(c.game) + " / " + c.config);
        // The faultless row needs its own branch: searching for an empty text succeeds in any
        // string, so the other check would pass whatever the message was.
        if (!*c.fault)
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

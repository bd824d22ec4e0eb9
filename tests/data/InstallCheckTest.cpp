// The packaged documents as an install: what a broken game.json or config.json is called.

#include "data/InstallCheck.h"
#include "data/Data.h"

#include <gtest/gtest.h>

namespace {
// Feeds pairs of documents to InstallCheck::problem() and checks the message it returns, where an
// empty one means that both can be used. The texts are parsed here without checking the result,
// because broken text is part of the cases.
Json::Value parsed(const char* text) {
    Json::Value v;
    Data::parseJsonText(text, v);
    return v;
}
// A small level document that passes. The failing cases change one document and leave the other
// good, so the message can only come from the changed one.
constexpr const char* kGame =
    R"({"link": {"content": {"1": {}}, "info": {"1": {"time": 60}, "contentID": [1]}}})";
constexpr const char* kConfig = R"({"items": {"bomb": 30, "find": 20, "refresh": 25, "time": 25}})";
} // namespace

TEST(InstallCheck, NamesTheFirstFaultOfTheTwoDocuments) {
    // Each price has its own case: too large, zero, negative, a number in quotes and missing are
    // all refused.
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
    };
    for (const Case& c : cases) {
        const std::string fault = InstallCheck::problem(parsed(c.game), parsed(c.config));
        SCOPED_TRACE(std::string(c.game) + " / " + c.config);
        // An empty message needs an exact comparison, since find("") succeeds in any string and
        // would let each fault through.
        if (!*c.fault)
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

// Typed readers: wrong types read as the default with a log line and never throw.

#include "data/JsonRead.h"
#include "DataTestEnv.h"
#include "data/JsonDic.h"
#include "engine/base/Boxed.h"

using namespace datatest;

namespace {
// Checks the readers that stand between untrusted data and the game code, first on Json values,
// then on the dictionary tree. Each reader gives back the caller's default when a value is missing
// or of the wrong type, and the tests use logs_ to see which of these cases leave a message. The
// ensure functions are the writing side: they make a path usable by replacing what is in the way.
Json::Value parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(Data::parseJsonText(text, v)) << text;
    return v;
}
} // namespace

TEST_F(DataTest, JsonReadersFallBackToTheDefaultOnWrongTypes) {
    // Reals lose their fraction towards zero, so 2.9 gives 2 and -2.9 gives -2, not -3. 1e12 is a
    // number but too large for an int, so it counts as unusable.
    Json::Value v = parse(R"J({"int": 5, "real": 2.9, "negreal": -2.9, "str": "abc", "bool": true, "arr": [1],
                              "obj": {"k": 1}, "null": null, "big": 1e12, "numstr": "12"})J");
    struct Case {
        const char* key;
        int asInt;
        bool logsForInt;
    } cases[] = {
        {"int", 5, false},      {"real", 2, false}, {"negreal", -2, false}, {"str", -1, true},
        {"bool", -1, true},     {"arr", -1, true},  {"obj", -1, true},      {"null", -1, false},
        {"missing", -1, false}, {"big", -1, true},  {"numstr", -1, true},
    };
    for (const Case& c : cases) {
        // Cleared for each key, so the check below sees only the messages of this read. Null and
        // missing values stay silent; wrong types are logged.
        logs_.clear();
        EXPECT_EQ(JsonRead::getInt(v, c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(!logs_.empty(), c.logsForInt) << c.key;
    }
    EXPECT_EQ(JsonRead::getString(v, "str"), "abc");
    EXPECT_EQ(JsonRead::getString(v, "int", "def"), "def");
    EXPECT_FLOAT_EQ(JsonRead::toFloat(v["real"]), 2.9f);
    EXPECT_FLOAT_EQ(JsonRead::toFloat(v["str"], 1.5f), 1.5f);
    EXPECT_TRUE(JsonRead::toBool(v["bool"]));
    // A number is not taken as a truth value: 5 reads as the default, false.
    EXPECT_FALSE(JsonRead::toBool(v["int"]));
}

TEST_F(DataTest, JsonPathsThroughValuesOfTheWrongTypeNeverThrow) {
    // Each of these would make jsoncpp's operator[] or asInt() throw.
    Json::Value v =
        parse(R"J({"items": "abc", "level": [1, 2], "reward": {"get_reward": 7}, "coin": "abc"})J");
    // The path already breaks at its first step, where items is a string, and the rest is treated
    // as missing.
    EXPECT_EQ(JsonRead::intAt(v, {"items", "coin"}), 0);
    EXPECT_EQ(JsonRead::intAt(v, {"level", "1", "star"}), 0);
    EXPECT_EQ(JsonRead::intAt(v, {"reward", "get_reward", "3"}), 0);
    EXPECT_EQ(JsonRead::intAt(v, {"coin"}), 0);
    EXPECT_TRUE(logged("string where a number was expected"));
    EXPECT_TRUE(JsonRead::at(Json::Value("text"), {"a", "b"}).isNull());
    // The array has two elements, so index 5 is past the end; the next line asks for an element of
    // a string. Both give null and change nothing.
    EXPECT_TRUE(JsonRead::element(v["level"], 5).isNull());
    EXPECT_TRUE(JsonRead::element(v["items"], 0).isNull());
    EXPECT_EQ(JsonRead::toInt(JsonRead::element(v["level"], 1)), 2);
}

TEST_F(DataTest, EnsureObjectReplacesWhatIsInTheWay) {
    Json::Value v = parse(R"J({"items": "abc", "level": {"1": 5}})J");
    JsonRead::ensureObject(v, "items")["coin"] = 10;
    // Level 1 holds the number 5, which is lost when an object takes its place.
    JsonRead::ensureObjectPath(v, {"level", "1"})["star"] = 2;
    // Adding level 2 must keep the object that now holds level 1, whose star is checked below.
    JsonRead::ensureObjectPath(v, {"level", "2"})["star"] = 0;
    EXPECT_EQ(JsonRead::intAt(v, {"items", "coin"}), 10);
    EXPECT_EQ(JsonRead::intAt(v, {"level", "1", "star"}), 2);
    EXPECT_EQ(JsonRead::intAt(v, {"level", "2", "star"}), 0);
    // Here the root itself is in the way: the number becomes an object that holds the new array.
    Json::Value notObject(5);
    JsonRead::ensureArray(notObject, "contentID").append(1);
    EXPECT_EQ(JsonRead::toInt(JsonRead::element(JsonRead::member(notObject, "contentID"), 0)), 1);
    Json::Value root("text");
    JsonRead::ensureObjectPath(root, {"link", "info"})["x"] = 1;
    EXPECT_EQ(JsonRead::intAt(root, {"link", "info", "x"}), 1);
}

TEST_F(DataTest, DictionaryReadersCheckTheBoxType) {
    tw::RefPtr<tw::Dictionary> d = tw::Dictionary::create();
    // Converted to boxes first, so the readers below see box types and no longer Json types.
    JsonDic::parseJsonToDic(d, parse(R"J({"items": {"coin": "abc", "bomb": 3, "find": 2.7, "time": true},
                                         "level": [1], "text": {"text1EN": "hi"}})J"));
    tw::Dictionary* items = JsonRead::dicOf(d, "items");
    ASSERT_TRUE(items);
    logs_.clear();
    EXPECT_EQ(JsonRead::intOf(items, "coin"), 0);
    EXPECT_TRUE(logged("string where an int was expected"));
    EXPECT_EQ(JsonRead::intOf(items, "bomb"), 3);
    // A float box is accepted and cut, 2.7 to 2, while the bool in time is refused and gives the
    // default of 9.
    EXPECT_EQ(JsonRead::intOf(items, "find"), 2);
    EXPECT_EQ(JsonRead::intOf(items, "time", 9), 9);
    EXPECT_EQ(JsonRead::intOf(items, "refresh", 4), 4);
    // Neither direction converts between int and bool, so a bomb count of 3 does not read as true.
    EXPECT_FALSE(JsonRead::boolOf(items, "bomb"));
    EXPECT_TRUE(JsonRead::boolOf(items, "time"));
    EXPECT_EQ(JsonRead::dicOf(d, "level"), nullptr);
    // The path meets an array where it needs a dictionary and ends in null; intAt() on the same
    // kind of path gives its default.
    EXPECT_EQ(JsonRead::dicAt(d, {"level", "1"}), nullptr);
    EXPECT_EQ(JsonRead::intAt(d, {"level", "1", "star"}, -1), -1);
    EXPECT_EQ(JsonRead::stringAt(d, {"text", "text1EN"}), "hi");
    // A null dictionary is accepted and reads as empty, so the result of dicOf() can be passed on
    // without a check.
    EXPECT_EQ(JsonRead::stringOf(nullptr, "x", "none"), "none");
    EXPECT_NE(JsonRead::arrayOf(d, "level"), nullptr);
    // An int box is accepted where a float is wanted, which matters because 3 and 3.0 end up in
    // different boxes.
    EXPECT_FLOAT_EQ(JsonRead::floatOf(items, "bomb"), 3.f);
}

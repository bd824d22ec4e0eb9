// JSON to dictionary tree: type mapping, null handling and key order.

#include "data/JsonDic.h"
#include "data/Data.h"
#include "engine/base/Boxed.h"

#include <gtest/gtest.h>

namespace {
// Checks the conversion from Json values to the dictionary tree that the rest of the data code
// reads. Most tests build a Tree from a text and look at the box types, keys and elements it
// holds; the others call JsonDic directly to refill a dictionary or pass a document of the wrong
// kind.
Json::Value parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(Data::parseJsonText(text, v)) << text;
    return v;
}

// The RefPtr holds the dictionary for as long as the Tree lives, so the plain pointers that tests
// take from it stay valid until the end of the test.
struct Tree {
    tw::RefPtr<tw::Dictionary> dic = tw::Dictionary::create();
    explicit Tree(const std::string& text) { JsonDic::parseJsonToDic(dic, parse(text)); }
};
} // namespace

TEST(JsonDic, NullMembersAndElementsAreLeftOut) {
    Tree t(R"J({"b": 1, "a": null, "c": [1, null, "x"]})J");
    EXPECT_EQ(t.dic->allKeys(), (std::vector<std::string>{"b", "c"}));
    auto* b = dynamic_cast<tw::BoxedInt*>(t.dic->objectForKey("b"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getValue(), 1);
    auto* c = dynamic_cast<tw::ObjectArray*>(t.dic->objectForKey("c"));
    ASSERT_TRUE(c);
    // The null in the middle leaves no gap: "x" is element 2 in the text but element 1 in the
    // array, so positions can shift against the source.
    ASSERT_EQ(c->count(), 2u);
    ASSERT_TRUE(dynamic_cast<tw::BoxedInt*>(c->objectAtIndex(0)));
    auto* x = dynamic_cast<tw::BoxedString*>(c->objectAtIndex(1));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->getValue(), "x");
}

TEST(JsonDic, ValueTypesMapToTheirBoxes) {
    Tree t(R"J({"real": 2.0, "int": 2, "neg": -5, "big": 3000000000, "str": "s", "yes": true,
               "obj": {"k": 1}, "arr": [], "huge": 1e300})J");
    // The way a number is written decides its box: 2.0 becomes a float and 2 an int, though the
    // values are equal. Readers have to accept both.
    ASSERT_TRUE(dynamic_cast<tw::BoxedFloat*>(t.dic->objectForKey("real")));
    EXPECT_FLOAT_EQ(dynamic_cast<tw::BoxedFloat*>(t.dic->objectForKey("real"))->getValue(), 2.f);
    ASSERT_TRUE(dynamic_cast<tw::BoxedInt*>(t.dic->objectForKey("int")));
    EXPECT_EQ(dynamic_cast<tw::BoxedInt*>(t.dic->objectForKey("neg"))->getValue(), -5);
    // An unsigned value beyond int converts like a plain int conversion instead of throwing.
    ASSERT_TRUE(dynamic_cast<tw::BoxedInt*>(t.dic->objectForKey("big")));
    // 3000000000 is above the largest int, 2147483647, and wraps to 3000000000 - 4294967296 =
    // -1294967296.
    EXPECT_EQ(dynamic_cast<tw::BoxedInt*>(t.dic->objectForKey("big"))->getValue(),
              static_cast<int>(3000000000u));
    EXPECT_EQ(dynamic_cast<tw::BoxedString*>(t.dic->objectForKey("str"))->getValue(), "s");
    EXPECT_TRUE(dynamic_cast<tw::BoxedBool*>(t.dic->objectForKey("yes"))->getValue());
    EXPECT_TRUE(dynamic_cast<tw::Dictionary*>(t.dic->objectForKey("obj")));
    EXPECT_TRUE(dynamic_cast<tw::ObjectArray*>(t.dic->objectForKey("arr")));
    auto* huge = dynamic_cast<tw::BoxedFloat*>(t.dic->objectForKey("huge"));
    ASSERT_TRUE(huge);
    // 1e300 does not fit a float. The check only asks for a very large result and leaves open
    // whether that is the largest float or infinity.
    EXPECT_GT(huge->getValue(), 1e38f);
}

TEST(JsonDic, KeysEnumerateInAscendingByteOrder) {
    // Keys compare byte by byte, not as numbers: "(1,10)" comes before "(1,2)" because 1 is below
    // 2, capitals come before small letters, and the two bytes of the accented letter come last.
    Tree t(R"J({"(2,1)": 0, "(1,10)": 0, "(1,2)": 0, "b": 0, "B": 0, "\u00e9": 0, "a": 0, "(1,1)": 0})J");
    EXPECT_EQ(t.dic->allKeys(),
              (std::vector<std::string>{"(1,1)", "(1,10)", "(1,2)", "(2,1)", "B", "a", "b", "\xc3\xa9"}));
}

TEST(JsonDic, RefreshRefillsTheSameDictionary) {
    Tree t(R"J({"old": 1, "keep": {"x": 1}})J");
    tw::Dictionary* same = t.dic.get();
    // The second conversion removes the old keys, nested ones included, before it adds the new, so
    // nothing of the first document remains.
    JsonDic::parseJsonToDic(same, parse(R"J({"new": 2})J"));
    EXPECT_EQ(t.dic.get(), same);
    EXPECT_EQ(same->allKeys(), (std::vector<std::string>{"new"}));
}

TEST(JsonDic, NonObjectDocumentsAddNothing) {
    for (const char* text : {"[1, 2]", "\"text\"", "5", "null", "true"}) {
        tw::RefPtr<tw::Dictionary> d = tw::Dictionary::create();
        // Gives the dictionary something to lose: a count of 0 afterwards shows that it is emptied
        // even when the document has no members to add.
        d->setObject(tw::BoxedInt::create(1), "stale");
        Json::Value v;
        // Called directly instead of through parse(), which would fail the test if one of these
        // texts were refused.
        Data::parseJsonText(text, v);
        JsonDic::parseJsonToDic(d, v);
        EXPECT_EQ(d->count(), 0u) << text;
    }
    tw::RefPtr<tw::ObjectArray> a = tw::ObjectArray::create();
    // The opposite mismatch: an object handed to the array conversion adds no elements.
    JsonDic::parseMemberToArray(a, parse(R"J({"k": 1})J"));
    EXPECT_EQ(a->count(), 0u);
}

TEST(JsonDic, NestedArraysAndObjectsRecurse) {
    // The J delimiter is needed here: in a plain raw string the )" at the end of "(3,2)" would
    // close the literal too early.
    Tree t(R"J({"nsGuide": {"1": ["(3,2)", "(6,2)"]}, "m": [[1, [2]], {"z": null, "y": 3}]})J");
    auto* guide = dynamic_cast<tw::Dictionary*>(t.dic->objectForKey("nsGuide"));
    ASSERT_TRUE(guide);
    auto* pair = dynamic_cast<tw::ObjectArray*>(guide->objectForKey("1"));
    ASSERT_TRUE(pair);
    EXPECT_EQ(dynamic_cast<tw::BoxedString*>(pair->objectAtIndex(1))->getValue(), "(6,2)");
    auto* m = dynamic_cast<tw::ObjectArray*>(t.dic->objectForKey("m"));
    ASSERT_TRUE(m);
    auto* inner = dynamic_cast<tw::ObjectArray*>(m->objectAtIndex(0));
    // The first element of m is [1, [2]], so its element 1 must again be an array.
    ASSERT_TRUE(inner && dynamic_cast<tw::ObjectArray*>(inner->objectAtIndex(1)));
    auto* obj = dynamic_cast<tw::Dictionary*>(m->objectAtIndex(1));
    ASSERT_TRUE(obj);
    // Null members are dropped at this depth too, inside an object that is itself an array
    // element.
    EXPECT_EQ(obj->allKeys(), (std::vector<std::string>{"y"}));
}

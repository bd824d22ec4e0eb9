/*
 * Checks reference counting through the autorelease pool and the two containers, and the key order
 * of Dictionary. A Ref dies when its last reference goes, whether that was held by a test, a
 * container or the pool. Probe reports its death to a counter outside itself, so the moment can be
 * observed. The pool is one shared instance, so each test drains it.
 */
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/ObjectArray.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {
// Counts destructions so lifetimes can be checked.
struct Probe : Ref {
    // The counter is borrowed and must outlive the probe, which writes to it while being
    // destroyed.
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};
} // namespace

TEST(Autorelease, ObjectLivesUntilDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    auto* dropped = new Probe(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // The pool now owns the first reference and this adds a second, so the drain leaves one.
    kept->retain();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Dictionary, EnumeratesInInsertionOrderAndReplacesInPlace) {
    Dictionary* d = Dictionary::create();
    d->setObject(BoxedInt::create(1), "zeta");
    d->setObject(BoxedInt::create(2), "alpha");
    d->setObject(BoxedInt::create(3), "mid");
    d->setObject(BoxedInt::create(20), "alpha"); // replace keeps its place
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(static_cast<BoxedInt*>(d->objectForKey("alpha"))->getValue(), 20);
    d->removeObjectForKey("zeta");
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"alpha", "mid"}));
    EXPECT_EQ(static_cast<BoxedInt*>(d->objectForKey("mid"))->getValue(), 3);
    EXPECT_EQ(d->objectForKey("zeta"), nullptr);

    d->setObject(BoxedString::create("x"), 7);
    d->setObject(BoxedString::create("y"), -2);
    EXPECT_EQ(d->allIntKeys(), (std::vector<int>{7, -2}));
    EXPECT_EQ(static_cast<BoxedString*>(d->objectForKey(-2))->getValue(), "y");
    // Two string keys and two int keys: listed separately, counted together.
    EXPECT_EQ(d->count(), 4u);
    AutoreleasePool::instance().drain();
}

TEST(Containers, RetainTheirValuesAndReleaseOnRemoval) {
    int deaths = 0;
    ObjectArray* a = ObjectArray::create();
    a->retain();
    auto* p = new Probe(&deaths);
    a->addObject(p);
    p->release(); // the array is the only owner now
    // Adding the same object twice takes two references, so removing one entry must not destroy
    // it.
    a->addObject(p);
    a->removeObjectAtIndex(0);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->count(), 1u);
    a->removeObject(p);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a->objectAtIndex(5), nullptr);
    a->release();
    AutoreleasePool::instance().drain();
}

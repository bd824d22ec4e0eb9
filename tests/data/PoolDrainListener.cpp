// Drains the autorelease pool after every test of this program, as the director does after
// every frame, so that objects made by a test are freed before the next one starts.

#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {
class PoolDrainListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { tw::AutoreleasePool::instance().drain(); }
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PoolDrainListener);
    return true;
}();
} // namespace

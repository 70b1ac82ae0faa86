// The pure runtime tests run without a director, so nothing ends a frame: drain the autorelease
// pool after each test as the frame's end would, letting the leak checker see only real leaks.
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

namespace {

class DrainPoolAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { lx::AutoreleasePool::drain(); }
};

const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return true;
}();

} // namespace

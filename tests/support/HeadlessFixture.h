#pragma once
// A test fixture for scene tests: a headless host (640x960 unless a derived fixture asks
// otherwise), design resolution 640x960 with the game's policy (fixed height, or fixed width on
// screens narrower than 2:3), a fresh writable directory per test, the resource root at the
// build's res folder, the language "en", a black clear colour and a manual clock. Everything is
// undone in TearDown.

#include "support/GoldenShot.h"

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw {
class Node;
class Scene;
} // namespace tw

class HeadlessTest : public ::testing::Test {
protected:
    /// Derived fixtures may pick another surface size (design size stays 640x960).
    explicit HeadlessTest(int pixelWidth = 640, int pixelHeight = 960);
    ~HeadlessTest() override;

    void SetUp() override;
    void TearDown() override;

    tw::HeadlessHost& host() { return *host_; }
    /// The running scene, created (empty) and run on first use.
    tw::Scene* scene();
    /// Adds `node` to the running scene (so its onEnter runs) and returns it.
    tw::Node* addToScene(tw::Node* node, int zOrder = 0);

    void step(int frames = 1) { host_->step(frames); }
    void stepSeconds(double seconds) { host_->stepSeconds(seconds); }
    /// Down, one frame, up (see HeadlessHost::tap).
    void tap(tw::Point design, int holdFrames = 1) { host_->tap(design, holdFrames); }
    void backKey() { host_->backKey(); }
    /// Saves the last frame as <build>/screenshots/<suite>.<test>[-name].png; returns the path,
    /// empty on failure.
    std::string screenshot(const std::string& name = "");
    /// screenshot(name), then the last frame at 1/shrink size compared with the golden PNG
    /// tests/fixtures/<golden> (see goldenshot::expectGolden; TW_UPDATE_GOLDENS=1 writes it).
    void expectGolden(const std::string& golden, const std::string& name = "", int shrink = 2,
                      goldenshot::Tolerance tolerance = {});
    /// The writable directory of this test (ends in a slash); removed in TearDown.
    const std::string& writableDir() const { return writableDir_; }

private:
    int width_, height_;
    std::unique_ptr<tw::HeadlessHost> host_;
    std::string writableDir_;
};

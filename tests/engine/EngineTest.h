#pragma once
// Shared fixture of the engine tests: a clean director, a captured log, and frame stepping.

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Director::instance()->reset();
        tw::setLogToStderr(false);
        tw::setLogSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        tw::Director::instance()->reset();
        tw::setLogSink({});
        tw::setLogToStderr(true);
    }
    /// Runs a scene as the running scene and returns it.
    tw::Scene* runScene() {
        tw::Scene* s = tw::Scene::create();
        tw::Director::instance()->runWithScene(s);
        return s;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) tw::Director::instance()->mainLoop();
    }
    bool logged(const std::string& part) const {
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log;
};

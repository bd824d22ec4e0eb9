/*
 * Runs the installed checker over a document and holds its verdict in a State shared with the
 * worker. With no checker the state is done at once, its verdict left at Unavailable.
 */
#include "editor/LevelCheck.h"

#include <utility>

namespace {
LevelCheck::Checker& checker() {
    static LevelCheck::Checker c;
    return c;
}
bool s_synchronous = false;
} // namespace

void LevelCheck::setChecker(Checker c) {
    checker() = std::move(c);
}

void LevelCheck::setSynchronous(bool on) {
    s_synchronous = on;
}

LevelCheck* LevelCheck::start(const Json::Value& doc, int level) {
    return tw::createWith<LevelCheck>(doc, level);
}

bool LevelCheck::init(const Json::Value& doc, int level) {
    state_ = std::make_shared<State>();
    // A copy, so a later setChecker does not touch a run under way.
    Checker run = checker();
    if (!run) {
        state_->done = true;
        return true;
    }
    if (s_synchronous) {
        state_->verdict = run(doc, level, state_->cancel);
        state_->done = true;
        return true;
    }
    // The worker owns its copies; the verdict is published by the release store of `done`.
    worker_ = std::thread([state = state_, run = std::move(run), doc, level]() {
        state->verdict = run(doc, level, state->cancel);
        state->done.store(true, std::memory_order_release);
    });
    return true;
}

LevelCheck::~LevelCheck() {
    if (worker_.joinable()) {
        // Setting cancel only asks; join then waits until the checker returns. Destroying a thread
        // that is still joinable would end the program.
        state_->cancel = true;
        worker_.join();
    }
}

bool LevelCheck::isDone() const {
    return state_->done.load(std::memory_order_acquire);
}

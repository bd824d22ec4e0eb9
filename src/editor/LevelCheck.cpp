/*
 * Runs the installed solver on a level and keeps its answer in a state block shared by the job and
 * its worker. The worker writes the verdict and then sets done; isDone reads that flag, so the
 * verdict must not be read before it returns true. With no solver, or in synchronous mode, the job
 * is finished when start returns.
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

bool LevelCheck::hasChecker() {
    return static_cast<bool>(checker());
}

void LevelCheck::setSynchronous(bool on) {
    s_synchronous = on;
}

bool LevelCheck::isSynchronous() {
    return s_synchronous;
}

LevelCheck* LevelCheck::start(const Json::Value& doc, int level) {
    auto* job = new LevelCheck();
    job->autorelease();
    job->state_ = std::make_shared<State>();
    Checker run = checker();
    if (!run) {
        job->state_->done = true;
        return job;
    }
    if (s_synchronous) {
        job->state_->verdict = run(doc, level, job->state_->cancel);
        job->state_->done = true;
        return job;
    }
    // The worker owns its copies; the verdict is published by the release store of `done`.
    job->worker_ = std::thread([state = job->state_, run = std::move(run), doc, level]() {
        state->verdict = run(doc, level, state->cancel);
        state->done.store(true, std::memory_order_release);
    });
    return job;
}

LevelCheck::~LevelCheck() {
    if (worker_.joinable()) {
        // Set before the join, which would otherwise last until the solver had finished its whole
        // search.
        state_->cancel = true;
        worker_.join();
    }
}

bool LevelCheck::isDone() const {
    return state_->done.load(std::memory_order_acquire);
}

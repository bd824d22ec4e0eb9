/*
 * Feeds a stored list of input events into the engine's director, touch dispatcher and
 * application. The index next_ only moves forward through the list, so deliverFrame hands out an
 * event at most once, and one whose frame was skipped goes out on the next call.
 */
#include "InputPlayer.h"

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/TouchDispatcher.h"

#include <utility>

InputPlayer::InputPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}

// With events at frames 3, 3 and 5, a call for frame 4 delivers two and returns 2; the third waits
// for frame 5.
int InputPlayer::deliverFrame(long frame, const std::function<void(const InputEvent&)>& before) {
    int n = 0;
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const InputEvent& e = events_[next_++];
        if (before) before(e);
        deliver(e);
        ++n;
        // A handler may have ended the run; what is left would reach a game that is closing.
        if (tw::Director::instance()->isEnding()) break;
    }
    return n;
}

void InputPlayer::deliver(const InputEvent& e) {
    tw::Director* d = tw::Director::instance();
    tw::TouchDispatcher* touches = d->getTouchDispatcher();
    switch (e.kind) {
    case InputKind::Began:
        touches->touchBegan(e.id, e.at);
        break;
    case InputKind::Moved:
        touches->touchMoved(e.id, e.at);
        break;
    case InputKind::Ended:
        touches->touchEnded(e.id, e.at);
        break;
    case InputKind::Cancelled:
        touches->touchCancelled(e.id, e.at);
        break;
    case InputKind::Back:
        d->dispatchBackKey();
        break;
    case InputKind::Key:
        d->dispatchKey(tw::KeyPress::unpack(e.id, e.at));
        break;
    case InputKind::Wheel:
        d->dispatchWheel(e.at, e.id);
        break;
    case InputKind::Background:
        // Does nothing when no application is running, as instance() is then null.
        if (tw::Application* app = tw::Application::instance()) app->applicationDidEnterBackground();
        break;
    case InputKind::Foreground:
        if (tw::Application* app = tw::Application::instance()) app->applicationWillEnterForeground();
        break;
    }
}

// Every backend folder's install/uninstall pair: install fills the backend's slot with what it
// returns, uninstall empties it again, and leaves a backend someone else put there in place.

#include "engine/audio/AudioBackend.h"
#include "engine/backend/curl/CurlTransport.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "engine/backend/mixer/MixerAudioBackend.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/backend/ttf/TtfTextRasterizer.h"
#include "engine/base/Log.h"
#include "engine/platform/Backends.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using tw::backends;

namespace {

// Reads and writes one slot of backends() as a plain pointer.
struct Slot {
    std::function<const void*()> get;
    std::function<void(const void*)> set;
};

// Reads and writes through a pointer to member, so one helper serves each slot that holds a plain
// pointer. The trip through void* keeps only the address, so the test compares addresses and never
// types.
template <class Base> Slot rawSlot(Base* tw::Backends::*slot) {
    return {[slot] { return static_cast<const void*>(backends().*slot); },
            [slot](const void* p) { backends().*slot = static_cast<Base*>(const_cast<void*>(p)); }};
}

// The http slot holds a shared_ptr, which rawSlot cannot handle, so it gets its own pair of
// accessors.
Slot httpSlot() {
    return {[] { return static_cast<const void*>(backends().http.get()); },
            [](const void* p) {
                auto* t = static_cast<tw::HttpTransport*>(const_cast<void*>(p));
                // The empty deleter keeps the slot from owning what it is given. The test puts the
                // address of a local int here, and a default deleter would try to delete it when
                // the slot is next overwritten.
                backends().http = std::shared_ptr<tw::HttpTransport>(t, [](tw::HttpTransport*) {});
            }};
}

struct Pair {
    const char* name;
    std::function<const void*()> install;
    // Takes no argument, so it has to find out for itself whether the slot still holds its own
    // backend.
    std::function<void()> uninstall;
    Slot slot;
};

TEST(BackendPairsTest, InstallFillsTheSlotAndUninstallEmptiesOnlyItsOwn) {
    // Set before the first install, so that SDL audio needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tw::setLogToStderr(false);
    const Pair pairs[] = {
        {"render", [] { return static_cast<const void*>(tw::installSdlRenderBackend(16, 16)); },
         tw::uninstallSdlRenderBackend, rawSlot(&tw::Backends::render)},
        {"images", [] { return static_cast<const void*>(tw::installSdlImageCodec()); },
         tw::uninstallSdlImageCodec, rawSlot(&tw::Backends::images)},
        {"text", [] { return static_cast<const void*>(tw::installTtfTextRasterizer()); },
         tw::uninstallTtfTextRasterizer, rawSlot(&tw::Backends::text)},
        {"mixer audio", [] { return static_cast<const void*>(tw::installMixerAudioBackend()); },
         tw::uninstallMixerAudioBackend, rawSlot(&tw::Backends::audio)},
        {"recording audio", [] { return static_cast<const void*>(tw::installRecordingAudioBackend()); },
         tw::uninstallRecordingAudioBackend, rawSlot(&tw::Backends::audio)},
        {"http", [] { return static_cast<const void*>(tw::installCurlTransport()); },
         tw::uninstallCurlTransport, httpSlot()},
    };
    int foreign = 0; // stands in for a test's own backend; never called
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        const void* before = p.slot.get();
        // Start from an empty slot, so that what is found there after install can only come from
        // install.
        p.slot.set(nullptr);

        const void* installed = p.install();
        ASSERT_NE(installed, nullptr);
        EXPECT_EQ(p.slot.get(), installed);
        p.uninstall();
        EXPECT_EQ(p.slot.get(), nullptr);

        // The second round also shows that a backend can be installed again after its uninstall.
        p.install();
        p.slot.set(&foreign); // replaced by someone else while installed
        p.uninstall();
        EXPECT_EQ(p.slot.get(), &foreign);

        // Put back what was there before the pair ran; both audio pairs use the same slot, and the
        // foreign address must not outlive this test.
        p.slot.set(before);
    }
    tw::setLogToStderr(true);
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace

#pragma once
// Calls made at the start of every frame that runs, before the scheduler and the actions: the
// HTTP client delivers its responses here and the texture cache uploads preloaded pictures.

#include <functional>
#include <vector>

namespace tw {

class FrameHooks {
public:
    static FrameHooks& instance();

    using Hook = std::function<void()>;
    /// Returns the hook's id for remove(). A hook added while the hooks run first runs next frame.
    int add(Hook hook);
    void remove(int id);
    /// Runs every hook added before this call, in the order they were added.
    void run();

private:
    struct Entry {
        int id;
        Hook fn;
    };
    std::vector<Entry> hooks_;
    int nextId_ = 1;
};

} // namespace tw

#pragma once
// Screenshots for people and goldens for the tests: a frame of the headless host is written into
// the gallery folder and, where asked, compared with the stored golden of the same name.

#include <filesystem>
#include <string>

namespace tw {
class HeadlessHost;
struct Image;
} // namespace tw

namespace goldenshot {

/// The gallery folder: $TW_GALLERY_DIR, else gallery/ in the build folder.
std::filesystem::path galleryDir();

/// Writes the host's last frame as `file` into the gallery. With `goldenDir`, also compares it with
/// goldenDir/file, at 1/shrink size (see expectGolden).
void shot(tw::HeadlessHost& host, const std::string& file, const std::filesystem::path& goldenDir = {},
          int shrink = 1);

/// How far a frame may stray from its golden: channel values that differ by more than `channel`
/// are off, and fewer than `share` of all channel values may be.
struct Tolerance {
    int channel = 32;
    double share = 0.01;
};

/// Compares `frame`, reduced `shrink` times each way (2: a half-size golden, each pixel the mean of
/// four), with the golden PNG `golden`: a test failure when it strays further than `tolerance`.
/// TW_UPDATE_GOLDENS=1 rewrites the golden instead. `shown` names the saved full-size frame in the
/// failure message.
void expectGolden(const tw::Image& frame, const std::filesystem::path& golden, int shrink = 1,
                  const std::string& shown = {}, Tolerance tolerance = {});

} // namespace goldenshot

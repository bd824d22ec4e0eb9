#pragma once
// Writes mono 16-bit PCM WAV files from float samples in -1..1 (clipped).

#include <filesystem>
#include <vector>

namespace assetgen {

class WavFile {
public:
    // Creates missing parent folders; false on failure.
    static bool write(const std::filesystem::path& path, const std::vector<float>& samples, int rate);
};

} // namespace assetgen

#pragma once
// Where every generated resource goes: pictures and text files into the raw resource folder, sheet
// frames collected until the sheets are packed, sound samples as WAV (the .mp3 names into a side
// folder for the encoder). It remembers every name it wrote and a thumbnail of every picture.

#include "Canvas.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

struct Thumb {
    std::string name;
    std::unique_ptr<Canvas> picture; // at most 128 x 128
    int width = 0, height = 0;       // the original size
};

class ResourceSink {
public:
    // rawDir receives the resources; wavDir the WAV files that the build encodes into .mp3 names.
    ResourceSink(std::filesystem::path rawDir, std::filesystem::path wavDir);

    void png(const std::string& name, const Canvas& c);
    void jpg(const std::string& name, const Canvas& c, int quality = 88);
    // A frame of the named sheet (e.g. "action1"); the sink keeps the picture until writeSheets.
    void frame(const std::string& sheet, const std::string& name, Canvas&& c);
    // Both a picture file and a sheet frame of the same name.
    void both(const std::string& sheet, const std::string& name, Canvas&& c);
    void text(const std::string& name, const std::string& content);
    // Mono 16-bit samples at the given rate. A ".wav" name is written as is; an ".mp3" name becomes
    // a WAV of the same stem in the side folder.
    void sound(const std::string& name, const std::vector<float>& samples, int rate);
    void copy(const std::string& name, const std::filesystem::path& from);
    // Packs each sheet into "<sheet>.png" and writes "<sheet>.plist".
    void writeSheets();

    bool ok() const { return ok_; }
    bool hasFile(const std::string& name) const { return files_.count(name) > 0; }
    bool hasFrame(const std::string& name) const { return frames_.count(name) > 0; }
    const std::set<std::string>& files() const { return files_; }
    const std::vector<Thumb>& thumbs() const { return thumbs_; }

private:
    struct SheetFrame {
        std::string name;
        std::unique_ptr<Canvas> picture;
    };
    void remember(const std::string& name, const Canvas& c);
    std::filesystem::path rawDir_, wavDir_;
    std::set<std::string> files_, frames_;
    std::map<std::string, std::vector<SheetFrame>> sheets_;
    std::vector<Thumb> thumbs_;
    bool ok_ = true;
};

} // namespace assetgen

#pragma once
// The packaged form of every resource, matching the loader mode in which the game reads it:
// pictures (.png, .jpg, .jpeg), config.json and tools/tools_init.json are read in the loader's
// normal mode and so are packaged scrambled; game.json is read raw and inflated, so it is packaged
// compressed; sprite sheets (.plist), font texts (.fnt), sounds, fonts and everything else are
// read raw and copied as they are. Dot files and .md notes are not packaged.

#include <cstdint>
#include <string>
#include <vector>

class ResourcePacker {
public:
    enum class Form { Raw, Scrambled, Compressed, Skipped };

    /// The packaged form of the resource at `relPath` (relative to the resource root, '/' separated).
    static Form formFor(const std::string& relPath);
    /// Packs one file. JSON documents that are scrambled or compressed must parse as a JSON object;
    /// otherwise false with `error` set (a broken document is caught at build time, not on a phone).
    static bool packBytes(const std::string& relPath, const std::vector<uint8_t>& in,
                          std::vector<uint8_t>& out, std::string& error);

    struct Report {
        int raw = 0, scrambled = 0, compressed = 0, skipped = 0;
        int unchanged = 0; ///< packed files whose output was already up to date (not rewritten)
        std::vector<std::string> errors;
    };
    enum class LevelPack { Ok, NotALevelFile, WriteFailed };
    /// Turns a plain level file (the level editor's) into the packaged game.json: written to `out`,
    /// or to `out`/game.json when `out` is a folder. `written` names the file written, `levels` the
    /// number of levels listed; on failure `error` holds one line.
    static LevelPack packLevelFile(const std::string& levelFile, const std::string& out, std::string& written,
                                   int& levels, std::string& error);

    /// Packs every file under `rawDir` into `outDir` under the same relative path; an output whose
    /// bytes would not change is left alone. True when every file was packed.
    static bool packTree(const std::string& rawDir, const std::string& outDir, Report& report);
};

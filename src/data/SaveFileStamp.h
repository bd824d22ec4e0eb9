#pragma once
// What a file on disk is, cheaply: whether it is there, its size, its change time and its identity
// (device and inode). The save writer compares the save's stamp before each write with the one it
// last read or wrote, so a save that someone else put in its place is never overwritten unseen.

#include <cstdint>
#include <string>

struct SaveFileStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    uint64_t device = 0;
    uint64_t inode = 0;

    /// The stamp of `path` now (not there: exists false).
    static SaveFileStamp of(const std::string& path);
    bool operator==(const SaveFileStamp&) const = default;
};

/*
 * Fills a stamp from a single stat call; if that call fails for whatever reason, the stamp keeps
 * its defaults, with exists false.
 */
#include "data/SaveFileStamp.h"

#include <sys/stat.h>

SaveFileStamp SaveFileStamp::of(const std::string& path) {
    SaveFileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.size = static_cast<uint64_t>(st.st_size);
    // Widened to 64 bits before multiplying; 2 s and 5 ns give 2000000005.
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    return s;
}

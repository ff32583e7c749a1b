// Consistency check of a loaded container: every page checksum, the bitmaps
// against the pages the directory, the page maps and the data really use,
// the header's counts, and every entry read back in full.
#pragma once

#include "TSingleFileSystem.h"

#include <string>
#include <vector>

// One line per inconsistency; empty when the container is sound.
// Opening entries to read them needs the container's read-only mode to keep
// the image unchanged; the check sets it for its duration.
std::vector<std::string> CheckContainer(TSingleFileSystem& fs, const std::string& entryPassword = {});

// The full path of an entry slot, with "\" between names.
std::string EntryPath(const TSingleFileSystem& fs, int32_t slot);

#include "TSFSHugeFile.h"

#include "SfsError.h"

#include <cstring>

void TSFSHugeFile::ReadBuffer(uint64_t offset, uint8_t* dst, uint64_t length) const {
    if (!Covers(offset, length)) throw ESFSError("TSFSHugeFile.ReadBuffer - Stream read error");
    if (length) std::memcpy(dst, bytes_.data() + offset, length);
}

void TSFSHugeFile::WriteBuffer(uint64_t offset, const uint8_t* src, uint64_t length) {
    if (!Covers(offset, length)) throw ESFSError("TSFSHugeFile.WriteBuffer - Stream write error");
    if (length) std::memcpy(bytes_.data() + offset, src, length);
}

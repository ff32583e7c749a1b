/*
 * Wraps an advanced entry stream and passes reads, writes, seeks and sizes through to it. Writes
 * and resizes are refused when the open mode or the container is read-only. The whole-content
 * copies save and restore stream positions around their work.
 */
#include "TSFSFileStream.h"

#include "SfsError.h"

TSFSFileStream::TSFSFileStream(TSingleFileSystem& fs, const std::string& name, uint16_t mode, int compression,
                               const std::string& password)
    : fs_(fs), mode_(mode), stream_(fs, name, mode, compression, password) {}

// Only mode bits 0 and 1 count. fmSFSOpenRead (0) gives 0 and is read-only, fmSFSOpenReadWrite (2)
// gives 2 and fmSFSCreate (0xFFFF) gives 3. A read-only container overrides either mode.
bool TSFSFileStream::ReadOnlyMode() const { return (mode_ & 3) == 0 || fs_.ReadOnly(); }

int64_t TSFSFileStream::Read(void* buffer, int64_t count) { return stream_.Read(buffer, count); }

int64_t TSFSFileStream::Write(const void* buffer, int64_t count) {
    if (ReadOnlyMode()) throw ESFSError("TSFSFileStream.Write - file is in read only mode.");
    return stream_.Write(buffer, count);
}

int64_t TSFSFileStream::Seek(int64_t offset, TSeekOrigin origin) { return stream_.Seek(offset, origin); }

void TSFSFileStream::SetSize(int64_t size) {
    if (ReadOnlyMode()) throw ESFSError("TSFSFileStream.SetSize - file is in read only mode.");
    stream_.SetSize(size);
}

void TSFSFileStream::LoadFromStream(TStream& source) {
    if (ReadOnlyMode()) throw ESFSError("TSFSFileStream.LoadFromStream - file is in read only mode.");
    const int64_t sourcePosition = source.GetPosition();
    const int64_t position = GetPosition();
    stream_.SetSize(0);
    stream_.SetPosition(0);
    // An empty source skips the copy, so the entry is left cut to zero bytes.
    if (source.GetSize() > 0) CopyFrom(source, 0, stream_.BlockSize());
    source.SetPosition(sourcePosition);
    SetPosition(position);
}

// There is no read-only guard, since the entry is only read. This stream's position is restored,
// while the target's is left where the copy ends.
void TSFSFileStream::SaveToStream(TStream& target) {
    const int64_t position = GetPosition();
    target.CopyFrom(*this, 0, stream_.BlockSize());
    SetPosition(position);
}

void TSFSFileStream::SaveToFile(const std::filesystem::path& path) {
    TFileStream file(path, TFileStream::fmCreate);
    SaveToStream(file);
    file.Close();
}

std::string TSFSFileStream::ReadAll() {
    const int64_t position = GetPosition();
    std::string bytes(static_cast<size_t>(GetSize()), '\0');
    SetPosition(0);
    ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    SetPosition(position);
    return bytes;
}

/*
 * Serves files by name, from a pack or loose on disk, through one kind of handle. OpenPack
 * publishes the directory of one pack; OpenRead looks there first and tries the disk only for
 * names the directory lacks. Each open handle has a stream of its own, and for a pack entry it
 * also counts the bytes taken, so reading stops at the entry's end. The directory and pack path
 * are shared between threads under a lock, and OpenRead copies out what it needs before opening
 * anything.
 */
#include "engine/file/znFile.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "engine/file/znPack.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/PathLookup.h"

znFile gFile;

znFileHandle::znFileHandle()
    : closed(true), kind(KIND_LOOSE), stream(nullptr), pack(nullptr), entryIndex(-1), entrySize(0),
      entryOffset(0), bytesRead(0)
{
}

znFileHandle::~znFileHandle()
{
    if (!closed)
    {
        // Close works on the handle alone, so it does not matter which znFile opened it.
        gFile.Close(*this);
    }
}

bool znFileHandle::Open(const char* name, bool write)
{
    return write ? gFile.OpenWrite(*this, name) : gFile.OpenRead(*this, name);
}

znFile::znFile() : headerWord(0), count(0)
{
    // With a count of 0 no lookup succeeds, so until a pack is opened every read goes to a loose
    // file.
    memset(directory, 0, sizeof(directory));
    path[0] = 0;
}

bool znFile::OpenPack(const char* packPath)
{
    // Refusing a length equal to the array's size keeps room for the terminator, which the strcpy
    // calls here and in CopyEntry depend on.
    if (packPath == nullptr || strlen(packPath) >= sizeof(path))
    {
        return false;
    }
    FILE* const stream = Platform::OpenFile(packPath, "rb");
    if (stream == nullptr)
    {
        return false;
    }
    // Read and checked off to the side: another thread may be looking names
    // up in the published directory meanwhile.
    const std::unique_ptr<znPackDirectory> table(new znPackDirectory);
    std::string error;
    const bool good = znPackReadDirectory(stream, *table, error);
    fclose(stream);
    // A refused pack leaves the directory published earlier untouched.
    if (!good)
    {
        const std::string text = std::string("znFile: pack \"") + packPath + "\" refused: " + error + "\n";
        OutputDebugStringA(text.c_str());
        return false;
    }
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Zero first and the real count last, so code that reads the count without the lock finds
        // no entries while they are being replaced.
        count.store(0);
        memset(directory, 0, sizeof(directory));
        memcpy(directory, table->entries, sizeof(znPackEntry) * size_t(table->count));
        strcpy(path, packPath);
        headerWord = table->headerWord;
        count.store(table->count);
    }
    return true;
}

int32_t znFile::FindEntry(const char* name) const
{
    if (name == nullptr)
    {
        return -1;
    }
    const std::lock_guard<std::mutex> guard(lock);
    const int32_t entries = count.load();
    for (int32_t i = 0; i < entries; ++i)
    {
        // The first match wins if two entries compare equal. The index holds only until another
        // OpenPack replaces the directory.
        if (znPackNamesEqual(directory[i].name, name))
        {
            return i;
        }
    }
    return -1;
}

bool znFile::CopyEntry(const char* name, int32_t& index, znPackEntry& entry, char* packPath) const
{
    // Entry and path are copied under a single lock, so both belong to the same pack even if
    // OpenPack runs right afterwards. The name must not be null, and packPath needs room for as
    // many characters as path.
    const std::lock_guard<std::mutex> guard(lock);
    const int32_t entries = count.load();
    for (int32_t i = 0; i < entries; ++i)
    {
        if (znPackNamesEqual(directory[i].name, name))
        {
            index = i;
            entry = directory[i];
            strcpy(packPath, path);
            return true;
        }
    }
    return false;
}

bool znFile::OpenRead(znFileHandle& handle, const char* name) const
{
    // Lets a handle be reused without leaking its stream, and leaves it closed if anything below
    // fails.
    Close(handle);
    if (name == nullptr)
    {
        return false;
    }
    int32_t index = -1;
    znPackEntry entry;
    char packPath[sizeof(path)];
    // A pack entry hides a loose file of the same name. If the pack cannot be opened the call
    // fails; it does not fall back to the disk.
    if (CopyEntry(name, index, entry, packPath))
    {
        FILE* const stream = Platform::OpenFile(packPath, "rb");
        if (stream == nullptr)
        {
            return false;
        }
        // Places the private stream at the entry's first byte; from here bytesRead must advance
        // with every byte taken, or the end checks would be off.
        if (fseek(stream, entry.offset, SEEK_SET) != 0)
        {
            fclose(stream);
            return false;
        }
        handle.kind = znFileHandle::KIND_PACK;
        handle.stream = stream;
        handle.pack = this;
        handle.entryIndex = index;
        handle.entrySize = entry.size;
        handle.entryOffset = entry.offset;
        handle.bytesRead = 0;
        handle.closed = false;
        return true;
    }
    FILE* const stream = Platform::OpenFile(name, "rb");
    if (stream == nullptr)
    {
        return false;
    }
    handle.kind = znFileHandle::KIND_LOOSE;
    handle.stream = stream;
    handle.pack = nullptr;
    handle.entryIndex = -1;
    // The entry fields mean nothing for a loose file; the limits that use them are applied to
    // KIND_PACK only.
    handle.entrySize = 0;
    handle.entryOffset = 0;
    handle.bytesRead = 0;
    handle.closed = false;
    return true;
}

bool znFile::OpenWrite(znFileHandle& handle, const char* name) const
{
    Close(handle);
    if (name == nullptr)
    {
        return false;
    }
    // An existing file is emptied at once, even if nothing is written afterwards. Binary mode
    // leaves line ends as the caller gives them.
    FILE* const stream = Platform::OpenFile(name, "wb");
    if (stream == nullptr)
    {
        return false;
    }
    handle.kind = znFileHandle::KIND_LOOSE;
    handle.stream = stream;
    handle.pack = nullptr;
    handle.entryIndex = -1;
    handle.entrySize = 0;
    handle.entryOffset = 0;
    handle.bytesRead = 0;
    handle.closed = false;
    return true;
}

bool znFile::TakeByte(znFileHandle& handle, int& c)
{
    // Checked before the stream is touched, because the pack's stream runs on past the end of the
    // entry.
    if (handle.kind == znFileHandle::KIND_PACK && handle.bytesRead >= handle.entrySize)
    {
        return false;
    }
    c = getc(handle.stream);
    if (c == EOF)
    {
        return false;
    }
    if (handle.kind == znFileHandle::KIND_PACK)
    {
        ++handle.bytesRead;
    }
    return true;
}

bool znFile::NextIsLineFeed(znFileHandle& handle)
{
    // A line feed lying just behind the entry does not belong to it and must not be joined to a CR
    // that ends the entry.
    if (handle.kind == znFileHandle::KIND_PACK && handle.bytesRead >= handle.entrySize)
    {
        return false;
    }
    const int c = getc(handle.stream);
    if (c == EOF)
    {
        return false;
    }
    // Pushed back and left out of bytesRead, so the next TakeByte returns the same byte and counts
    // it.
    ungetc(c, handle.stream);
    return c == '\n';
}

int32_t znFile::Read(void* buffer, int32_t size, znFileHandle& handle) const
{
    if (handle.closed || buffer == nullptr || size <= 0)
    {
        return 0;
    }
    size_t wanted = size_t(size);
    if (handle.kind == znFileHandle::KIND_PACK)
    {
        // With 8 of 10 bytes taken and 4 requested, wanted drops to 2: two bytes are delivered,
        // bytesRead becomes 10 and the result is 0.
        const int32_t left = handle.entrySize - handle.bytesRead;
        if (int64_t(wanted) > left)
        {
            wanted = size_t(left);
        }
    }
    const size_t got = fread(buffer, 1, wanted, handle.stream);
    if (handle.kind == znFileHandle::KIND_PACK)
    {
        handle.bytesRead += int32_t(got);
    }
    // Compared with the size requested, not the reduced one, so a partial read returns 0 although
    // the buffer holds what arrived.
    return got == size_t(size) ? 1 : 0;
}

void znFile::ReadLine(char* buffer, int32_t limit, znFileHandle& handle) const
{
    if (buffer == nullptr || limit <= 0)
    {
        return;
    }
    int32_t length = 0;
    if (!handle.closed)
    {
        int c = 0;
        // One place is kept for the terminator. A line too long for the buffer is cut there, and
        // the next call continues it.
        while (length < limit - 1 && TakeByte(handle, c))
        {
            // Text mode as Windows reads it: CR LF comes out as LF alone.
            if (c == '\r' && NextIsLineFeed(handle))
            {
                // Replaces the CR in c by the LF, so "ab", CR, LF comes out as "ab" and LF. A CR
                // with no LF after it is kept as it is.
                TakeByte(handle, c);
            }
            buffer[length++] = char(c);
            if (c == '\n')
            {
                break;
            }
        }
    }
    // Reached for a closed handle too, which therefore gives an empty string.
    buffer[length] = 0;
}

bool znFile::Eof(znFileHandle& handle) const
{
    if (handle.closed)
    {
        return true;
    }
    // A pack entry is at its end as soon as its last byte is taken, while a loose file says so
    // only after a read has run into the end.
    if (handle.kind == znFileHandle::KIND_PACK && handle.bytesRead >= handle.entrySize)
    {
        return true;
    }
    // A short read or a read error ends the file too: a reader looping until
    // Eof would otherwise spin for ever on a folder, an unreadable file or an
    // entry whose pack was cut or rebuilt after it was opened.
    return feof(handle.stream) != 0 || ferror(handle.stream) != 0;
}

int32_t znFile::Size(znFileHandle& handle) const
{
    if (handle.closed)
    {
        return 0;
    }
    if (handle.kind == znFileHandle::KIND_PACK)
    {
        return handle.entrySize;
    }
    // Measures by seeking to the end and then goes back to the start, not to the earlier position,
    // so a loose file should be measured before reading begins. A pack entry keeps its position.
    if (fseek(handle.stream, 0, SEEK_END) != 0)
    {
        return 0;
    }
    const long end = ftell(handle.stream);
    fseek(handle.stream, 0, SEEK_SET);
    // A failed ftell and a size beyond int32_t both come out as 0, which callers cannot tell from
    // an empty file.
    if (end < 0 || end > INT32_MAX)
    {
        return 0;
    }
    return int32_t(end);
}

bool znFile::Write(const void* data, int32_t size, znFileHandle& handle) const
{
    // Pack entries are read-only: their stream is the pack itself.
    if (handle.closed || handle.kind != znFileHandle::KIND_LOOSE || data == nullptr || size < 0)
    {
        return false;
    }
    // A size of 0 succeeds, as nothing is asked for and nothing is written.
    return fwrite(data, 1, size_t(size), handle.stream) == size_t(size);
}

void znFile::Close(znFileHandle& handle) const
{
    // Makes a repeated close harmless, such as the destructor running after an explicit Close.
    if (handle.closed)
    {
        return;
    }
    if (handle.stream != nullptr)
    {
        fclose(handle.stream);
    }
    handle.stream = nullptr;
    handle.pack = nullptr;
    handle.entryIndex = -1;
    // Kind and sizes keep their old values, so Read, ReadLine, Eof, Size and Write test this flag
    // before they use the handle.
    handle.closed = true;
}

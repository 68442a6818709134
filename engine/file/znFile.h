#pragma once
// Every data file is read through here: a name is looked up in the pack first
// and read as a loose file otherwise. Writing always goes to loose files.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "engine/file/znPackEntry.h"
#include "engine/kernel/znModule.h"

class znFile;

// An open file, usually a local. Its destructor closes it, so it is not
// copyable: two copies would close one stream twice.
class znFileHandle
{
public:
    znFileHandle();
    ~znFileHandle();

    znFileHandle(const znFileHandle&) = delete;
    znFileHandle& operator=(const znFileHandle&) = delete;

    // Through gFile: OpenWrite when write is true, else OpenRead.
    bool Open(const char* name, bool write);

    bool IsClosed() const { return closed; }
    // KIND_PACK or KIND_LOOSE.
    int32_t GetKind() const { return kind; }
    // The directory index of a pack entry, -1 for a loose file.
    int32_t GetEntryIndex() const { return entryIndex; }

    static constexpr int32_t KIND_PACK = 0;
    static constexpr int32_t KIND_LOOSE = 1;

private:
    friend class znFile;

    bool closed;
    int32_t kind;
    FILE* stream;
    const znFile* pack;
    int32_t entryIndex;
    // Copied from the directory when opened, so the handle does not depend on
    // the directory staying as it was.
    int32_t entrySize;
    int32_t entryOffset;
    // Bytes of the entry consumed so far.
    int32_t bytesRead;
};

class znFile : public znModule
{
public:
    znFile();

    bool Init() override { return true; }
    bool Term() override { return true; }
    bool Refresh(float dt) override
    {
        (void)dt;
        return true;
    }
    bool Draw() override { return true; }
    const char* GetName() override { return "znFile"; }

    // Reads and checks the whole directory. A pack that cannot be opened or is
    // malformed is refused whole: false, and the directory stays as it was.
    // Safe to call on one thread while another looks names up.
    bool OpenPack(const char* path);
    // The first entry whose name equals the given one ignoring ASCII case; -1
    // when none does.
    int32_t FindEntry(const char* name) const;
    // The number of entries of the open pack (0 before one is opened).
    int32_t GetEntryCount() const { return count.load(); }

    bool OpenRead(znFileHandle& handle, const char* name) const;
    bool OpenWrite(znFileHandle& handle, const char* name) const;

    // 1 when all size bytes were read, else 0 with what there was stored. A
    // pack entry's reads stop at the entry's end.
    int32_t Read(void* buffer, int32_t size, znFileHandle& handle) const;
    // One line into buffer, at most limit - 1 bytes and a NUL. A CR directly
    // before a LF is dropped and the LF kept. When nothing is left the line
    // is empty, so loops on Eof must skip empty lines.
    void ReadLine(char* buffer, int32_t limit, znFileHandle& handle) const;
    // True at the end of the file or the entry, and after a short read or a
    // read error, so a loop until Eof always ends.
    bool Eof(znFileHandle& handle) const;
    // A loose file is rewound as a side effect. 0 when it cannot be told.
    int32_t Size(znFileHandle& handle) const;
    // True when all size bytes were written.
    bool Write(const void* data, int32_t size, znFileHandle& handle) const;
    void Close(znFileHandle& handle) const;

private:
    // The next byte, never past a pack entry's end.
    static bool TakeByte(znFileHandle& handle, int& c);
    // Looks at the next byte without taking it.
    static bool NextIsLineFeed(znFileHandle& handle);
    bool CopyEntry(const char* name, int32_t& index, znPackEntry& entry, char* packPath) const;

    mutable std::mutex lock;
    int32_t headerWord;
    // Set last when a pack is published, so a reader never sees more
    // entries than have been copied.
    std::atomic<int32_t> count;
    znPackEntry directory[PACK_MAX_ENTRIES];
    char path[260];
};

extern znFile gFile;

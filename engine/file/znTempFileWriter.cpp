/*
 * Streams bytes into a part file and renames it on commit. A failed open or write is remembered in
 * one flag, so checking Commit alone is enough.
 */
#include "engine/file/znTempFileWriter.h"

// The initialisers run in member order: mPartPath must exist before mStream opens it, and mStream
// before mGood tests it.
znTempFileWriter::znTempFileWriter(const std::string& path)
    : mPath(path), mPartPath(path + ".part"), mStream(fopen(mPartPath.c_str(), "wb")),
      mGood(mStream != nullptr)
{
}

znTempFileWriter::~znTempFileWriter()
{
    Discard();
}

bool znTempFileWriter::Write(const void* data, size_t size)
{
    mGood = mGood && fwrite(data, 1, size, mStream) == size;
    return mGood;
}

bool znTempFileWriter::Commit()
{
    if (mStream == nullptr)
    {
        return false;
    }
    // Closing flushes buffered bytes, so a full disk may show only here; its result counts like a
    // write's.
    const bool closed = fclose(mStream) == 0;
    mStream = nullptr;
    if (!mGood || !closed || rename(mPartPath.c_str(), mPath.c_str()) != 0)
    {
        remove(mPartPath.c_str());
        return false;
    }
    return true;
}

void znTempFileWriter::Discard()
{
    if (mStream != nullptr)
    {
        fclose(mStream);
        mStream = nullptr;
        remove(mPartPath.c_str());
    }
}

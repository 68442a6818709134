#pragma once
// Replacing a file so that a crash at any moment leaves either the whole old
// file or the whole new one: the settings store and the save file are written
// this way, and losing them to a half-written file would lose the player's
// progress.

#include <cstddef>
#include <functional>
#include <string>

namespace Platform
{

// Writes the bytes to a temporary file next to path ("<path>.<pid>.<n>.tmp"),
// flushes it to the disk, renames it over path and flushes the folder. The file
// keeps the permission bits of the one it replaces. On any failure before the
// rename the temporary file is removed, path is left as it was and the result
// is false. Safe to call from several threads at once.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

// The same for a copy of the whole file at from, read as it is written; false
// (and to left as it was) when from cannot be read.
bool CopyFileAtomically(const std::string& from, const std::string& to);

// Takes one piece of a file being written; false when it could not be
// written.
typedef std::function<bool(const void* data, size_t size)> AtomicFileSink;

// The same for contents made piece by piece: produce hands every piece to the
// sink and says whether all went well; false leaves path as it was.
bool WriteFileAtomically(const std::string& path, const std::function<bool(const AtomicFileSink&)>& produce);

// Removes the temporary files that writes of path left behind when their
// process died before the rename. Only call it while no other writer of path
// can be running: it cannot tell an abandoned temporary file from one being
// written. Whoever writes a file atomically sweeps it whenever it is sure to
// be the only writer: the registry under its file lock, the save at start
// under the single-instance lock, the pack tool before each file it writes.
void RemoveStaleTempFiles(const std::string& path);

} // namespace Platform

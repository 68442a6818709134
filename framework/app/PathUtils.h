#pragma once
// Free functions on file paths. Paths may use '\' or '/'; both separate.

#include <string>

namespace Tern
{

// The path made absolute against the base directory: "." steps at its start
// are dropped and ".." steps climb out of the base. A path with a drive
// ("C:...") or starting with '/' is returned unchanged. The result uses '\'
// when the path or the base does, else '/'.
std::string ResolvePathFrom(const std::string& path, const std::string& base);

// The text before the last '\' or '/' (with it when keepSlash is set); ""
// when there is none.
std::string GetFileDir(const std::string& path, bool keepSlash);
// Without one trailing '\' or '/'.
std::string RemoveTrailingSlash(const std::string& path);
// Ending in '\' (backslash set) or '/', unless it already ends in either. ""
// stays "".
std::string AddTrailingSlash(const std::string& path, bool backslash);

// Creates every directory of the path, outermost first. True when the whole
// path is a directory afterwards.
bool MakeDirectoryPath(const std::string& path);
// Removes the directory and everything below it, going on after a failure;
// true only when everything went. Symbolic links are removed, never followed,
// so nothing outside the tree is touched.
bool DeleteTree(const std::string& path);

} // namespace Tern

/*
 * Joins and trims path text, and creates or deletes whole folder trees through the Win32 file
 * calls. The text functions never look at the disk, and both kinds of slash are understood as
 * separators. ResolvePathFrom climbs with DropLastDirectory, which counts on the trailing slash
 * that AddTrailingSlash has put on the folder.
 */
#include "framework/app/PathUtils.h"

#include "platform/win32/FileSystem.h"

namespace Tern
{

namespace
{

bool IsSlash(char c)
{
    return c == '\\' || c == '/';
}

bool HasDrive(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':';
}

// Removes the base's last directory ("a/b/" becomes "a/"). False when there is
// none that can be climbed out of by dropping it: an empty base, a root, or
// one that already ends in "." or "..".
bool DropLastDirectory(std::string& base)
{
    if (base.empty())
    {
        return false;
    }
    // For "a/b/" end is 3 and start walks back to 2, so last is "b" and two characters remain. For
    // "/" both are 0 and last is empty, which stops the climb at the root.
    const size_t end = base.size() - 1; // the trailing slash
    size_t start = end;
    while (start > 0 && !IsSlash(base[start - 1]))
    {
        --start;
    }
    const std::string last = base.substr(start, end - start);
    if (last.empty() || last == "." || last == "..")
    {
        return false;
    }
    base.resize(start);
    return true;
}

} // namespace

std::string ResolvePathFrom(const std::string& path, const std::string& base)
{
    if (HasDrive(path) || (!path.empty() && path[0] == '/'))
    {
        return path;
    }
    // A single backslash in either argument turns all slashes of the joined result into
    // backslashes.
    const bool backslash = path.find('\\') != std::string::npos || base.find('\\') != std::string::npos;
    const char slash = backslash ? '\\' : '/';

    std::string drive;
    std::string folder = base;
    if (HasDrive(folder))
    {
        // The drive is set aside so that climbing cannot remove it; it is put back in front at the
        // end.
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    folder = AddTrailingSlash(folder, backslash);

    std::string rest = path;
    // Only leading "." and ".." steps are resolved: "../x/../y" from "a/b/" becomes "a/x/../y". An
    // empty rest also ends the loop.
    for (;;)
    {
        size_t end = 0;
        while (end < rest.size() && !IsSlash(rest[end]))
        {
            ++end;
        }
        const std::string step = rest.substr(0, end);
        const size_t next = end < rest.size() ? end + 1 : end;
        if (step == ".")
        {
            rest.erase(0, next);
        }
        else if (step == "..")
        {
            if (!DropLastDirectory(folder))
            {
                // A step that cannot be climbed is kept. With an empty base "../../x" stays as it
                // is, because the second ".." finds the first as the last directory and is
                // appended too.
                folder += "..";
                folder += slash;
            }
            rest.erase(0, next);
        }
        else
        {
            break;
        }
    }

    std::string result = drive + folder + rest;
    for (char& c : result)
    {
        if (IsSlash(c))
        {
            c = slash;
        }
    }
    return result;
}

std::string GetFileDir(const std::string& path, bool keepSlash)
{
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
    {
        return std::string();
    }
    // "a/b.txt" gives "a/" with keepSlash and "a" without.
    return path.substr(0, keepSlash ? slash + 1 : slash);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSlash(path.back()))
    {
        return path.substr(0, path.size() - 1);
    }
    return path;
}

std::string AddTrailingSlash(const std::string& path, bool backslash)
{
    // An empty path stays empty; a slash added to it would turn a relative path into the root.
    if (path.empty() || IsSlash(path.back()))
    {
        return path;
    }
    return path + (backslash ? '\\' : '/');
}

bool MakeDirectoryPath(const std::string& path)
{
    if (path.empty())
    {
        return false;
    }
    // Either slash separates: folders written with '/' are nested too.
    for (size_t i = 1; i < path.size(); ++i)
    {
        if (IsSlash(path[i]) && !IsSlash(path[i - 1]))
        {
            // "a/b/c" creates "a" and "a/b" here, and the whole path after the loop. Failures are
            // ignored because a parent that already exists reports one as well.
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
        }
    }
    CreateDirectoryA(path.c_str(), nullptr);
    // Asking for the attributes makes a folder that was already there a success, and a file of
    // that name a failure.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteTree(const std::string& path)
{
    // Refuses an empty path and any single character, so "/" or "." cannot start a delete.
    if (path.size() <= 1)
    {
        return false;
    }
    // A link given as the tree is removed itself: listing through it would
    // empty the folder it leads to.
    const DWORD rootAttributes = GetFileAttributesA(RemoveTrailingSlash(path).c_str());
    if (rootAttributes != INVALID_FILE_ATTRIBUTES && (rootAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    {
        return DeleteFileA(RemoveTrailingSlash(path).c_str()) != FALSE;
    }

    const std::string folder = AddTrailingSlash(path, true);
    // Remembers a failure while the walk goes on: each delete stands before "&& ok", so an earlier
    // failure does not skip it.
    bool ok = true;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
            {
                continue;
            }
            const std::string entry = folder + name;
            // Tested before the directory flag, since a link to a folder carries both.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            {
                // Unlinked, never entered: it may lead out of the tree.
                ok = DeleteFileA(entry.c_str()) != FALSE && ok;
            }
            else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            {
                ok = DeleteTree(entry) && ok;
            }
            else
            {
                ok = DeleteFileA(entry.c_str()) != FALSE && ok;
            }
        } while (FindNextFileA(search, &found));
        // Closed before the removal below, because an open search can keep the folder from going
        // away.
        FindClose(search);
    }
    // Comes after the entries, as only an empty folder can be removed; the recursion clears
    // subfolders the same way.
    return RemoveDirectoryA(folder.c_str()) != FALSE && ok;
}

} // namespace Tern

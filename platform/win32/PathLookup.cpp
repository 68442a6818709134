#include "platform/win32/PathLookup.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace Platform
{

namespace
{

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// ASCII-only letter case folding: bytes from 0x80 up compare as they are.
bool EqualsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
        {
            return false;
        }
    }
    return true;
}

// The entry of the folder whose name equals the wanted one but for letter
// case. When several do, the byte-wise smallest wins, so the answer does not
// depend on the order the file system lists them in.
bool FindNoCase(const std::string& folder, const std::string& wanted, std::string& found)
{
    DIR* const dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
    {
        return false;
    }
    bool any = false;
    while (const dirent* const entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (EqualsNoCase(name, wanted) && (!any || name < found))
        {
            found = name;
            any = true;
        }
    }
    closedir(dir);
    return any;
}

} // namespace

std::string ResolvePath(const std::string& name)
{
    std::string written = name;
    for (char& c : written)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    if (written.empty() || Exists(written))
    {
        return written;
    }

    std::string result;
    if (written[0] == '/')
    {
        result = "/";
    }
    bool lost = false;
    size_t start = 0;
    while (start < written.size())
    {
        size_t end = written.find('/', start);
        if (end == std::string::npos)
        {
            end = written.size();
        }
        const std::string component = written.substr(start, end - start);
        start = end + 1;
        if (component.empty())
        {
            continue;
        }

        const std::string folder = result;
        std::string chosen = component;
        if (!lost && !Exists(folder + component))
        {
            std::string found;
            if (FindNoCase(folder, component, found))
            {
                chosen = found;
            }
            else
            {
                // Nothing below a missing folder can exist: stop searching.
                lost = true;
            }
        }
        result += chosen;
        result += '/';
    }

    // Every component added a '/'; keep it only where the name had one.
    if (!result.empty() && result != "/" && written.back() != '/')
    {
        result.pop_back();
    }
    return result;
}

FILE* OpenFile(const char* name, const char* mode)
{
    if (name == nullptr || mode == nullptr)
    {
        errno = EINVAL;
        return nullptr;
    }
    return fopen(ResolvePath(name).c_str(), mode);
}

} // namespace Platform

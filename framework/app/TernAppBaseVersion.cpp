// Product versions. Program files carry no version resource on this system:
// the program's own file answers the version it was built as, any other
// file none.

#include <filesystem>
#include <system_error>
#include <vector>

#include "framework/app/BuildVersion.h"
#include "framework/app/TernAppBase.h"
#include "platform/win32/Module.h"

namespace Tern
{

namespace
{

// Both paths name one existing file, however they are spelled.
bool IsSameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    const std::filesystem::path a = std::filesystem::canonical(first, error);
    if (error)
    {
        return false;
    }
    const std::filesystem::path b = std::filesystem::canonical(second, error);
    return !error && a == b;
}

} // namespace

std::string TernAppBase::GetProgramPath()
{
    std::vector<char> buffer(4096, '\0');
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size())
    {
        return std::string();
    }
    return std::string(buffer.data(), length);
}

std::string TernAppBase::GetProductVersion(const std::string& path)
{
    const std::string own = GetProgramPath();
    if (path.empty() || own.empty() || !IsSameFile(path, own))
    {
        return std::string();
    }
    return KRV_BUILD_VERSION;
}

} // namespace Tern

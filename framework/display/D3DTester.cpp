/*
 * Runs the start-up test of the 3D device and keeps its verdict in the registry for later starts.
 * Run leads the way: it tests the device, goes on to the render tests if that succeeds, stores the
 * results when asked to, releases the objects and then passes the verdict through the demo. A
 * stored verdict only counts for the same cache version, memory limits and display, so the limits
 * have to be set before Run. Failures inside the tests travel either as a reason text with a false
 * result or as a TestException.
 */
#include "framework/display/D3DTester.h"

#include <cstring>

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/app/TernAppBase.h"
#include "framework/display/DXErrorName.h"
#include "platform/win32/PathLookup.h"
#include "platform/win32/Registry.h"

namespace Tern
{

// Selects the texel format D3DTestImage::DrawPiece uploads: 8888 when true, 4444 when false. It
// has to match the texture handed to that method.
bool gTest8888Textures = false;

namespace
{

// Results stored under another number are ignored by ReadCachedResults, so raising it makes old
// verdicts invalid.
const DWORD kCacheVersion = 2;
// The longest stored text read back, its zero included.
const DWORD kTextBufferSize = 4096;
// Lines of a card list longer than this are tested in pieces.
const int kCardLineBufferSize = 4000;

// A DWORD value that reads and equals expected.
bool ReadsAs(HKEY key, const char* name, DWORD expected)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    return RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
               ERROR_SUCCESS &&
           value == expected;
}

// A stored text up to its first zero; false when it cannot be read whole.
bool ReadText(HKEY key, const char* name, std::string* text)
{
    char buffer[kTextBufferSize];
    DWORD size = sizeof(buffer);
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
    {
        return false;
    }
    // A registry string need not end in a zero, so the search stops at the number of bytes
    // actually read.
    const size_t length = strnlen(buffer, std::min<size_t>(size, sizeof(buffer)));
    text->assign(buffer, length);
    return true;
}

void WriteDword(HKEY key, const char* name, DWORD value)
{
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

void WriteText(HKEY key, const char* name, const std::string& text)
{
    // The size counts the closing zero. An empty text is thus stored as one byte, and the value
    // exists even when there was nothing to report.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
}

// Clears the caller's pointer as well, which makes a second release of the same member do nothing.
template <typename T> void Release(T*& object)
{
    if (object != nullptr)
    {
        object->Release();
        object = nullptr;
    }
}

bool PlayingDemo()
{
    return gAppBase != nullptr && gAppBase->mPlayingDemo;
}

} // namespace

D3DTester::TestException::TestException(const std::string& message) : mMessage(message) {}

D3DTester::TestException::~TestException() {}

const char* D3DTester::TestException::what() const noexcept
{
    return mMessage.c_str();
}

D3DTester::D3DTester()
    : mDD(nullptr), mPrimarySurface(nullptr), mTextureSurface1(nullptr), mTextureSurface2(nullptr),
      mD3D(nullptr), mD3DDevice(nullptr), mRegKey(nullptr), mDisplayGUID(), mMinVidMemory(0),
      mRecVidMemory(0), mWriteResults(false), mFirstRun(false), mDriverYear(0), mStoredChoiceStale(false)
{
}

D3DTester::~D3DTester()
{
    ReleaseObjects();
}

void D3DTester::SetVideoMemoryLimits(uint32_t minimum, uint32_t recommended)
{
    mMinVidMemory = minimum;
    mRecVidMemory = recommended;
}

void D3DTester::Run(HWND window, IDirectDraw7* dd)
{
    const bool playingDemo = PlayingDemo();
    if (!playingDemo)
    {
        mWriteResults = false;
        if (TestDevice(window, dd))
        {
            RunRenderTests();
        }
        else if (!mWriteResults)
        {
            // The device test failed without asking for its results to be stored. Whether this is
            // a first run is then read from the registry, where any earlier stored verdict left a
            // FailureReason; this has to happen before WriteResults creates that value.
            DWORD size = 0;
            mFirstRun = mRegKey == nullptr || RegQueryValueExA(mRegKey, "FailureReason", nullptr, nullptr,
                                                               nullptr, &size) != ERROR_SUCCESS;
            mWriteResults = true;
        }
        if (mWriteResults)
        {
            WriteResults();
        }
        ReleaseObjects();
    }

    if (gAppBase != nullptr)
    {
        // Passed on only after the tests, when the verdict is final. While a demo plays, the tests
        // are skipped altogether and these calls are the only steps that touch the verdict.
        gAppBase->DemoSyncString(&mFailureReason);
        gAppBase->DemoSyncString(&mWarning);
        gAppBase->DemoSyncBool(&mFirstRun);
    }
    // A verdict replayed from a demo changes nothing stored.
    mStoredChoiceStale = mFirstRun && !playingDemo;
}

bool D3DTester::ReadCachedResults()
{
    // Assumed until every stored value has been read and matches; each early return below leaves
    // it set.
    mFirstRun = true;
    if (mRegKey == nullptr)
    {
        return false;
    }
    if (!ReadsAs(mRegKey, "Version", kCacheVersion) || !ReadsAs(mRegKey, "MinVidMemory", mMinVidMemory) ||
        !ReadsAs(mRegKey, "RecVidMemory", mRecVidMemory))
    {
        return false;
    }
    GUID stored = {};
    DWORD size = sizeof(stored);
    // The size is checked as well, since a shorter value would read without error and leave the
    // rest of the GUID at zero.
    if (RegQueryValueExA(mRegKey, "DisplayGUID", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size) !=
            ERROR_SUCCESS ||
        size != sizeof(stored) || stored != mDisplayGUID)
    {
        return false;
    }
    if (!ReadText(mRegKey, "FailureReason", &mFailureReason) || !ReadText(mRegKey, "Warning", &mWarning))
    {
        return false;
    }
    mFirstRun = false;
    return true;
}

void D3DTester::WriteResults()
{
    if (mRegKey == nullptr)
    {
        return;
    }
    WriteDword(mRegKey, "Version", kCacheVersion);
    WriteDword(mRegKey, "MinVidMemory", mMinVidMemory);
    WriteDword(mRegKey, "RecVidMemory", mRecVidMemory);
    RegSetValueExA(mRegKey, "DisplayGUID", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&mDisplayGUID),
                   sizeof(mDisplayGUID));
    WriteText(mRegKey, "FailureReason", mFailureReason);
    WriteText(mRegKey, "Warning", mWarning);
}

// Safe to repeat: members are null after the first call, so the destructor finds nothing left
// after a complete Run.
void D3DTester::ReleaseObjects()
{
    Release(mDD);
    Release(mD3D);
    Release(mD3DDevice);
    Release(mPrimarySurface);
    Release(mTextureSurface1);
    Release(mTextureSurface2);
    if (mRegKey != nullptr)
    {
        RegCloseKey(mRegKey);
        mRegKey = nullptr;
    }
}

// The refusal list comes first and wins over everything else. If the list of allowed cards can be
// opened, it alone decides, so a card missing from it is refused even with a 2003 driver. The
// driver year and the maker names count only without that list.
bool D3DTester::IsSupportedCard(const char* description)
{
    if (FILE* const refused = Platform::OpenFile("vhwb.dat", "r"))
    {
        const bool listed = CardListMatches(refused, description);
        fclose(refused);
        if (listed)
        {
            return false;
        }
    }
    if (FILE* const allowed = Platform::OpenFile("vhw.dat", "r"))
    {
        const bool listed = CardListMatches(allowed, description);
        fclose(allowed);
        return listed;
    }
    // The blank after "ati" is needed: without it, a name such as "Creative" would match.
    return mDriverYear >= 2002 || FindNoCase(description, "nvidia") >= 0 ||
           FindNoCase(description, "radeon") >= 0 || FindNoCase(description, "ati ") >= 0;
}

bool D3DTester::CardListMatches(FILE* file, const char* description)
{
    char line[kCardLineBufferSize];
    while (!feof(file))
    {
        if (fgets(line, sizeof(line), file) == nullptr)
        {
            break;
        }
        const std::string pattern = TrimWhitespace(line);
        // The line is searched for within the description, not the other way round, so a short
        // line covers a whole family of cards. Blank lines are passed over.
        if (!pattern.empty() && FindNoCase(description, pattern.c_str()) >= 0)
        {
            return true;
        }
    }
    return false;
}

// Returns false, and Warn returns true, so a test can record its text and end in a single return
// statement. Each call replaces the text recorded before.
bool D3DTester::Fail(const std::string& reason)
{
    mFailureReason = reason;
    return false;
}

bool D3DTester::Warn(const std::string& warning)
{
    mWarning = warning;
    return true;
}

void D3DTester::ThrowDXError(HRESULT hr, const char* operation)
{
    // Every non-negative code counts as success, including results such as S_FALSE.
    if (hr >= 0)
    {
        return;
    }
    throw TestException(std::string("DXError - ") + operation + ": " + DXErrorName(hr));
}

} // namespace Tern

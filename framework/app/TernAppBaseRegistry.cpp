#include <climits>
#include <cmath>
#include <vector>

#include "framework/app/DemoCommand.h"
#include "framework/app/TernAppBase.h"
#include "platform/win32/Registry.h"

namespace Tern
{

namespace
{

void PutLittleEndian32(uint32_t value, uint8_t* out)
{
    out[0] = static_cast<uint8_t>(value & 0xFF);
    out[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    out[2] = static_cast<uint8_t>((value >> 16) & 0xFF);
    out[3] = static_cast<uint8_t>((value >> 24) & 0xFF);
}

uint32_t GetLittleEndian32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
           (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

// Volumes go to the registry in hundredths. Rounded, not truncated: 0.29 x 100
// is 28.999... in floating point and would lose a step on every save.
int32_t VolumeToStored(double volume)
{
    if (!(volume > 0.0))
    {
        return 0;
    }
    if (volume >= 1.0)
    {
        return 100;
    }
    return static_cast<int32_t>(std::lround(volume * 100.0));
}

// A hand-edited or foreign value must not give a volume outside 0..1.
double StoredToVolume(int32_t stored)
{
    if (stored <= 0)
    {
        return 0.0;
    }
    if (stored >= 100)
    {
        return 1.0;
    }
    return stored * 0.01;
}

} // namespace

void TernAppBase::OpenRegistryPath(const std::string& valueName, std::string* keyPath,
                                   std::string* name) const
{
    *keyPath = "SOFTWARE\\" + mRegistryKey;
    const std::string::size_type slash = valueName.rfind('\\');
    if (slash == std::string::npos)
    {
        *name = valueName;
        return;
    }
    keyPath->append("\\").append(valueName, 0, slash);
    *name = valueName.substr(slash + 1);
}

bool TernAppBase::RegistryWrite(const std::string& valueName, DWORD type, const uint8_t* data, DWORD length)
{
    if (mRegistryKey.empty())
    {
        return false;
    }
    bool result = false;
    if (DemoPlaybackRegistryWrite(&result))
    {
        return result;
    }

    std::string keyPath;
    std::string name;
    OpenRegistryPath(valueName, &keyPath, &name);

    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
    {
        char keyClass[] = "Key";
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, keyClass, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        {
            key = nullptr;
        }
    }
    if (key != nullptr)
    {
        // A value the store refused (full disk, too large) is a failed write.
        result = RegSetValueExA(key, name.c_str(), 0, type, data, length) == ERROR_SUCCESS;
        RegCloseKey(key);
    }

    DemoRecordRegistryWrite(result);
    return result;
}

bool TernAppBase::RegistryWriteString(const std::string& valueName, const std::string& value)
{
    return RegistryWrite(valueName, REG_SZ, reinterpret_cast<const uint8_t*>(value.data()),
                         static_cast<DWORD>(value.size()));
}

bool TernAppBase::RegistryWriteInteger(const std::string& valueName, int32_t value)
{
    uint8_t bytes[4];
    PutLittleEndian32(static_cast<uint32_t>(value), bytes);
    return RegistryWrite(valueName, REG_DWORD, bytes, 4);
}

bool TernAppBase::RegistryWriteBoolean(const std::string& valueName, bool value)
{
    return RegistryWriteInteger(valueName, value ? 1 : 0);
}

bool TernAppBase::RegistryWriteData(const std::string& valueName, const uint8_t* data, DWORD length)
{
    return RegistryWrite(valueName, REG_BINARY, data, length);
}

bool TernAppBase::RegistryRead(const std::string& valueName, DWORD* type, uint8_t* data, DWORD* length)
{
    if (mRegistryKey.empty())
    {
        return false;
    }
    const DWORD capacity = (data != nullptr && length != nullptr) ? *length : 0;

    bool found = false;
    if (DemoPlaybackRegistryRead(type, data, length, &found))
    {
        return found;
    }

    std::string keyPath;
    std::string name;
    OpenRegistryPath(valueName, &keyPath, &name);

    DWORD gotType = REG_NONE;
    DWORD gotLength = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS)
    {
        // Never a null buffer: with one the store only reports the size.
        uint8_t spare = 0;
        uint8_t* const target = capacity > 0 ? data : &spare;
        DWORD size = capacity;
        const LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &gotType, target, &size);
        if (status == ERROR_SUCCESS)
        {
            found = true;
            gotLength = size;
        }
        else if (status == ERROR_MORE_DATA)
        {
            // Too long for the caller: hand over what fits and report it as
            // not found, so nobody takes a cut value for the whole one.
            std::vector<uint8_t> whole(size);
            DWORD wholeSize = size;
            if (RegQueryValueExA(key, name.c_str(), nullptr, &gotType, whole.data(), &wholeSize) ==
                ERROR_SUCCESS)
            {
                gotLength = wholeSize < capacity ? wholeSize : capacity;
                for (DWORD i = 0; i < gotLength; ++i)
                {
                    data[i] = whole[i];
                }
                found = wholeSize <= capacity;
            }
        }
        RegCloseKey(key);
    }

    if (type != nullptr)
    {
        *type = gotType;
    }
    if (length != nullptr)
    {
        *length = gotLength;
    }
    DemoRecordRegistryRead(found, gotType, data, gotLength);
    return found;
}

bool TernAppBase::RegistryReadInteger(const std::string& valueName, int32_t* value)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    DWORD type = REG_NONE;
    DWORD length = 4;
    if (!RegistryRead(valueName, &type, bytes, &length) || type != REG_DWORD || length != 4)
    {
        return false;
    }
    *value = static_cast<int32_t>(GetLittleEndian32(bytes));
    return true;
}

bool TernAppBase::RegistryReadBoolean(const std::string& valueName, bool* value)
{
    int32_t stored = 0;
    if (!RegistryReadInteger(valueName, &stored))
    {
        return false;
    }
    *value = stored != 0;
    return true;
}

bool TernAppBase::RegistryReadData(const std::string& valueName, uint8_t* data, DWORD* length)
{
    DWORD type = REG_NONE;
    return RegistryRead(valueName, &type, data, length) && type == REG_BINARY;
}

bool TernAppBase::RegistryEraseValue(const std::string& valueName)
{
    if (mRegistryKey.empty())
    {
        return false;
    }
    std::string keyPath;
    std::string name;
    OpenRegistryPath(valueName, &keyPath, &name);

    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
    {
        return false;
    }
    const bool erased = RegDeleteValueA(key, name.c_str()) == ERROR_SUCCESS;
    RegCloseKey(key);
    return erased;
}

void TernAppBase::SaveSettings()
{
    RegistryWriteInteger("MusicVolume", VolumeToStored(mMusicVolume));
    RegistryWriteInteger("SfxVolume", VolumeToStored(mSfxVolume));
    // Only the player's own muting is kept; minimising mutes automatically.
    RegistryWriteInteger("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    RegistryWriteInteger("ScreenMode", mWindowed ? 0 : 1);
    RegistryWriteInteger("PreferredX", mPreferredX);
    RegistryWriteInteger("PreferredY", mPreferredY);
    RegistryWriteInteger("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteBoolean("WaitForVSync", mWaitForVSync);
}

void TernAppBase::LoadSettings()
{
    // Set first, so Shutdown saves even when nothing could be read.
    mSettingsRead = true;

    mRegistryKey = GetString("RegistryKey", mRegistryKey);
    if (mRegistryKey.empty())
    {
        return;
    }

    int32_t value = 0;
    if (RegistryReadInteger("MusicVolume", &value))
    {
        mMusicVolume = StoredToVolume(value);
    }
    if (RegistryReadInteger("SfxVolume", &value))
    {
        mSfxVolume = StoredToVolume(value);
    }
    if (RegistryReadInteger("Muted", &value))
    {
        // One level of the player's own muting is all that is ever stored.
        mMuteCount = value > 0 ? 1 : 0;
    }
    if (RegistryReadInteger("ScreenMode", &value))
    {
        mWindowed = value == 0;
    }
    if (RegistryReadInteger("PreferredX", &value))
    {
        mPreferredX = value;
    }
    if (RegistryReadInteger("PreferredY", &value))
    {
        mPreferredY = value;
    }
    if (RegistryReadInteger("CustomCursors", &value))
    {
        EnableCustomCursors(value != 0);
    }
    bool waitForVSync = false;
    if (RegistryReadBoolean("WaitForVSync", &waitForVSync))
    {
        mWaitForVSync = waitForVSync;
    }
    if (RegistryReadInteger("InProgress", &value))
    {
        mLastShutdownWasGraceful = value == 0;
    }

    if (!mIsScreenSaver)
    {
        RegistryWriteInteger("InProgress", 1);
    }
}

// Demo hooks. While no demo is recorded or played back they do nothing and
// the registry is used as it is; a missing or mismatched record ends the
// playback and the operation runs on the registry.
//
// Record layout (after the record head): a 0 bit (long command), the 5-bit
// command, then command 12: 1 bit result; command 11: 1 bit found and, when
// found, a 32-bit type, a 32-bit length and that many bytes.

bool TernAppBase::DemoPlaybackRegistryWrite(bool* result)
{
    if (!IsReplayingDemo() || !ExpectDemoRecord(DEMO_REGISTRY_WRITE))
    {
        return false;
    }
    *result = mDemoBuffer.ReadBits(1, false) != 0;
    return true;
}

void TernAppBase::DemoRecordRegistryWrite(bool result)
{
    if (!mRecordingDemo)
    {
        return;
    }
    WriteDemoLongCommand(DEMO_REGISTRY_WRITE);
    mDemoBuffer.WriteBits(result ? 1 : 0, 1);
}

bool TernAppBase::DemoPlaybackRegistryRead(DWORD* type, uint8_t* data, DWORD* length, bool* found)
{
    if (!IsReplayingDemo() || !ExpectDemoRecord(DEMO_REGISTRY_READ))
    {
        return false;
    }
    const DWORD capacity = (data != nullptr && length != nullptr) ? *length : 0;
    *found = false;
    if (length != nullptr)
    {
        *length = 0;
    }
    if (mDemoBuffer.ReadBits(1, false) == 0)
    {
        return true;
    }
    const DWORD recordedType = mDemoBuffer.ReadLong();
    const DWORD recordedLength = mDemoBuffer.ReadLong();
    // Every recorded byte is consumed, even those that do not fit the
    // caller's buffer, so the stream stays in step; a record cut short by
    // the end of the file stops at the end.
    DWORD copied = 0;
    for (DWORD i = 0; i < recordedLength && !mDemoBuffer.AtEnd(); ++i)
    {
        const uint8_t byte = mDemoBuffer.ReadByte();
        if (i < capacity)
        {
            data[i] = byte;
            ++copied;
        }
    }
    if (type != nullptr)
    {
        *type = recordedType;
    }
    if (length != nullptr)
    {
        *length = copied;
    }
    *found = recordedLength <= capacity;
    return true;
}

void TernAppBase::DemoRecordRegistryRead(bool found, DWORD type, const uint8_t* data, DWORD length)
{
    if (!mRecordingDemo)
    {
        return;
    }
    // What the caller got, not what the store holds: a value too long for
    // the caller's buffer is recorded as not found.
    WriteDemoLongCommand(DEMO_REGISTRY_READ);
    mDemoBuffer.WriteBits(found ? 1 : 0, 1);
    if (!found)
    {
        return;
    }
    mDemoBuffer.WriteLong(type);
    mDemoBuffer.WriteLong(length);
    if (length > 0 && length <= static_cast<DWORD>(INT_MAX))
    {
        mDemoBuffer.WriteBytes(data, static_cast<int>(length));
    }
}

} // namespace Tern

/*
 * Opens devices, files, sources and sounds, choosing device and format from two small tables. A
 * sound is built in order: a device, a memory file, a source opened from that file, then a stream
 * that joins source and device. Each object starts with a count of zero, so the caller must ref
 * what it gets.
 */
#include <cstring>

#include "platform/audio/Adr.h"
#include "platform/audio/OggSource.h"
#include "platform/audio/SDLAudioOutput.h"
#include "platform/audio/WavHeader.h"
#include "platform/audio/WavSource.h"

namespace
{

adr::AudioDevice* OpenOutputDevice()
{
    Platform::SDLAudioOutput& output = Platform::SDLAudioOutput::Get();
    // The device releases the output when it goes, so it is built only after Acquire succeeds.
    return output.Acquire() ? new adr::AudioDevice(output) : nullptr;
}

adr::AudioDevice* OpenTestDevice()
{
    return new adr::AudioDevice();
}

struct DeviceEntry
{
    const char* name;
    adr::AudioDevice* (*open)();
};

const DeviceEntry kDevices[] = {
    {"", OpenOutputDevice},
    {"autodetect", OpenOutputDevice},
    {"test", OpenTestDevice},
};

adr::SampleSource* OpenWav(adr::File& file)
{
    return Platform::WavSource::Open(file);
}

adr::SampleSource* OpenOgg(adr::File& file)
{
    return Platform::OggSource::Open(file);
}

struct FormatEntry
{
    adr::FileFormat format;
    bool (*matches)(const uint8_t* data, size_t size);
    adr::SampleSource* (*open)(adr::File& file);
};

const FormatEntry kFormats[] = {
    {adr::FF_WAV, Platform::WavHeader::Matches, OpenWav},
    {adr::FF_OGG, Platform::OggSource::Matches, OpenOgg},
};

} // namespace

adr::AudioDevice* AdrOpenDevice(const char* name, const char* parameters)
{
    (void)parameters;
    const char* const wanted = name != nullptr ? name : "";
    for (const DeviceEntry& entry : kDevices)
    {
        if (strcmp(entry.name, wanted) == 0)
        {
            return entry.open();
        }
    }
    return nullptr;
}

adr::File* AdrCreateMemoryFile(const void* buffer, int size)
{
    // A null buffer with size 0 passes and gives an empty file.
    if (size < 0 || (buffer == nullptr && size > 0))
    {
        return nullptr;
    }
    return new adr::File(buffer, size_t(size));
}

adr::SampleSource* AdrOpenSampleSourceFromFile(adr::File* file, int format)
{
    if (file == nullptr)
    {
        return nullptr;
    }
    for (const FormatEntry& entry : kFormats)
    {
        // Only autodetection looks at the bytes; a named format picks its row unchecked. The first
        // match decides: if its open returns null, no later row is tried.
        const bool wanted =
            format == adr::FF_AUTODETECT ? entry.matches(file->data(), file->size()) : format == entry.format;
        if (wanted)
        {
            return entry.open(*file);
        }
    }
    return nullptr;
}

adr::OutputStream* AdrOpenSound(adr::AudioDevice* device, adr::SampleSource* source, bool streaming)
{
    if (device == nullptr || source == nullptr)
    {
        return nullptr;
    }
    return new adr::OutputStream(*device, *source, streaming);
}

#pragma once
// The sound library's four entry points and its reference-counted objects.
// Every object a call returns has no owner yet: the caller's ref owns it.

#include "platform/audio/AdrAudioDevice.h"
#include "platform/audio/AdrFile.h"
#include "platform/audio/AdrOutputStream.h"
#include "platform/audio/AdrSampleSource.h"

namespace adr
{

enum FileFormat
{
    FF_AUTODETECT = 0,
    FF_WAV = 1,
    FF_OGG = 2,
};

} // namespace adr

// name null, "" or "autodetect": the platform's output; "test": a device with
// no thread, driven by Render. Null when there is no such device.
adr::AudioDevice* AdrOpenDevice(const char* name, const char* parameters);
// Copies the bytes; null for a negative size or missing bytes.
adr::File* AdrCreateMemoryFile(const void* buffer, int size);
// FF_AUTODETECT finds WAV or Ogg Vorbis from the bytes; null when the file is
// neither or is malformed.
adr::SampleSource* AdrOpenSampleSourceFromFile(adr::File* file, int format);
// Not streamed: decoded whole now; streamed: decoded while it plays.
adr::OutputStream* AdrOpenSound(adr::AudioDevice* device, adr::SampleSource* source, bool streaming);

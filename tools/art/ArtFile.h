#pragma once
// How the content generators put files into the data folder: whole or not at
// all (a killed or failed build never leaves a cut file under the name), with
// the folders made on the way, and a message on failure.

#include <cstddef>
#include <string>

class PictureCanvas;

class ArtFile
{
public:
    // `tool` prefixes the error message.
    static bool Write(const char* tool, const std::string& path, const void* bytes, size_t size);
    // The canvas as a 32-bit top-first TGA.
    static bool WritePicture(const char* tool, const std::string& path, const PictureCanvas& picture);
};

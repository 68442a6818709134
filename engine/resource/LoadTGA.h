#pragma once
// The engine's TGA reader: every engine image is loaded through it.

namespace Tern
{
class DDImage;
}

// A surface image on the application's display, or null when the file is
// missing or not a picture we read.
Tern::DDImage* LoadTGA(const char* fileName);

#pragma once
// Pictures compiled into the program, TGA bytes drawn by tools/gen_art: the
// loading picture (resource "IDR_TGA" 107) and the window icon.

extern const unsigned char kLoadingPicture[];
extern const unsigned int kLoadingPictureSize;
extern const unsigned char kWindowIcon[];
extern const unsigned int kWindowIconSize;

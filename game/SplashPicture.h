#pragma once
// The loading picture's TGA bytes, written at build time by
// tools/placeholder_content.

extern const unsigned char kSplashPicture[];
extern const unsigned int kSplashPictureSize;

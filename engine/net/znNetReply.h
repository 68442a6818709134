#pragma once

// The caller's reply record: mText holds mCapacity characters and a NUL.
struct znNetReply
{
    char* mText = nullptr;
    int mCapacity = 0;
};

#pragma once
// A named queue of draw commands at a depth; the renderer paints the deepest
// layer first and empties every layer each frame.

#include <cstdint>

#include "engine/layer/znDrawCommand.h"

class znLayer
{
public:
    znLayer() = default;
    ~znLayer();

    // The live list links the layer itself.
    znLayer(const znLayer&) = delete;
    znLayer& operator=(const znLayer&) = delete;

    // A live layer is destroyed first. The name is kept, not copied.
    void Create(const char* name, int capacity, int depth);
    // Idempotent.
    void Destroy();

    // Null when the layer is full (the command is dropped for this frame).
    znDrawCommand* Push(znImage* image, int srcX, int srcY, int srcWidth, int srcHeight, int x, int y,
                        float alpha, uint32_t color);
    znDrawCommand* PushRotated(znImage* image, int srcX, int srcY, int srcWidth, int srcHeight, int x, int y,
                               float alpha, uint32_t color, float scale, float angle);
    znDrawCommand* PushScaled(znImage* image, int srcX, int srcY, int srcWidth, int srcHeight, int x, int y,
                              float alpha, uint32_t color, float scaleX, float scaleY);
    znDrawCommand* PushStretched(znImage* image, int srcX, int srcY, int srcWidth, int srcHeight, int x,
                                 int y, int destWidth, int destHeight, float alpha, uint32_t color);
    void Clear() { mCount = 0; }

    int mCapacity = 0;
    int mCount = 0;
    int mDepth = 0;
    const char* mName = nullptr;
    // Owned, mCapacity records; null while the layer is not live.
    znDrawCommand* mCommands = nullptr;

    // Neighbours in zn2DPopC's live list, deepest first.
    znLayer* mPrev = nullptr;
    znLayer* mNext = nullptr;
    // In that list. A layer that outlives the renderer (a static one at
    // exit) is let go by it and must not call it again.
    bool mLinked = false;
};

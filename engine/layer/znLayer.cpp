/*
 * A fixed-capacity queue of drawing commands at one depth. Create allocates the storage and links
 * the layer into g2DPopC's list; pushes fill it until RenderLayers paints and empties it. The
 * other push methods go through Push and add their flag and numbers to the command it returns. A
 * full or uncreated layer drops the command and returns null.
 */
#include "engine/layer/znLayer.h"

#include <new>

#include "engine/layer/zn2DPopC.h"

namespace
{

constexpr uint32_t PLAIN_COLOR = 0xFFFFFFFF;

// Out-of-range alphas would wrap in the colour's top byte; NaN counts as 0.
float ClampAlpha(float alpha)
{
    // Written as a negation because every ordered comparison with NaN is false, which sends NaN
    // into this branch.
    if (!(alpha > 0.0f))
    {
        return 0.0f;
    }
    return alpha < 1.0f ? alpha : 1.0f;
}

// A rotated or scaled command: its flag and its two numbers.
znDrawCommand* WithExtras(znDrawCommand* command, bool znDrawCommand::*flag, float extra1, float extra2)
{
    // Push returns null when the layer is full; that null is passed on to the caller.
    if (command != nullptr)
    {
        command->*flag = true;
        command->mExtra1 = extra1;
        command->mExtra2 = extra2;
    }
    return command;
}

} // namespace

znLayer::~znLayer()
{
    Destroy();
}

void znLayer::Create(const char* name, int capacity, int depth)
{
    // Frees and unlinks an earlier creation, so the layer is never listed twice and is sorted in
    // again by its new depth.
    Destroy();
    // A negative count would turn into a huge size in the cast below.
    if (capacity < 0)
    {
        capacity = 0;
    }
    mCommands = new (std::nothrow) znDrawCommand[static_cast<size_t>(capacity)];
    // A failed allocation leaves capacity 0 and the layer unlinked, so every push returns null.
    mCapacity = mCommands != nullptr ? capacity : 0;
    mCount = 0;
    mName = name;
    mDepth = depth;
    if (mCommands != nullptr)
    {
        g2DPopC.LinkLayer(this);
    }
}

void znLayer::Destroy()
{
    // Null means never created or already destroyed, so repeated calls do nothing.
    if (mCommands == nullptr)
    {
        return;
    }
    if (mLinked)
    {
        g2DPopC.UnlinkLayer(this);
    }
    delete[] mCommands;
    mCommands = nullptr;
    mCapacity = 0;
    mCount = 0;
}

znDrawCommand* znLayer::Push(znImage* image, int srcX, int srcY, int srcWidth, int srcHeight, int x, int y,
                             float alpha, uint32_t color)
{
    if (mCount >= mCapacity)
    {
        return nullptr;
    }
    // Slots are reused after each render, so the whole command is reset; an old mRotate or
    // mStretch would otherwise still apply.
    znDrawCommand* command = &mCommands[mCount++];
    *command = znDrawCommand();
    command->mImage = image;
    command->mSrcX = srcX;
    command->mSrcY = srcY;
    command->mSrcWidth = srcWidth;
    command->mSrcHeight = srcHeight;
    command->mX = x;
    command->mY = y;

    alpha = ClampAlpha(alpha);
    // Opaque white leaves an image unchanged, so mColorize stays off.
    if (alpha == 1.0f && color == PLAIN_COLOR)
    {
        command->mColor = color;
        return command;
    }
    command->mColorize = true;
    // The alpha replaces the top byte of the given colour. White at alpha 0.5 gives 127.5, cut to
    // 127, and so 0x7FFFFFFF.
    command->mColor = (static_cast<uint32_t>(alpha * 255.0f) << 24) | (color & 0x00FFFFFF);
    return command;
}

znDrawCommand* znLayer::PushRotated(znImage* image, int srcX, int srcY, int srcWidth, int srcHeight, int x,
                                    int y, float alpha, uint32_t color, float scale, float angle)
{
    return WithExtras(Push(image, srcX, srcY, srcWidth, srcHeight, x, y, alpha, color),
                      &znDrawCommand::mRotate, scale, angle);
}

znDrawCommand* znLayer::PushScaled(znImage* image, int srcX, int srcY, int srcWidth, int srcHeight, int x,
                                   int y, float alpha, uint32_t color, float scaleX, float scaleY)
{
    return WithExtras(Push(image, srcX, srcY, srcWidth, srcHeight, x, y, alpha, color),
                      &znDrawCommand::mScale, scaleX, scaleY);
}

znDrawCommand* znLayer::PushStretched(znImage* image, int srcX, int srcY, int srcWidth, int srcHeight, int x,
                                      int y, int destWidth, int destHeight, float alpha, uint32_t color)
{
    znDrawCommand* command = Push(image, srcX, srcY, srcWidth, srcHeight, x, y, alpha, color);
    if (command != nullptr)
    {
        command->mDestWidth = destWidth;
        command->mDestHeight = destHeight;
        // Without this flag the painter would ignore the destination size and draw the part
        // unstretched.
        command->mStretch = true;
    }
    return command;
}

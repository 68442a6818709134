// zn2DPopC::RenderLayers: the layers' commands through the frame's graphics.

#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znImage.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"

namespace
{

// The values index PAINTERS, so both must keep the same order.
enum class CommandKind
{
    Rotated,
    Scaled,
    Stretched,
    Image,
    Fill,
    Nothing
};

// Flags in priority order: the first one set decides.
struct KindRule
{
    bool znDrawCommand::*flag;
    CommandKind kind;
};

// A command with both mRotate and mStretch set is painted rotated, and its destination size is
// ignored.
const KindRule KIND_RULES[] = {
    {&znDrawCommand::mRotate, CommandKind::Rotated},
    {&znDrawCommand::mScale, CommandKind::Scaled},
    {&znDrawCommand::mStretch, CommandKind::Stretched},
};

// No image is a filled rectangle whatever the flags; an image that holds no
// picture (never loaded, or failed) draws nothing.
CommandKind KindOf(const znDrawCommand& command)
{
    // Has to come first, since the next test reads through the image pointer.
    if (command.mImage == nullptr)
    {
        return CommandKind::Fill;
    }
    if (command.mImage->mSurface == nullptr)
    {
        return CommandKind::Nothing;
    }
    for (const KindRule& rule : KIND_RULES)
    {
        if (command.*rule.flag)
        {
            return rule.kind;
        }
    }
    return CommandKind::Image;
}

// Channel by channel: the packed-int form would take alpha 0 as opaque.
Tern::Color Unpacked(uint32_t color)
{
    // 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128. The alpha needs no mask because the
    // unsigned shift leaves only the top byte.
    return Tern::Color(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                       static_cast<int>(color & 0xFF), static_cast<int>(color >> 24));
}

Tern::Rect SourceRect(const znDrawCommand& command)
{
    return Tern::Rect(command.mSrcX, command.mSrcY, command.mSrcWidth, command.mSrcHeight);
}

void PaintRotated(Tern::Graphics* g, const znDrawCommand& command)
{
    Tern::Transform transform;
    // A scale of 1 and an angle of 0 change nothing, so those steps are skipped. The scale is the
    // same on both axes, so its order with the rotation does not affect the result.
    if (command.mExtra1 != 1.0f)
    {
        transform.Scale(command.mExtra1, command.mExtra1);
    }
    if (command.mExtra2 != 0.0f)
    {
        transform.Rotate(command.mExtra2);
    }
    g->DrawImageTransformedF(command.mImage->mSurface, transform, SourceRect(command),
                             static_cast<float>(command.mX), static_cast<float>(command.mY));
}

void PaintScaled(Tern::Graphics* g, const znDrawCommand& command)
{
    Tern::Transform transform;
    // Here the two extras are separate x and y scales, not a scale and an angle.
    transform.Scale(command.mExtra1, command.mExtra2);
    g->DrawImageTransformed(command.mImage->mSurface, transform, SourceRect(command),
                            static_cast<float>(command.mX), static_cast<float>(command.mY));
}

void PaintStretched(Tern::Graphics* g, const znDrawCommand& command)
{
    const Tern::Rect dest(command.mX, command.mY, command.mDestWidth, command.mDestHeight);
    g->DrawImageStretched(command.mImage->mSurface, dest, SourceRect(command));
}

void PaintImage(Tern::Graphics* g, const znDrawCommand& command)
{
    g->DrawImagePart(command.mImage->mSurface, command.mX, command.mY, SourceRect(command));
}

void PaintFill(Tern::Graphics* g, const znDrawCommand& command)
{
    // Set here even though PaintCommand may have done so: an opaque white rectangle arrives with
    // mColorize off and would otherwise get no colour of its own.
    g->SetColor(Unpacked(command.mColor));
    g->FillRect(command.mX, command.mY, command.mSrcWidth, command.mSrcHeight);
}

// Fills the table's last slot, so PaintCommand can call through it without a special case.
void PaintNothing(Tern::Graphics*, const znDrawCommand&) {}

// Indexed by CommandKind.
void (*const PAINTERS[])(Tern::Graphics*, const znDrawCommand&) = {
    PaintRotated, PaintScaled, PaintStretched, PaintImage, PaintFill, PaintNothing,
};

void PaintCommand(Tern::Graphics* g, const znDrawCommand& command)
{
    const CommandKind kind = KindOf(command);
    // A fill sets the colour too, so it also needs the reset below. Without that reset, its colour
    // would carry over to the next command.
    const bool colorized = command.mColorize || kind == CommandKind::Fill;
    if (command.mColorize)
    {
        g->SetColor(Unpacked(command.mColor));
        g->SetColorizeImages(true);
    }
    PAINTERS[static_cast<int>(kind)](g, command);
    if (colorized)
    {
        g->SetColor(Tern::Color::White);
        g->SetColorizeImages(false);
    }
}

} // namespace

// Within a layer commands paint in push order, later ones over earlier ones. The linked order of
// the layers does the same across depths.
void zn2DPopC::RenderLayers(Tern::Graphics* g)
{
    mLastCommandCount = 0;
    for (znLayer* layer = mFirstLayer; layer != nullptr; layer = layer->mNext)
    {
        // A layer created with capacity 0 is still linked, but has nothing to paint.
        if (layer->mCapacity <= 0)
        {
            continue;
        }
        for (int i = 0; i < layer->mCount; i++)
        {
            PaintCommand(g, layer->mCommands[i]);
        }
        mLastCommandCount += layer->mCount;
        // Commands last for one render only; the storage stays, and whatever should remain visible
        // must be pushed again.
        layer->mCount = 0;
    }
}

#pragma once
// One look of a control kind: a rectangle of an image and the further source
// positions the kind needs, cut into pushes for bars and frames.

class znImage;
class znLayer;

class znControlStyle
{
public:
    // Left half, the middle column stretched, right half. A bar exactly as
    // wide as the style is one push at full opacity.
    void DrawBar(znLayer& layer, int srcX, int srcY, int x, int y, int width, float alpha) const;
    // The rectangle in thirds (the last takes the remainder): corners at
    // their size, edges and centre stretched to the frame.
    void DrawFrame(znLayer& layer, int x, int y, int width, int height, float alpha) const;
    // One part of the style's size from the given source position.
    void DrawPart(znLayer& layer, int srcX, int srcY, int x, int y, float alpha) const;

    // Not owned; null = nothing is drawn.
    znImage* mImage = nullptr;
    int mSrcX = 0;
    int mSrcY = 0;
    int mWidth = 0;
    int mHeight = 0;
    // Buttons: hovered; check boxes: checked; edit fields: the caret.
    int mAltX = 0;
    int mAltY = 0;
    // Buttons: pressed, which is also where a blinking button blinks to.
    int mPressedX = -1;
    int mPressedY = -1;
    // Edit fields.
    int mCaretWidth = 0;
    int mCaretHeight = 0;
    // Frames only; a top text offset of -1 = none.
    int mTitleOffset = 0;
    int mTextMargin = 0;
    int mTopTextOffset = -1;
};

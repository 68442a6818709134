#pragma once
// One piece on the board: its kind and special type, its cell, its motion
// under gravity and its animations. Blocks live in the board's pool; an
// exploding block frees its slot at once.

#include <cstdint>

class MngBlocks;
class znLayer;

enum BlockState
{
    BLOCK_APPEARING = 1,
    BLOCK_RESTING = 2,
    BLOCK_SLIDING = 4,
    BLOCK_EXPLODING = 5,
};

enum BlockType
{
    BLOCK_TYPE_NONE = 7,
    BLOCK_TYPE_AREA_BLAST = 8,
    BLOCK_TYPE_KIND_CLEAR = 9,
    BLOCK_TYPE_WILDCARD = 10,
    BLOCK_TYPE_SCORE_BONUS = 11,
    BLOCK_TYPE_TIME_BONUS = 12,
    BLOCK_TYPE_FIXED = 13,
    BLOCK_TYPE_BLOCKED = 14,
};

class Block
{
public:
    static constexpr int KIND_COUNT = 7;
    // A fired bonus's kind.
    static constexpr int KIND_SPENT = 7;
    static constexpr int KIND_BLOCKED = 255;
    static constexpr int NO_CELL = -99;
    static constexpr int DOWN_LEFT = 0;
    static constexpr int DOWN_RIGHT = 1;
    static constexpr float SLIDE_SPEED = 150.0f;
    static constexpr float MAX_GLOW = 0.12f;

    void Reset(MngBlocks* board);
    void SetKind(int kind);
    void SetType(int type);
    void RandomKind();
    void MakeSpecial(int type);
    void SetCell(int row, int col);
    void Settle();
    void SetState(int state);

    void Update(float dt);
    void TryFall();
    void StartSlide(int dir);
    // dir picks the upper neighbour that waits: 1 the upper-right one.
    void Explode(int dir);
    void Vanish(int dir);
    void StartCollect();

    void Draw(znLayer& layer);
    void DrawOverlay(znLayer& layer);

    void SetBlink(bool on);
    void SetSparkle(bool on);
    void SetHint(bool on, int direction);
    void SetMoveArrows(float left, float right);

    bool IsSpecial() const { return mType > 6; }
    // Neither kind is a blocked cell's, and the kinds agree or one is a
    // wildcard.
    static bool Alike(const Block& a, const Block& b);

    uint8_t mInUse;
    int32_t mKind;
    int32_t mKindSpriteX;
    int32_t mKindSpriteY;
    int32_t mType;
    int32_t mTypeSpriteX;
    int32_t mTypeSpriteY;
    float mX;
    float mY;
    int32_t mRow;
    int32_t mCol;
    int32_t mFromRow;
    int32_t mFromCol;
    int32_t mSlideDir;
    int32_t mState;
    MngBlocks* mBoard;
    float mAlpha;
    float mSparkleAlpha;
    float mHintPulse;
    uint8_t mWaitOneFrame;
    uint8_t mBlinking;
    uint8_t mSparkling;
    uint8_t mHinted;
    float mBlinkPhase;
    float mSparkleTime;
    float mHintTime;
    float mHoverGlow;
    float mAppearTime;
    float mHintArrowLeft;
    float mHintArrowRight;
    int32_t mHintDirection;
    int32_t mSparkleFrame;
    float mSparkleAngle;
    float mMoveArrowLeft;
    float mMoveArrowRight;
    uint8_t mSmall;

private:
    void UpdateState(float dt);
    void StepSlide(float dt);
    void StepAppear(float dt);
    void UpdateBlink(float dt);
    void UpdateSparkle(float dt);
    void UpdateHint(float dt);
    void UpdateGlow(float dt);
    void RemoveFromCell(int dir);
    void ExplodeNeighbours();
    bool LowerSideOccupied(int col, int dir) const;
};

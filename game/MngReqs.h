#pragma once
// The level's requirements: how many blocks of each kind must still be
// collected, counted down as collect effects reach the kind's icon, and the
// seven icons with their counters.

#include <cstdint>

#include "engine/kernel/znManager.h"
#include "engine/layer/znLayer.h"
#include "game/Block.h"
#include "game/CollectTarget.h"

class MngBlocks;
class LevelDef;

class MngReqs : public znManager, public CollectTarget
{
public:
    static constexpr int KINDS = Block::KIND_COUNT;
    // Each icon's sprite and, while it sparkles, its sparkle.
    static constexpr int LAYER_CAPACITY = 2 * KINDS;
    static constexpr int COUNTER_FONT = 2;

    // The icons draw from the board's sheet and ask it about hover and
    // selection like any block.
    explicit MngReqs(MngBlocks& board);

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "MngReqs"; }

    // Null clears every counter.
    void SetRequirements(const LevelDef* level);
    // False while disabled: the arrival is not handled.
    bool OnBlockArrived(int kind);
    bool AllDone() const;
    znPoint GetIconPos(int kind) const;
    int GetCounter(int kind) const { return mCounters[kind]; }
    const Block& GetIcon(int kind) const { return mIcons[kind]; }
    void SetDisabled(bool disabled) { mDisabled = disabled ? 1 : 0; }

    // CollectTarget
    znPoint GetCollectPoint(int kind) override { return GetIconPos(kind); }
    void OnEffectEvent(intptr_t param) override { OnBlockArrived(static_cast<int>(param)); }

    int32_t mCounters[KINDS];
    Block mIcons[KINDS];
    uint8_t mDisabled;
    znLayer mLayer;

private:
    int GetPage() const;
    int ShownValue(int kind, bool demonstration) const;
    void SetUpIcons();

    MngBlocks& mBoard;
};

#pragma once
// The 18 awards of the current profile: what wins each, its text, and the
// page that shows them (the awards mode, and the play screen's award list):
// a cover over each award not won, the hovered award's text and date, and a
// newly won award uncovered slowly under sparkles. One exists, held by the
// game; its layer lives while a mode runs.

#include <cstdint>

#include "engine/layer/znLayer.h"
#include "game/PlayerProfile.h"
#include "game/TextPrint.h"

class ProfileStore;
class znImage;
class znParticlesFX;

class AwardPage
{
public:
    static constexpr int KINDS = PlayerProfile::AWARD_KINDS;
    static constexpr int GRADES = PlayerProfile::GRADES;
    static constexpr int CELL_WIDTH = 130;
    static constexpr int CELL_HEIGHT = 100;
    // The award itself in its cell: the part the mouse finds, the icon.
    static constexpr int ICON_WIDTH = 120;
    static constexpr int ICON_HEIGHT = 90;
    static constexpr int LAYER_CAPACITY = 36;
    static constexpr int LAYER_DEPTH = 30;
    static constexpr float REVEAL_START = 1.0f;
    static constexpr float REVEAL_END = 3.0f;
    static constexpr float RELEASE_TIME = 4.0f;
    static constexpr float SOUND_VOLUME = 1.0f;
    static constexpr float SOUND_PITCH = 0.6f;
    static constexpr int INFO_LINES = 2;
    static constexpr int TEXT_SIZE = TextPrint::TEXT_SIZE;

    explicit AwardPage(ProfileStore& store);
    AwardPage(const AwardPage&) = delete;
    AwardPage& operator=(const AwardPage&) = delete;

    // When a mode starts: the cells and the page's layer.
    void Layout();
    void DestroyLayer();

    // The current profile's statistic is above the award's threshold.
    bool CheckAward(int kind, int grade) const;
    // The first award not won whose condition holds, lowest grade first;
    // false when there is none.
    bool FindNewAward(int& kind, int& grade) const;
    // Won now (UTC).
    void Grant(int kind, int grade);
    bool IsWon(int kind, int grade) const;
    bool AnyWon() const;
    void FormatAwardText(int kind, int grade, char (&out)[TEXT_SIZE]) const;
    // "Won on" and the stored UTC time, to the minute.
    void FormatWonDate(int kind, int grade, char (&out)[TEXT_SIZE]) const;

    // A reveal time of 0 or less reveals nothing.
    void UpdateAwardPage(float revealTime, int kind, int grade);
    void DrawAwardPage();
    // What the page writes under the awards; returns how many lines.
    int InfoPrints(TextPrint (&out)[INFO_LINES]) const;

    // The award sound, and sparkles over the award's cell kept until
    // released.
    void StartAwardEffect(int kind, int grade);
    // The sparkles this page started still run.
    bool IsEffectRunning() const;
    // They stop emitting, if still the ones started here, and are forgotten.
    void ReleaseEffect();

    int CellX(int kind, int grade) const { return mCells[kind][grade].x; }
    int CellY(int kind, int grade) const { return mCells[kind][grade].y; }
    // -1 each when no award is hovered.
    int GetHoveredKind() const { return mHoveredKind; }
    int GetHoveredGrade() const { return mHoveredGrade; }
    float GetRevealAmount() const { return mRevealAmount; }
    // One line per award: where the mouse finds it, and whether it is won.
    void TraceCells() const;

private:
    struct Cell
    {
        int x;
        int y;
    };

    int InfoLines(TextPrint (&out)[INFO_LINES]) const;
    static void FitOnPlate(TextPrint& print);
    void FindHovered();
    void Reveal(float revealTime);
    void PushCell(znImage* image, int srcX, int kind, int grade, float alpha);
    PlayerProfile Profile() const;

    ProfileStore& mStore;
    znLayer mLayer;
    Cell mCells[KINDS][GRADES] = {};
    int mHoveredKind = -1;
    int mHoveredGrade = -1;
    int mRevealedKind = -1;
    int mRevealedGrade = -1;
    float mRevealAmount = 0.0f;
    // The slot, and the start that was ours: a later start in the same
    // slot is someone else's effect.
    znParticlesFX* mEffect = nullptr;
    uint32_t mEffectSerial = 0;
};

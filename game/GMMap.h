#pragma once
// The adventure's city map, mode 3: ten cities of ten level buttons, what the
// current player has done, the next level marked. A click chooses an open
// level, a double click on it or "play" starts it on the play screen.

#include <cstddef>
#include <cstdint>

#include "engine/interface/znMessageBox.h"
#include "engine/interface/znMessageListener.h"
#include "engine/kernel/znGameMode.h"
#include "engine/layer/znLayer.h"
#include "engine/resource/znResourceId.h"
#include "game/CityTable.h"
#include "game/LevelProgressTable.h"
#include "game/TextPrint.h"

class znImage;
class znParticlesFX;

class GMMap : public znGameMode, public znMessageListener
{
public:
    static constexpr int LAYER_CAPACITY = 50;
    static constexpr int LAYER_DEPTH = 30;
    static constexpr int TEXT_LINES = 2;

    // Both counted from 0; -1 for none.
    struct Level
    {
        int city;
        int level;

        bool operator==(const Level& other) const { return city == other.city && level == other.level; }
        bool operator!=(const Level& other) const { return !(*this == other); }
        bool IsNone() const { return city < 0; }
    };
    static constexpr Level NONE = {-1, -1};

    GMMap() = default;

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "GMMap"; }
    // "play" and "help"; the rest goes on to the game.
    bool OnMessage(const char* code, int value) override;

    // As the game's city and level, in an adventure, faded to the play screen.
    void StartChosenLevel();
    // What the two lines under the map say.
    void FillTexts(TextPrint (&lines)[TEXT_LINES]) const;
    // NONE when no button of a city read holds the point.
    Level LevelAt(int x, int y) const;
    const CityTable::Button& ButtonOf(const Level& level) const { return mButtons[level.city][level.level]; }

    CityTable mCities;
    CityTable::Button mButtons[CityTable::CITIES][CityTable::LEVELS] = {};
    Level mHovered = NONE;
    Level mChosen = {CityTable::CITIES - 1, CityTable::LEVELS - 1};
    Level mNext = NONE;
    znLayer mLayer;
    znMessageBox mLockedBox;
    znMessageBox mHelpBox;
    znMessageBox mMessageBox;
    // Not owned: the effect on the next level, while its slot holds the
    // start this serial names.
    znParticlesFX* mEffect = nullptr;
    uint32_t mEffectSerial = 0;

private:
    struct BoxLook
    {
        znMessageBox GMMap::*box;
        int type;
        znResourceId titleId;
        znResourceId textId;
    };
    static const BoxLook LOCKED_BOX;
    static const BoxLook HELP_BOX;
    typedef bool (GMMap::*CodeAction)();
    struct CodeRow
    {
        const char* code;
        CodeAction action;
    };
    static const CodeRow CODES[];

    static LevelProgressTable Progress();
    void PlaceButtons();
    void MarkNextLevel();
    void ShowFirstBoxes();
    void ShowBox(const BoxLook& look);
    void TakeMouse();
    void Click();
    bool Play();
    bool OpenHelp();

    void DrawPanels(znImage* map);
    void DrawMarkers(znImage* sheet);
    void DrawHighlights(znImage* sheet);
    void DrawFrame(znImage* sheet, const Level& level, float alpha, uint32_t color);
    void DrawTexts() const;
    void DescribeHovered(char* text, size_t size) const;
    void ForgetEffect();
};

#pragma once
// A dialog over its screen, filled the way the game fills it: sample names,
// texts from the text list, the tally, the score tables, the award icon or
// the tip's block.

#include "engine/interface/znScreen.h"
#include "engine/layer/znLayer.h"
#include "tools/contentview/PageTable.h"
#include "tools/contentview/PageView.h"

class znMessageListener;

class DialogView : public PageView
{
public:
    // Above the dialog's frame, as the game's award and tip layers are.
    static constexpr int LAYER_CAPACITY = 16;
    static constexpr int LAYER_DEPTH = 19;

    DialogView(const PageInfo& info, znMessageListener* listener);

    void Start() override;
    void Refresh(float dt) override { mTime += dt; }
    void Draw(znLayer& layer) override;
    void Stop() override;

private:
    typedef void (DialogView::*Fill)();
    typedef void (DialogView::*Extra)(znLayer& layer);
    struct Sample
    {
        const char* page;
        Fill fill;
        Extra extra;
    };
    static const Sample SAMPLES[];

    void FillNames();
    void FillProfile();
    void FillOptions();
    void FillPause();
    void FillHiscores();
    void FillAward();
    void FillSmallTip();
    void FillBigTip();
    void DrawTally(znLayer& layer);
    void DrawTables(znLayer& layer);
    void DrawAwardIcon(znLayer& layer);
    void DrawSmallTipBlock(znLayer& layer);
    void DrawBigTipBlock(znLayer& layer);
    void DrawTipBlock(znLayer& layer, int kind, int type, int offsetY);
    void SetWidth(const char* button, int width);
    const Sample* FindSample() const;

    const PageInfo& mInfo;
    znMessageListener* mListener;
    znScreen mScreen;
    znLayer mLayer;
    float mTime = 0.0f;
};

#pragma once
// The mode that shows one page: its screen's .itf through the interface,
// the page's own drawing on a layer, and what loading could not find.

#include <memory>

#include "engine/interface/znDrawHook.h"
#include "engine/interface/znMessageListener.h"
#include "engine/kernel/znGameMode.h"
#include "engine/layer/znLayer.h"
#include "tools/contentview/PageView.h"

class ContentViewApp;

class ContentPage : public znGameMode, public znMessageListener, public znDrawHook
{
public:
    static constexpr int LAYER_CAPACITY = 2048;
    static constexpr int LAYER_DEPTH = 30;

    ContentPage(ContentViewApp* app, int page);

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    bool Term() override;
    const char* GetName() override { return "ContentPage"; }
    // Buttons stay where they are: a dialog never closes.
    bool OnMessage(const char* name, int value) override;
    // Under the screen's picture: the page's ground colour, the play
    // screen's moving backdrop.
    void OnDraw(znLayer& layer) override;

private:
    void HandleKeys();
    void DrawProblems();

    ContentViewApp* mApp;
    int mPage;
    znLayer mLayer;
    std::unique_ptr<PageView> mView;
};

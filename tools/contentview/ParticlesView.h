#pragma once
// Every loaded particle template on a grid, labelled with its id: the
// continuous ones run on, the bursts go off again and again. The flash goes
// off where the game starts it, at the screen's corner.

#include "tools/contentview/PageView.h"

class ParticlesView : public PageView
{
public:
    static constexpr int COLUMNS = 4;
    static constexpr int CELL_WIDTH = 200;
    static constexpr int CELL_HEIGHT = 150;
    static constexpr float BURST_PERIOD = 1.5f;

    void Start() override;
    void Refresh(float dt) override;
    void Draw(znLayer& layer) override;

private:
    // Continuous effects only when asked, bursts always.
    void Spawn(bool continuous);
    static void CellCentre(int index, float& x, float& y);

    float mSinceBurst = 0.0f;
};

#pragma once
// The level driver: reads the levels and the game's particle templates (and,
// for a picture, its images and fonts) from the data beside the program,
// plays the runs asked for at a fixed frame time and prints a line per run
// and the summary.

#include <string>

#include "game/LevelTable.h"
#include "game/ProfileStore.h"
#include "tools/boardsim/RunReport.h"
#include "tools/boardsim/SimKernel.h"
#include "tools/boardsim/SimOptions.h"

class BoardSim
{
public:
    static constexpr float FRAME_TIME = 0.01f;
    static constexpr int PICTURE_WIDTH = 800;
    static constexpr int PICTURE_HEIGHT = 600;

    explicit BoardSim(const SimOptions& options);

    // The exit code: 0, or 1 when the levels cannot be read or the picture
    // cannot be written.
    int Run();

private:
    bool LoadData();
    void LoadPictureData();
    void QueueRuns();
    void PlayRuns();
    void PlayRun(int index);
    static void ClearLayers();
    bool WritePicture();

    SimOptions mOptions;
    std::string mLevelsPath;
    std::string mPicturePath;
    LevelTable mLevels;
    ProfileStore mStore;
    SimKernel mKernel{mStore};
    RunReport mReport;
};

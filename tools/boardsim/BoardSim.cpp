/*
 * Plays the queued level runs one after another through the kernel and reports on them. Run loads
 * the data, registers the engine modules, queues a run per level and seed, and steps each one at
 * FRAME_TIME until its mode is done. Each finished record is printed at once and also added to the
 * report for the summary. The layers still hold the last run's final frame when the loop ends, and
 * WritePicture paints from them.
 */
#include "tools/boardsim/BoardSim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/app/znEntry.h"
#include "engine/dev/znDev.h"
#include "engine/file/znFile.h"
#include "engine/interface/znInterface.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znScreenSize.h"
#include "framework/graphics/BasicImageServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TgaEncoder.h"
#include "platform/win32/Module.h"
#include "tools/art/ArtFile.h"
#include "tools/content_check/GameTables.h"

namespace
{

const char* const kPack = "krv.pak";
const uint32_t kOpaqueBlack = 0xFF000000;

// Names given on the command line are the caller's; the data is read from
// beside the program.
std::string FromCaller(const std::string& name)
{
    // Made absolute in the constructor, before LoadData changes the current directory; a relative
    // name would otherwise resolve beside the program. An empty name stays empty, meaning not
    // given.
    return name.empty() ? name : std::filesystem::absolute(name).string();
}

} // namespace

BoardSim::BoardSim(const SimOptions& options)
    : mOptions(options), mLevelsPath(FromCaller(options.mLevels)), mPicturePath(FromCaller(options.mPicture))
{
}

int BoardSim::Run()
{
    if (!LoadData())
    {
        return 1;
    }
    mKernel.AddModule(&g2DPopC);
    mKernel.AddModule(&gDev);
    mKernel.AddModule(&gParticles);
    mKernel.Init();
    QueueRuns();
    PlayRuns();
    // Painted before the mode is terminated, while the last frame's layers still stand. A failed
    // write still lets the shutdown and the summary go ahead and only changes the exit code.
    const bool pictureWritten = mPicturePath.empty() || WritePicture();
    mKernel.TerminateMode();
    mKernel.Term();
    if (mOptions.WantsSummary())
    {
        std::fputs(mReport.Summary(mOptions.mAll).c_str(), stdout);
    }
    return pictureWritten ? 0 : 1;
}

bool BoardSim::LoadData()
{
    const std::string folder = znEntry::ProgramFolder();
    if (!folder.empty())
    {
        // From here on relative names, such as the pack and the default level table, resolve in
        // the program's folder.
        SetCurrentDirectoryA(folder.c_str());
    }
    gScreenWidth = PICTURE_WIDTH;
    gScreenHeight = PICTURE_HEIGHT;
    gFile.OpenPack(kPack);
    const char* const levels = mLevelsPath.empty() ? LevelTable::FILE_NAME : mLevelsPath.c_str();
    // A table that loads but has no committed level counts as unreadable too.
    if (!mLevels.Load(levels) || mLevels.CountCommitted() == 0)
    {
        std::fprintf(stderr, "boardsim: cannot read levels from %s\n",
                     mLevelsPath.empty() ? "the data beside the program" : mLevelsPath.c_str());
        return false;
    }
    if (!mPicturePath.empty())
    {
        LoadPictureData();
    }
    for (const GameTables::ParticleUse& use : GameTables::PARTICLES)
    {
        gParticles.LoadTemplate(GameTables::ParticlePath(use.file).c_str());
    }
    gInterface.mSoundsOn = false;
    return true;
}

// Images before the templates: a template takes its sprite sheet when read.
void BoardSim::LoadPictureData()
{
    gResource.LoadImageList(GameTables::IMAGE_LIST);
    for (int i = 0; i < zn2DPopC::FONT_COUNT; i++)
    {
        // The normal font takes flag 1, as the game loads it.
        g2DPopC.mFonts[i].Load(GameTables::FONTS[i], i == 0 ? 1 : 0);
    }
}

void BoardSim::QueueRuns()
{
    // Rounded rather than cut off, since float division can land just under a whole number: 0.25 s
    // becomes 25 updates.
    const int delayFrames = static_cast<int>(std::lround(mOptions.mDelay / FRAME_TIME));
    const int first = mOptions.mAll ? 0 : LevelTable::IndexOf(mOptions.mCity, mOptions.mLevel);
    const int last = mOptions.mAll ? LevelTable::RECORDS - 1 : first;
    for (int index = first; index <= last; index++)
    {
        for (int run = 0; run < mOptions.mRuns; run++)
        {
            // Run r of a level takes the base seed plus r, so seed 5 with three runs plays 5, 6
            // and 7, the same seeds on every level.
            mKernel.AddRun(SimMode::Run{mLevels.GetRecord(index), index / LevelTable::LEVELS,
                                        index % LevelTable::LEVELS,
                                        mOptions.mSeed + static_cast<unsigned>(run), delayFrames});
        }
    }
}

void BoardSim::PlayRuns()
{
    for (int index = 0; index < mKernel.GetRunCount(); index++)
    {
        PlayRun(index);
    }
}

// The game's frame: the mode switch, Refresh, Draw. The layers are emptied
// after every frame but the run's last, which a picture paints.
void BoardSim::PlayRun(int index)
{
    mKernel.SetNextMode(index, false);
    // The switch makes the kernel call CreateMode, so GetRunMode has this run's mode only after
    // it.
    mKernel.SwitchModeIfDone();
    SimMode* const mode = mKernel.GetRunMode();
    while (!mode->IsDone())
    {
        // Cleared at the top of the loop, not the bottom, so the frame that ends the run stays in
        // the layers.
        ClearLayers();
        mKernel.Refresh(FRAME_TIME);
        mKernel.Draw();
    }
    // The record lives inside the mode, so it is printed and added to the report before the next
    // switch deletes that mode.
    const RunRecord& record = mode->GetRecord();
    std::fputs(RunReport::RunLine(record).c_str(), stdout);
    std::fflush(stdout);
    mReport.Add(record);
}

void BoardSim::ClearLayers()
{
    for (znLayer* layer = g2DPopC.GetFirstLayer(); layer != nullptr; layer = layer->mNext)
    {
        layer->Clear();
    }
}

bool BoardSim::WritePicture()
{
    Tern::BasicImageServices services;
    Tern::MemoryImage screen(&services);
    screen.CreateBlank(PICTURE_WIDTH, PICTURE_HEIGHT);
    uint32_t* const bits = screen.GetBits();
    // Filled opaque so that pixels no layer covers come out black instead of transparent.
    std::fill(bits, bits + PICTURE_WIDTH * PICTURE_HEIGHT, kOpaqueBlack);
    screen.MarkBitsChanged();
    Tern::Graphics graphics(&screen);
    g2DPopC.RenderLayers(&graphics);
    const std::vector<uint8_t> bytes = ImageLib::EncodeTGA(PICTURE_WIDTH, PICTURE_HEIGHT, screen.GetBits());
    return ArtFile::Write("boardsim", mPicturePath, bytes.data(), bytes.size());
}

// Any bytes as a demo file. The loader refuses them with one of its texts or
// takes them; a file it takes is written back as bytes that read the same.
// The command stream of a taken file then plays on an application without a
// window, each record read by what it belongs to, until it ends.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/app/DemoCommand.h"
#include "framework/app/DemoFile.h"
#include "framework/app/HTTPTransfer.h"
#include "framework/app/TernAppBase.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"

namespace
{

const char kFileName[] = "run.dmo";
// Every record is at least 10 bits and a head skips at most 15 updates.
const int kMaxUpdates = 15 * 4096 * 8 / 10;

// Closing ends the run and nothing more: there is no window to take down.
class FuzzApp : public Tern::TernAppBase
{
public:
    void Shutdown() override { mShutdown = true; }
};

bool SameFile(const Tern::DemoFile& a, const Tern::DemoFile& b)
{
    return a.mVersion == b.mVersion && a.mSeed == b.mSeed && a.mVersionText == b.mVersionText &&
           a.mMarkers == b.mMarkers && a.mEndUpdate == b.mEndUpdate && a.mStream == b.mStream;
}

// A transfer with the due record's id takes its result.
void PollTransferOfRecord(FuzzApp& app)
{
    Tern::Buffer& stream = app.mDemoBuffer;
    const int idStart = stream.GetReadBitPos();
    Tern::HTTPTransfer::SetNextTransferId(static_cast<int32_t>(stream.ReadLong()));
    stream.SetReadBitPos(idStart);
    Tern::HTTPTransfer transfer;
    transfer.GetResultCode();
}

// The records an operation reads itself, handed to that operation.
void ReadOwnRecord(FuzzApp& app)
{
    uint8_t data[16] = {};
    DWORD length = sizeof(data);
    std::string text = "live";
    Tern::Buffer buffer;
    switch (app.mDemoCommand)
    {
    case Tern::DEMO_REGISTRY_READ:
        app.RegistryReadData("Fuzz", data, &length);
        FuzzCheck(length <= sizeof(data), "a registry read stays in its buffer");
        break;
    case Tern::DEMO_REGISTRY_WRITE:
        app.RegistryWriteInteger("Fuzz", 1);
        break;
    case Tern::DEMO_FILE_READ:
        app.ReadBufferFromFile("no such file", &buffer, false);
        break;
    case Tern::DEMO_DATA_SYNC:
        app.DemoSyncString(&text);
        break;
    case Tern::DEMO_HTTP_RESULT:
        PollTransferOfRecord(app);
        break;
    default:
        break;
    }
}

void Play(FuzzApp& app)
{
    app.mRegistryKey = "Kestrova\\DemoFuzz";
    app.mLoadingThreadCompleted = true;
    for (int update = 0; update < kMaxUpdates && app.IsReplayingDemo() && !app.mShutdown; ++update)
    {
        if (!app.mDemoNeedHead || app.mDemoBuffer.GetBitsLeft() >= Tern::kDemoShortestRecordBits)
        {
            if (app.ReadDemoRecordHead() && !app.mDemoShortCommand)
            {
                ReadOwnRecord(app);
            }
        }
        app.ReplayDueDemoCommands();
        app.RunUpdate();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("KESTROVA_REGISTRY", FuzzScratch::Get().Folder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzScratch::Get().WriteFile(kFileName, data, size))
    {
        return 0;
    }
    FuzzApp app;
    app.mPlayingDemo = true;
    app.mDemoFileName = FuzzScratch::Get().PathOf(kFileName);
    std::string error;
    const bool loaded = app.LoadDemoFile(&error);
    Tern::DemoFile file;
    const bool valid = file.Read(data, size);
    if (!loaded)
    {
        FuzzCheck(error == "Invalid demo file." || error.rfind("This demo file appears to be for '", 0) == 0,
                  "a refused file says why");
        return 0;
    }
    FuzzCheck(valid && file.mVersionText.empty(), "a taken file is a demo file of this version");
    const std::vector<uint8_t> written = file.Write();
    Tern::DemoFile again;
    FuzzCheck(again.Read(written.data(), written.size()) && SameFile(again, file),
              "a written file reads back");
    Play(app);
    return 0;
}

// Demo recording and playback: the command stream's records, the demo file,
// the replay of due records and the recording hooks of input, loading, the
// display state, file reads and synchronised data.

#include <cstdio>
#include <vector>

#include "framework/app/DemoCommand.h"
#include "framework/app/DemoFile.h"
#include "framework/app/InputMessage.h"
#include "framework/app/MouseCode.h"
#include "framework/app/RandomGenerator.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/DDInterface.h"
#include "platform/win32/AtomicFile.h"

namespace Tern
{

namespace
{

// Appends to bytes without clearing it. An empty file succeeds and adds nothing; a read error
// returns false but leaves what was read before it.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        return false;
    }
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
    {
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

int32_t Signed(uint32_t bits)
{
    return static_cast<int32_t>(bits);
}

} // namespace

// mPlayingDemo stays set after the playback has ended, so it alone does not tell whether records
// may still be read; mDemoClosed marks the end.
bool TernAppBase::IsReplayingDemo() const
{
    return mPlayingDemo && !mDemoClosed;
}

// Gaps longer than a head can hold are bridged by no-op records.
void TernAppBase::WriteDemoRecordHead()
{
    // The gap counts updates since the record before. If it is twice kDemoMaxGap plus 5, two
    // fillers go out and the real head holds 5; a gap of exactly kDemoMaxGap needs no filler.
    int32_t gap = mUpdateCount - mLastDemoUpdate;
    while (gap > kDemoMaxGap)
    {
        mDemoBuffer.WriteBits(kDemoMaxGap, kDemoHeadBits);
        mDemoBuffer.WriteBits(0, 1);
        mDemoBuffer.WriteBits(DEMO_FILLER, kDemoLongCommandBits);
        ++mDemoRecordCount;
        gap -= kDemoMaxGap;
    }
    // Only the gap is written here. The caller must add the kind bit and the command at once, or
    // the reader loses its place in the stream.
    mDemoBuffer.WriteBits(static_cast<uint32_t>(gap), kDemoHeadBits);
    mLastDemoUpdate = mUpdateCount;
    ++mDemoRecordCount;
}

void TernAppBase::WriteDemoLongCommand(int32_t command)
{
    WriteDemoRecordHead();
    mDemoBuffer.WriteBits(0, 1);
    mDemoBuffer.WriteBits(static_cast<uint32_t>(command), kDemoLongCommandBits);
}

// The kind bit is 1 here and 0 for a long command; ReadDemoRecordHead uses it to tell whether one
// bit of command follows or kDemoLongCommandBits. The payload is left to the caller.
void TernAppBase::WriteDemoShortCommand(int32_t command)
{
    WriteDemoRecordHead();
    mDemoBuffer.WriteBits(1, 1);
    mDemoBuffer.WriteBits(static_cast<uint32_t>(command), 1);
}

// Reads a head at most once and keeps it until mDemoNeedHead is set again. With the last record at
// update 100 and a gap of 3, mLastDemoUpdate becomes 103: the call returns false at update 101,
// and at 103 returns true without touching the stream.
bool TernAppBase::ReadDemoRecordHead()
{
    if (mDemoNeedHead)
    {
        mLastDemoUpdate += static_cast<int32_t>(mDemoBuffer.ReadBits(kDemoHeadBits, false));
        mDemoShortCommand = mDemoBuffer.ReadBits(1, false) != 0;
        mDemoCommand =
            static_cast<int32_t>(mDemoBuffer.ReadBits(mDemoShortCommand ? 1 : kDemoLongCommandBits, false));
        mDemoNeedHead = false;
        ++mDemoRecordCount;
    }
    return mUpdateCount == mLastDemoUpdate;
}

// Used by operations that must find their own record next in the stream. On true the head is used
// up and the caller must read the payload straight away; on false playback is over and the caller
// goes on without recorded data.
bool TernAppBase::ExpectDemoRecord(int32_t command)
{
    // The length check applies only while a head is still to be read. A head already taken from
    // the stream may belong to the last record, with few bits or none behind it.
    if (mDemoBuffer.GetBitsLeft() < kDemoShortestRecordBits && mDemoNeedHead)
    {
        EndDemoPlayback();
        return false;
    }
    // A record that is not due now, is short or has another command means that this run has left
    // the recorded one, so the rest of the stream no longer fits it.
    if (!ReadDemoRecordHead() || mDemoShortCommand || mDemoCommand != command)
    {
        EndDemoPlayback();
        return false;
    }
    mDemoNeedHead = true;
    return true;
}

// From here on the run goes on live.
void TernAppBase::EndDemoPlayback()
{
    mDemoClosed = true;
}

// Recording stores the buffer's length and bytes; replay puts the stored bytes in place of the
// buffer's own. With neither going on, or when the expected record is not there, the buffer keeps
// its contents.
void TernAppBase::DemoSyncBuffer(Buffer* buffer)
{
    if (mRecordingDemo)
    {
        WriteDemoLongCommand(DEMO_DATA_SYNC);
        mDemoBuffer.WriteLong(static_cast<uint32_t>(buffer->GetDataLen()));
        mDemoBuffer.WriteBytes(buffer->GetDataPtr(), buffer->GetDataLen());
        return;
    }
    if (!IsReplayingDemo() || !ExpectDemoRecord(DEMO_DATA_SYNC))
    {
        return;
    }
    const uint32_t length = mDemoBuffer.ReadLong();
    buffer->Clear();
    // The stored length is not enough to end the loop: if it says 10 and the stream runs out after
    // 4 bytes, the buffer gets 4.
    for (uint32_t i = 0; i < length && !mDemoBuffer.AtEnd(); ++i)
    {
        buffer->WriteByte(mDemoBuffer.ReadByte());
    }
}

// Replay takes the contents from the stream and does not open the file, so the result does not
// depend on what is on the disk now. If the expected record is missing, playback ends and the file
// is read after all. With noSync the stream is neither read nor written.
bool TernAppBase::ReadBufferFromFile(const std::string& path, Buffer* buffer, bool noSync)
{
    buffer->Clear();
    if (!noSync && IsReplayingDemo() && ExpectDemoRecord(DEMO_FILE_READ))
    {
        // The first bit tells whether the recorded run could read the file, so a failed read is
        // replayed as a failure too.
        if (mDemoBuffer.ReadBits(1, false) == 0)
        {
            return false;
        }
        const uint32_t length = mDemoBuffer.ReadLong();
        for (uint32_t i = 0; i < length && !mDemoBuffer.AtEnd(); ++i)
        {
            buffer->WriteByte(mDemoBuffer.ReadByte());
        }
        return true;
    }
    std::vector<uint8_t> bytes;
    const bool found = ReadWholeFile(path, &bytes);
    if (found)
    {
        buffer->SetData(bytes.data(), static_cast<int>(bytes.size()));
    }
    if (!noSync && mRecordingDemo)
    {
        WriteDemoLongCommand(DEMO_FILE_READ);
        mDemoBuffer.WriteBits(found ? 1 : 0, 1);
        if (found)
        {
            mDemoBuffer.WriteLong(static_cast<uint32_t>(buffer->GetDataLen()));
            mDemoBuffer.WriteBytes(buffer->GetDataPtr(), buffer->GetDataLen());
        }
    }
    return found;
}

bool TernAppBase::LoadDemoFile(std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(mDemoFileName, &bytes))
    {
        *error = "Demo file not found: " + mDemoFileName;
        return false;
    }
    DemoFile file;
    const bool valid = file.Read(bytes.data(), bytes.size());
    // This comes before the check of valid, so a file whose head could be read but whose rest
    // could not still gets the version message if its version differs. The tick and the random
    // seed are set even when the file is then refused.
    if (file.mHeadRead)
    {
        // SaveDemoFile stores mStartTick as the seed, so this gives playback the start tick of the
        // recorded run.
        mStartTick = file.mSeed;
        SeedRandom(file.mSeed);
        if (file.mVersionText != mProductVersion)
        {
            *error = "This demo file appears to be for '" + file.mVersionText + "'";
            return false;
        }
    }
    if (!valid)
    {
        *error = "Invalid demo file.";
        return false;
    }
    mDemoMarkers = file.mMarkers;
    mDemoEndUpdate = file.mEndUpdate;
    mDemoBuffer.Clear();
    mDemoBuffer.SetData(file.mStream.data(), static_cast<int>(file.mStream.size()));
    // The first head's gap counts from update 0, so the reading state must start there, with no
    // head pending.
    mLastDemoUpdate = 0;
    mDemoRecordCount = 0;
    mDemoNeedHead = true;
    return true;
}

// A file that cannot be written is left out without a word.
void TernAppBase::SaveDemoFile()
{
    if (!mRecordingDemo)
    {
        return;
    }
    DemoFile file;
    file.mSeed = mStartTick;
    file.mVersionText = mProductVersion;
    file.mMarkers = mDemoMarkers;
    file.mEndUpdate = mUpdateCount;
    const uint8_t* const stream = mDemoBuffer.GetDataPtr();
    if (stream != nullptr)
    {
        file.mStream.assign(stream, stream + mDemoBuffer.GetDataLen());
    }
    const std::vector<uint8_t> bytes = file.Write();
    Platform::WriteFileAtomically(mDemoFileName, bytes.data(), bytes.size());
}

// The refresh rate is brought up to date even when nothing is recorded. The record gives it 8
// bits, enough for 0 to 255.
void TernAppBase::RecordDisplayState()
{
    if (mDDInterface != nullptr)
    {
        mRefreshRate = static_cast<int32_t>(mDDInterface->mRefreshRate);
    }
    if (!mRecordingDemo)
    {
        return;
    }
    WriteDemoLongCommand(DEMO_DISPLAY_STATE);
    mDemoBuffer.WriteBits(mWindowed ? 1 : 0, 1);
    mDemoBuffer.WriteBits(static_cast<uint32_t>(mRefreshRate) & 0xFF, 8);
}

// The fields must be read in the order and widths RecordDisplayState writes them.
// CarryOutDemoRecord reads the same layout, so a change has to be made in all three places.
void TernAppBase::ReadDemoDisplayState()
{
    if (!IsReplayingDemo() || !ExpectDemoRecord(DEMO_DISPLAY_STATE))
    {
        return;
    }
    mWindowed = mDemoBuffer.ReadBits(1, false) != 0;
    mRefreshRate = static_cast<int32_t>(mDemoBuffer.ReadBits(8, false));
}

void TernAppBase::RecordLoadingComplete()
{
    if (mRecordingDemo)
    {
        WriteDemoLongCommand(DEMO_LOADING_COMPLETE);
    }
}

void TernAppBase::RecordMouseInside(bool inside)
{
    if (mRecordingDemo && !mShutdown)
    {
        WriteDemoLongCommand(inside ? DEMO_MOUSE_ENTER : DEMO_MOUSE_LEAVE);
    }
}

// Far moves go as absolute positions, near ones as deltas.
void TernAppBase::RecordMousePosition(int32_t x, int32_t y)
{
    const int32_t dx = x - mDemoLastMouseX;
    const int32_t dy = y - mDemoLastMouseY;
    // Both axes must be within the limit for the short form: a delta of kDemoDeltaLimit - 1 still
    // fits, kDemoDeltaLimit does not. A mouse that has not moved writes no record.
    if (dx <= -kDemoDeltaLimit || dx >= kDemoDeltaLimit || dy <= -kDemoDeltaLimit || dy >= kDemoDeltaLimit)
    {
        WriteDemoLongCommand(DEMO_MOUSE_MOVE);
        mDemoBuffer.WriteBits(static_cast<uint32_t>(x), kDemoPositionBits);
        mDemoBuffer.WriteBits(static_cast<uint32_t>(y), kDemoPositionBits);
    }
    else if (dx != 0 || dy != 0)
    {
        WriteDemoShortCommand(DEMO_SHORT_MOVE);
        mDemoBuffer.WriteBits(static_cast<uint32_t>(dx), kDemoDeltaBits);
        mDemoBuffer.WriteBits(static_cast<uint32_t>(dy), kDemoDeltaBits);
    }
    // Playback keeps the same two fields in ReplayMouseMove, so each delta is added to the
    // position it was measured from.
    mDemoLastMouseX = x;
    mDemoLastMouseY = y;
}

void TernAppBase::RecordQueuedInput(const MSG& msg)
{
    if (!mRecordingDemo || mShutdown)
    {
        return;
    }
    switch (msg.message)
    {
    case WM_SIZE:
        if (msg.hwnd == mMainWindow)
        {
            WriteDemoLongCommand(DEMO_MINIMIZE);
            mDemoBuffer.WriteBits(msg.wParam == SIZE_MINIMIZED ? 1 : 0, 1);
        }
        return;
    case WM_CLOSE:
        WriteDemoLongCommand(DEMO_CLOSE);
        return;
    case WM_ACTIVATEAPP:
        if (msg.hwnd == mMainWindow)
        {
            WriteDemoLongCommand(DEMO_ACTIVATE);
            mDemoBuffer.WriteBits(msg.wParam != 0 ? 1 : 0, 1);
        }
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    {
        // System keys share the records of plain keys, so playback cannot tell them apart.
        const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        WriteDemoLongCommand(msg.message == WM_CHAR ? DEMO_CHAR : (down ? DEMO_KEY_DOWN : DEMO_KEY_UP));
        mDemoBuffer.WriteBits(static_cast<uint32_t>(msg.wParam) & 0xFF, 8);
        return;
    }
    case WM_MOUSEWHEEL:
        WriteDemoLongCommand(DEMO_MOUSE_WHEEL);
        // The wheel goes in whole notches of WHEEL_DELTA, 120: a turn of -240 is stored as -2, and
        // playback reads the 8 bits back as signed.
        mDemoBuffer.WriteBits(static_cast<uint32_t>(GET_WHEEL_DELTA_WPARAM(msg.wParam) / WHEEL_DELTA), 8);
        return;
    default:
        break;
    }
    if (!IsMouseMessage(msg.message))
    {
        return;
    }
    // The position must go first. A button record holds no coordinates, and playback presses the
    // button at the last position it replayed.
    RecordMousePosition(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    const ButtonMessage* const button = FindButtonMessage(msg.message);
    if (button != nullptr)
    {
        WriteDemoShortCommand(DEMO_SHORT_BUTTON);
        mDemoBuffer.WriteBits(button->down ? 1 : 0, 1);
        mDemoBuffer.WriteBits(static_cast<uint32_t>(button->code), kDemoButtonBits);
    }
}

// Carries out every record due at this update. The stream's end ends the
// playback; so does a due record only an operation may read.
void TernAppBase::ReplayDueDemoCommands()
{
    while (IsReplayingDemo() && !mShutdown && mUpdateCount == mLastDemoUpdate)
    {
        if (mDemoNeedHead && mDemoBuffer.GetBitsLeft() < kDemoShortestRecordBits)
        {
            EndDemoPlayback();
            return;
        }
        // A head that is not due yet, or one IsTransferRecord holds for, stays pending with
        // mDemoNeedHead false. Playback goes on: a later call here or ExpectDemoRecord takes the
        // record up without reading its head again.
        if (!ReadDemoRecordHead() || IsTransferRecord())
        {
            return;
        }
        // Set before the record is carried out, because a handler may run an operation that calls
        // ExpectDemoRecord. That call must read the next head and not meet this one again.
        mDemoNeedHead = true;
        if (!CarryOutDemoRecord())
        {
            EndDemoPlayback();
            return;
        }
    }
}

// Each case takes its whole payload from the stream before it calls a handler, which may itself
// read from the stream. Records carry no length, so an unknown command cannot be skipped; false
// makes the caller end the playback.
bool TernAppBase::CarryOutDemoRecord()
{
    if (mDemoShortCommand)
    {
        ReplayShortCommand();
        return true;
    }
    switch (mDemoCommand)
    {
    case DEMO_MOUSE_MOVE:
    {
        // x is read in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated, and the stream holds x before y.
        const int32_t x = Signed(mDemoBuffer.ReadBits(kDemoPositionBits, true));
        ReplayMouseMove(x, Signed(mDemoBuffer.ReadBits(kDemoPositionBits, true)));
        return true;
    }
    case DEMO_ACTIVATE:
        mActive = mDemoBuffer.ReadBits(1, false) != 0;
        ApplyActivation();
        return true;
    case DEMO_MINIMIZE:
    {
        const bool minimized = mDemoBuffer.ReadBits(1, false) != 0;
        if (!mShutdown)
        {
            ApplyMinimized(minimized);
        }
        return true;
    }
    case DEMO_KEY_DOWN:
        mWidgetManager->KeyDown(static_cast<int>(mDemoBuffer.ReadBits(8, false)));
        return true;
    case DEMO_KEY_UP:
        mWidgetManager->KeyUp(static_cast<int>(mDemoBuffer.ReadBits(8, false)));
        return true;
    case DEMO_CHAR:
        mWidgetManager->KeyChar(static_cast<char>(mDemoBuffer.ReadBits(8, false)));
        return true;
    case DEMO_CLOSE:
        // Closing the demo before Shutdown makes IsReplayingDemo false, so operations run during
        // the shutdown do not look for records.
        mDemoClosed = true;
        Shutdown();
        return true;
    case DEMO_MOUSE_ENTER:
    case DEMO_MOUSE_LEAVE:
        ReplayMouseInside(mDemoCommand == DEMO_MOUSE_ENTER);
        return true;
    case DEMO_LOADING_COMPLETE:
        mDemoLoadingComplete = true;
        return true;
    case DEMO_MOUSE_WHEEL:
        mWidgetManager->MouseWheel(Signed(mDemoBuffer.ReadBits(8, true)));
        return true;
    case DEMO_DISPLAY_STATE:
        mWindowed = mDemoBuffer.ReadBits(1, false) != 0;
        mRefreshRate = static_cast<int32_t>(mDemoBuffer.ReadBits(8, false));
        return true;
    case DEMO_FILLER:
        // A filler has done its work once its head has moved mLastDemoUpdate forward.
        return true;
    default:
        return false;
    }
}

void TernAppBase::ReplayShortCommand()
{
    if (mDemoCommand == DEMO_SHORT_MOVE)
    {
        const int32_t dx = Signed(mDemoBuffer.ReadBits(kDemoDeltaBits, true));
        const int32_t dy = Signed(mDemoBuffer.ReadBits(kDemoDeltaBits, true));
        ReplayMouseMove(mDemoLastMouseX + dx, mDemoLastMouseY + dy);
        return;
    }
    // The short command is a single bit, so whatever is not a move is a button.
    const bool down = mDemoBuffer.ReadBits(1, false) != 0;
    const MouseCode code(Signed(mDemoBuffer.ReadBits(kDemoButtonBits, true)));
    if (down)
    {
        mWidgetManager->MouseDown(mDemoLastMouseX, mDemoLastMouseY, code);
    }
    else
    {
        mWidgetManager->MouseUp(mDemoLastMouseX, mDemoLastMouseY, code);
    }
}

void TernAppBase::ReplayMouseMove(int32_t x, int32_t y)
{
    // Stored before the widgets are told, since later deltas and button records build on this
    // position.
    mDemoLastMouseX = x;
    mDemoLastMouseY = y;
    mWidgetManager->MouseMotion(x, y);
}

void TernAppBase::ReplayMouseInside(bool inside)
{
    if (!inside)
    {
        mWidgetManager->MouseExit();
    }
    // mMouseIn must be set before UpdateSystemCursor, which reads it to choose between the plain
    // arrow and the cursor for mCursorId.
    mMouseIn = inside;
    UpdateSystemCursor();
}

} // namespace Tern

// The HTTP transfers' results in the demo stream: a recording keeps each
// change of a transfer's result with its body; playback hands them back to
// the transfer of the same id, in the recorded order, with no connection.
//
// Record layout (after the record head): a 0 bit (long command), command 17,
// the transfer id (32 bits), the result (8 bits), the body as a string.

#include "framework/app/DemoCommand.h"
#include "framework/app/HTTPTransfer.h"
#include "framework/app/TernAppBase.h"

namespace Tern
{

void TernAppBase::RecordTransferResult(int32_t transferId, int32_t result, const std::string& content)
{
    if (!mRecordingDemo)
    {
        return;
    }
    WriteDemoLongCommand(DEMO_HTTP_RESULT);
    mDemoBuffer.WriteLong(static_cast<uint32_t>(transferId));
    mDemoBuffer.WriteBits(static_cast<uint32_t>(result), 8);
    mDemoBuffer.WriteString(result == HTTPTransfer::RESULT_RUNNING ? std::string() : content);
}

bool TernAppBase::IsTransferRecord() const
{
    return !mDemoShortCommand && mDemoCommand == DEMO_HTTP_RESULT;
}

// Anything else due, or nothing due, stays for the loop to replay.
bool TernAppBase::ReplayTransferResult(int32_t transferId, int32_t* result, std::string* content)
{
    if (!IsReplayingDemo() || (mDemoNeedHead && mDemoBuffer.GetBitsLeft() < kDemoShortestRecordBits))
    {
        return false;
    }
    if (!ReadDemoRecordHead() || !IsTransferRecord())
    {
        return false;
    }
    const int idStart = mDemoBuffer.GetReadBitPos();
    if (static_cast<int32_t>(mDemoBuffer.ReadLong()) != transferId)
    {
        mDemoBuffer.SetReadBitPos(idStart);
        return false;
    }
    *result = static_cast<int32_t>(mDemoBuffer.ReadBits(8, false));
    *content = mDemoBuffer.ReadString();
    mDemoNeedHead = true;
    return true;
}

} // namespace Tern

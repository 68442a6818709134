#pragma once
// One award of a profile in the save block: a won flag, an unused byte and
// the UTC time it was won, eight uint16 values in calendar order.

#include <cstdint>

#include "platform/win32/SystemTime.h"

class AwardRecord
{
public:
    static constexpr int SIZE = 18;

    explicit AwardRecord(uint8_t* bytes) : mBytes(bytes) {}

    bool IsWon() const { return mBytes[0] != 0; }
    void SetWon(bool won) { mBytes[0] = won ? 1 : 0; }
    SYSTEMTIME GetTime() const;
    void SetTime(const SYSTEMTIME& time);

private:
    uint8_t* mBytes;
};

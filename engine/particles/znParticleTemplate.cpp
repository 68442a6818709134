/*
 * Reads an effect description line by line into a template. Load resets the object, splits each
 * line into a key and a value, and passes them to ReadSetting, which tries the table of ranges
 * first and then the few settings with readers of their own. Unknown keys are ignored, and a value
 * with too few numbers leaves its field as it was. When a key is repeated, the last valid line
 * wins.
 */
#include "engine/particles/znParticleTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/file/znFile.h"
#include "engine/resource/znResource.h"

namespace
{

constexpr int LINE_LIMIT = 256;
constexpr double LIMIT = znParticleTemplate::VALUE_LIMIT;

// The range settings: key, field, factor applied to both numbers, and the
// has-mid flag the key sets.
struct RangeSetting
{
    const char* key;
    // A pointer to member lets one loop fill whichever range the key names.
    znParticleRange znParticleTemplate::*range;
    float factor;
    // Null for the keys that have no flag to set.
    bool znParticleTemplate::*hasMid;
};

// Keys are compared whole, so the order of the rows does not matter. The three angle rows convert
// degrees, so the rest of the engine sees radians.
const RangeSetting RANGE_SETTINGS[] = {
    {"p2", &znParticleTemplate::mRate, 1.0f, nullptr},
    {"px", &znParticleTemplate::mOffsetX, 1.0f, nullptr},
    {"py", &znParticleTemplate::mOffsetY, 1.0f, nullptr},
    {"v", &znParticleTemplate::mSpeed, 1.0f, nullptr},
    {"an", &znParticleTemplate::mAngle, znParticleTemplate::DEGREES_TO_RADIANS, nullptr},
    {"rs", &znParticleTemplate::mRotation, znParticleTemplate::DEGREES_TO_RADIANS, nullptr},
    {"rv", &znParticleTemplate::mRotationSpeed, znParticleTemplate::DEGREES_TO_RADIANS, nullptr},
    {"fx", &znParticleTemplate::mForceX, 1.0f, nullptr},
    {"fy", &znParticleTemplate::mForceY, 1.0f, nullptr},
    {"l", &znParticleTemplate::mLife, 1.0f, nullptr},
    {"as", &znParticleTemplate::mAlphaStart, 1.0f, nullptr},
    {"am", &znParticleTemplate::mAlphaMid, 1.0f, &znParticleTemplate::mAlphaHasMid},
    {"ae", &znParticleTemplate::mAlphaEnd, 1.0f, nullptr},
    {"ss", &znParticleTemplate::mSizeStart, 1.0f, nullptr},
    {"sm", &znParticleTemplate::mSizeMid, 1.0f, &znParticleTemplate::mSizeHasMid},
    {"se", &znParticleTemplate::mSizeEnd, 1.0f, nullptr},
};

// The settings that are not ranges.
struct OtherSetting
{
    const char* key;
    void (znParticleTemplate::*read)(const char* value);
};

// The numbers at the start of text, clamped, up to count of them; how many
// there were. Non-finite numbers end the list.
int ParseFloats(const char* text, float* out, int count)
{
    int read = 0;
    while (read < count)
    {
        char* end = nullptr;
        const double value = strtod(text, &end);
        // strtod leaves end at text when it finds no number. An overflowing number such as 1e999
        // becomes infinite and stops the list as well.
        if (end == text || !std::isfinite(value))
        {
            break;
        }
        // Clamped while still a double, so the cast to float cannot overflow: 5000000 is stored as
        // 1000000.
        out[read++] = static_cast<float>(std::clamp(value, -LIMIT, LIMIT));
        text = end;
    }
    return read;
}

int ParseInts(const char* text, int* out, int count)
{
    int read = 0;
    while (read < count)
    {
        char* end = nullptr;
        // Stops at the first character that is not part of a whole number: "1.5 2" yields 1, then
        // fails at ".5", so the count is 1. A number too large for long long saturates and is then
        // clamped below.
        const long long value = strtoll(text, &end, 10);
        if (end == text)
        {
            break;
        }
        out[read++] = static_cast<int>(std::clamp(value, -(long long)LIMIT, (long long)LIMIT));
        text = end;
    }
    return read;
}

bool EndsLine(const char* line)
{
    // The length test keeps an empty line from indexing before its start.
    const size_t length = strlen(line);
    return length > 0 && line[length - 1] == '\n';
}

// One line without its line end. A line longer than the buffer is read
// whole and dropped, so its tail is never taken for a setting.
bool ReadWholeLine(znFileHandle& handle, char* line)
{
    gFile.ReadLine(line, LINE_LIMIT, handle);
    // The last line of a file may lack a line end, so reaching the end counts as whole too.
    bool whole = EndsLine(line) || gFile.Eof(handle);
    // Kept before the loop, which sets whole to true while it skips the tail of a long line.
    const bool fits = whole;
    char rest[LINE_LIMIT];
    while (!whole)
    {
        gFile.ReadLine(rest, LINE_LIMIT, handle);
        whole = EndsLine(rest) || gFile.Eof(handle);
    }
    line[strcspn(line, "\r\n")] = 0;
    return fits;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The id of a value of at least four characters, else 0.
znResourceId IdOfValue(const char* value)
{
    return strlen(value) >= 4 ? znIdFromText(value) : 0;
}

} // namespace

// Needs exactly RANGE_COUNT entries; a shorter list would compile and leave null member pointers
// at the end.
znParticleRange znParticleTemplate::*const znParticleTemplate::RANGES[RANGE_COUNT] = {
    &znParticleTemplate::mRate,          &znParticleTemplate::mOffsetX,    &znParticleTemplate::mOffsetY,
    &znParticleTemplate::mSpeed,         &znParticleTemplate::mAngle,      &znParticleTemplate::mRotation,
    &znParticleTemplate::mRotationSpeed, &znParticleTemplate::mForceX,     &znParticleTemplate::mForceY,
    &znParticleTemplate::mLife,          &znParticleTemplate::mAlphaStart, &znParticleTemplate::mAlphaMid,
    &znParticleTemplate::mAlphaEnd,      &znParticleTemplate::mSizeStart,  &znParticleTemplate::mSizeMid,
    &znParticleTemplate::mSizeEnd,
};

bool znParticleTemplate::Load(const char* fileName)
{
    *this = znParticleTemplate();
    // The object was reset above, so nothing from an earlier load survives in settings that this
    // file omits.
    znFileHandle handle;
    if (fileName == nullptr || !gFile.OpenRead(handle, fileName))
    {
        return false;
    }
    char line[LINE_LIMIT];
    while (!gFile.Eof(handle))
    {
        // Besides overlong lines, this skips empty lines, comments starting with '#' and lines
        // that begin with a blank, so a key must stand in the first column.
        if (!ReadWholeLine(handle, line) || line[0] == 0 || line[0] == '#' || IsBlank(line[0]))
        {
            continue;
        }
        // The line is split in place: "v  10 20" becomes the key "v" and the value "10 20". A line
        // with no blank leaves value at the final NUL, which reads as an empty value.
        char* value = line + strcspn(line, " \t\v\f");
        if (*value != 0)
        {
            *value++ = 0;
        }
        while (IsBlank(*value))
        {
            value++;
        }
        ReadSetting(line, value);
    }
    gFile.Close(handle);
    // A file that opens but gives no usable id counts as failed, even though its other settings
    // have been stored.
    return mId != 0;
}

void znParticleTemplate::ReadSetting(const char* key, const char* value)
{
    // The table is inside the member function because the readers it points to are private.
    static const OtherSetting OTHER_SETTINGS[] = {
        {"h", &znParticleTemplate::ReadId},
        {"b", &znParticleTemplate::ReadImage},
        {"p1", &znParticleTemplate::ReadCount},
        {"u", &znParticleTemplate::ReadSourceRect},
    };
    if (ReadRange(key, value))
    {
        return;
    }
    for (const OtherSetting& setting : OTHER_SETTINGS)
    {
        if (strcmp(key, setting.key) == 0)
        {
            (this->*setting.read)(value);
            return;
        }
    }
}

bool znParticleTemplate::ReadRange(const char* key, const char* value)
{
    for (const RangeSetting& setting : RANGE_SETTINGS)
    {
        if (strcmp(key, setting.key) != 0)
        {
            continue;
        }
        float numbers[2];
        // Both numbers are needed, so a half-written range never replaces a good one. For example,
        // "an 0 90" stores 0 to about 1.5708.
        if (ParseFloats(value, numbers, 2) == 2)
        {
            this->*setting.range = {numbers[0] * setting.factor, numbers[1] * setting.factor};
            if (setting.hasMid != nullptr)
            {
                // Set only along with a valid pair; a bad mid line therefore does not switch the
                // curve to two halves.
                this->*setting.hasMid = true;
            }
        }
        // The key was recognised, so the search ends even when its numbers were unusable.
        return true;
    }
    return false;
}

void znParticleTemplate::ReadId(const char* value)
{
    mId = IdOfValue(value);
}

void znParticleTemplate::ReadImage(const char* value)
{
    const znResourceId id = IdOfValue(value);
    // A value that is too short or starts as the id "0000" means no image, and the resource table
    // is not asked.
    mImage = id == 0 || id == znMakeId('0', '0', '0', '0') ? nullptr : gResource.GetImage(id);
}

void znParticleTemplate::ReadCount(const char* value)
{
    int numbers[2];
    // Both counts are stored or neither, so a single number cannot turn a rate-driven effect into
    // a burst.
    if (ParseInts(value, numbers, 2) == 2)
    {
        mCountMin = numbers[0];
        mCountMax = numbers[1];
    }
}

void znParticleTemplate::ReadSourceRect(const char* value)
{
    int numbers[4];
    // All four numbers must be present; otherwise the previous rectangle stays whole.
    if (ParseInts(value, numbers, 4) == 4)
    {
        mSrcX = numbers[0];
        mSrcY = numbers[1];
        // A negative size has nothing to show.
        mSrcWidth = std::max(numbers[2], 0);
        mSrcHeight = std::max(numbers[3], 0);
    }
}

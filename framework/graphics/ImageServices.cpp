/*
 * Fills one process-wide saturation table on the first call and hands out the same pointer from
 * then on; entry 300 is 255.
 */
#include "framework/graphics/ImageServices.h"

namespace Tern
{

namespace
{

struct SaturationTable
{
    uint8_t entries[512];

    SaturationTable()
    {
        for (int i = 0; i < 512; ++i)
        {
            entries[i] = static_cast<uint8_t>(i < 255 ? i : 255);
        }
    }
};

} // namespace

const uint8_t* ImageServices::DefaultSaturationTable()
{
    static const SaturationTable table;
    return table.entries;
}

} // namespace Tern

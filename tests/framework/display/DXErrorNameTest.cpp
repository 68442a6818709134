/*
 * Checks the text that Tern::DXErrorName returns for a result code. Three tables drive the tests:
 * literal codes that have a name, literal codes that have none, and constants taken from the
 * platform header. Each test walks its table and compares the returned text with the expected one,
 * so the cases do not depend on each other or on their order.
 */
#include "framework/display/DXErrorName.h"

#include <gtest/gtest.h>
#include <string>

#include "platform/ddraw/DDraw.h"

namespace
{

struct NameCase
{
    uint32_t code;
    const char* name;
};

TEST(DXErrorName, NamesEachFamilyAndPicksOneNameForSharedCOMCodes)
{
    // Neighbouring values guard the border between two families: 0x887602BB still reads as a DDERR
    // name, while 0x887602BC is already a D3DERR one. A COM code shared by several families has
    // exactly one expected name, so 0x80004005 must read DSERR_GENERIC.
    const NameCase cases[] = {
        {0x887601C2u, "DDERR_SURFACELOST"},
        {0x88760219u, "DDERR_VERTICALBLANKINPROGRESS"},
        {0x88760005u, "DDERR_ALREADYINITIALIZED"},
        {0x887602BBu, "DDERR_DEVICEDOESNTOWNSURFACE"},
        {0x887602BCu, "D3DERR_BADMAJORVERSION"},
        {0x88760800u, "D3DERR_INVALIDVERTEXFORMAT"},
        {0x88760836u, "D3DERR_NOTINBEGINSTATEBLOCK"},
        {0x8878000Au, "DSERR_ALLOCATED"},
        {0x88780096u, "DSERR_BUFFERLOST"},
        {0x887800AAu, "DSERR_UNINITIALIZED"},
        {0x80004001u, "DDERR_UNSUPPORTED"},
        {0x80004002u, "DSERR_NOINTERFACE"},
        {0x80004005u, "DSERR_GENERIC"},
        {0x80040110u, "DSERR_NOAGGREGATION"},
        {0x800401F0u, "DDERR_NOTINITIALIZED"},
        {0x8007000Eu, "E_OUTOFMEMORY"},
        {0x80070057u, "DDERR_INVALIDPARAMS"},
    };
    for (const NameCase& c : cases)
    {
        EXPECT_EQ(c.name, Tern::DXErrorName(static_cast<HRESULT>(c.code))) << std::hex << c.code;
    }
}

TEST(DXErrorName, CodesWithoutANameGiveTheirHexDigits)
{
    // The fallback is lower-case hex without prefix or padding, which is why 1 is expected as "1"
    // and not as eight digits.
    const NameCase cases[] = {
        {0x80004003u, "80004003"},
        {0u, "0"},
        {1u, "1"},
        {0x887602BAu, "887602ba"}, // between two named codes
        {0x88760242u, "88760242"}, // NOOVERLAYDEST has no entry of its own
        {0x887A0001u, "887a0001"},
        {0xFFFFFFFFu, "ffffffff"},
    };
    for (const NameCase& c : cases)
    {
        EXPECT_EQ(c.name, Tern::DXErrorName(static_cast<HRESULT>(c.code))) << std::hex << c.code;
    }
}

// Result codes the DirectDraw stand-in shares with other families read back
// as the one name the table gives them, so an error text is stable.
TEST(DXErrorName, AgreesWithTheResultsTheDisplayLayerReturns)
{
    const struct
    {
        HRESULT code;
        const char* name;
    } cases[] = {
        {DDERR_SURFACELOST, "DDERR_SURFACELOST"},
        {DDERR_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {DDERR_GENERIC, "DSERR_GENERIC"},
        {CLASS_E_NOAGGREGATION, "DSERR_NOAGGREGATION"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.name, Tern::DXErrorName(c.code));
    }
}

} // namespace

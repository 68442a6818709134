/*
 * Checks triangle fill members, chosen by index, in three ways. A table pairs single-pixel probes
 * with the exact word each must leave in the target, covering blending, alpha limits and packing
 * for 8888, 32-bit RGB, 565 and 555. The edge walk tests draw plain white triangles through member
 * 0x04 and look at which pixels changed, so they hardly depend on colour arithmetic. A last test
 * checks how a byte pitch turns into a row offset in 16-bit targets. The edge walk and addressing
 * tests build a fresh buffer for each draw, so no result carries over.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/rasteriser/DispatchTriangle.h"
#include "tests/framework/rasteriser/TriTestUtil.h"

using namespace TriTest;
using Tern::TriColor;

namespace
{

// Alpha is the first field. At 254 the pixel is still stored as opaque, being above 240, but the
// tint is visible: 12_alpha254_opaque turns a channel of 255 into 254 (0xFE), where the untinted
// member 0x10 keeps 0xFF.
const TriColor kAlpha254 = {254, 255, 255, 255};
// For members that take no vertex colours. A member that read these zeros by mistake would see
// alpha 0 and black, so the wrong read would change the result.
const Channels kNoChannels = {0, 0, 0, 0};
// Channels are alpha, red, green, blue in 16.16, as the literals in the table show: 0xF00000 is
// alpha 240.0 and 0x80001 is the smallest step above 8.0.
const Channels kWhiteChannels = ChannelsOf(0xFFFFFFFF);
// Only v leaves the texture; u stays at the texel centre. What happens then depends on the member:
// 0x10 writes opaque black, 0x30 writes 0, 0x18 leaves the pixel alone, and 0x19 still blends a
// soft edge at about half strength.
const int32_t kOutside = 4 << 16; // v on the row past the last: index == texelCount

// White with a chosen alpha, so that a row varies the draw alpha alone. The rows use it on both
// sides of the opaque limit: for member 0x72, alpha 241 stores 0x7FFF while 240 blends to 0x77BD.
TriColor Alpha(int alpha)
{
    return {alpha, 255, 255, 255};
}

// One table row. Rows sit on both sides of the alpha limits, and the upper limit differs by
// source: vertex alpha still blends at exactly 240.0 (0xF00000) and is opaque from 0xF00001, while
// texel alpha is opaque at 240 and blends at 239. At the low end alpha 8 leaves the pixel
// untouched, and 9, or 8 plus one fraction bit, blends. Changing a > into a >= in a member
// therefore breaks a row.
struct MemberCase
{
    // Becomes the last part of the gtest name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    // Filled in the order member index, texel, u, v, draw colour, vertex channels, pixel already
    // in the target. Rows that expect no write start from a patterned pixel such as 0x12345678 and
    // expect it back, so an unwanted write shows.
    Probe probe;
    // The whole word is compared, top byte included: when blending, 0x24 clears that byte and 0x32
    // sets it. For 8888, half-alpha white over 0x80000000 gives alpha 128 + 128 - 64 = 192, stored
    // one lower as 0xBF, and channels 127 * 256 / 192 = 169, or 0xA9. For 565, alpha 9 gives 9 >>
    // 3 = 1 and the inverse 31 - 1 = 30, so black over white scales 31, 63, 31 by 30 / 32 to 29,
    // 59, 29, which packs to 0xEF7D.
    uint32_t expected;
};

// Worked values; each was computed by hand from the arithmetic of its member.
const MemberCase kMemberCases[] = {
    // Untextured, vertex colours, 8888.
    {"04_opaque", {0x04, 0, 0, 0, kWhite, ChannelsOf(0xFF123456), 0}, 0xFF123456},
    {"04_alpha0_untouched", {0x04, 0, 0, 0, kWhite, ChannelsOf(0x00FFFFFF), 0x12345678}, 0x12345678},
    {"04_alpha8_skips",
     {0x04, 0, 0, 0, kWhite, {0x80000, 0xFF0000, 0xFF0000, 0xFF0000}, 0x12345678},
     0x12345678},
    {"04_alpha240_blends",
     {0x04, 0, 0, 0, kWhite, {0xF00000, 0xFF0000, 0xFF0000, 0xFF0000}, 0xFF000000},
     0xFFEFEFEF},
    {"04_red_half_onto_clear", {0x04, 0, 0, 0, kWhite, ChannelsOf(0x80FF0000), 0}, 0x7FFE0000},
    // 8888 keeps fraction bits of red (all) and green (eight) in its source
    // term; 888 multiplies the integer parts. Channels 1.99, a = 240:
    {"04_fraction_bits_per_channel",
     {0x04, 0, 0, 0, kWhite, {0xF00000, 0x1FD70, 0x1FD70, 0x1FD70}, 0xFF000000},
     0xFF010100},
    {"24_integer_parts_only",
     {0x24, 0, 0, 0, kWhite, {0xF00000, 0x1FD70, 0x1FD70, 0x1FD70}, 0xFF000000},
     0x00000000},
    {"06_tinted_by_alpha254", {0x06, 0, 0, 0, kAlpha254, kWhiteChannels, 0}, 0xFFFEFEFE},
    {"00_draws_nothing", {0x02, 0, 0, 0, kAlpha254, kWhiteChannels, 0x12345678}, 0x12345678},
    {"0B_draws_nothing", {0x0B, 0, 0, 0, kAlpha254, kWhiteChannels, 0x12345678}, 0x12345678},
    // Textured, no texture alpha, 8888.
    {"10_transparent_texel_opaque",
     {0x10, 0x00FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0},
     0xFFFFFFFF},
    {"10_outside_is_black",
     {0x10, 0x00FFFFFF, kTexelCentre, kOutside, kWhite, kNoChannels, 0x12345678},
     0xFF000000},
    {"11_white_centre", {0x11, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0}, 0xFFFDFDFD},
    {"12_alpha254_opaque",
     {0x12, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kAlpha254, kNoChannels, 0},
     0xFFFEFEFE},
    {"12_alpha128_blends",
     {0x12, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(128), kNoChannels, 0xFF000000},
     0xFF7E7E7E},
    {"12_alpha0_onto_white",
     {0x12, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(0), kNoChannels, 0xFFFFFFFF},
     0xFEFEFEFE},
    // Nothing over nothing has no alpha to divide by: the pixel stays.
    {"12_alpha0_onto_clear",
     {0x12, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(0), kNoChannels, 0x00123456},
     0x00123456},
    // A premultiplied channel equal to its alpha over alpha 0 saturates.
    {"13_quotient_256", {0x13, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(2), kNoChannels, 0}, 0x00FFFFFF},
    // Textured with texture alpha, 8888.
    {"18_half_onto_black",
     {0x18, 0x80FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFF000000},
     0xFF7F7F7F},
    {"18_half_onto_clear",
     {0x18, 0x80FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0},
     0x7FFEFEFE},
    {"18_half_onto_half",
     {0x18, 0x80FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0x80000000},
     0xBFA9A9A9},
    {"18_red_onto_blue",
     {0x18, 0x80FF0000, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFF0000FF},
     0xFF7F007F},
    {"18_alpha8_skips",
     {0x18, 0x08FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0x12345678},
     0x12345678},
    {"18_alpha9_onto_clear",
     {0x18, 0x09FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0},
     0x08E3E3E3},
    {"18_alpha9_onto_white",
     {0x18, 0x09FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFFFFFFFF},
     0xFFFDFDFD},
    {"18_alpha239_blends",
     {0x18, 0xEFFFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFF000000},
     0xFFEEEEEE},
    {"18_alpha240_opaque",
     {0x18, 0xF0123456, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0},
     0xFF123456},
    {"18_outside_skips",
     {0x18, 0xFFFFFFFF, kTexelCentre, kOutside, kWhite, kNoChannels, 0x12345678},
     0x12345678},
    {"19_white_centre", {0x19, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0}, 0xFFFDFDFD},
    {"19_white_corner", {0x19, 0xFFFFFFFF, kTexelCorner, kTexelCorner, kWhite, kNoChannels, 0}, 0xFFFBFBFB},
    {"19_bottom_edge_soft",
     {0x19, 0xFFFFFFFF, kTexelCentre, kOutside, kWhite, kNoChannels, 0xFF000000},
     0xFF7E7E7E},
    {"19_half_onto_black",
     {0x19, 0x80FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFF000000},
     0xFF7E7E7E},
    {"19_half_onto_clear",
     {0x19, 0x80FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0},
     0x7EFDFDFD},
    {"1A_alpha254",
     {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kAlpha254, kNoChannels, 0xFF000000},
     0xFFFEFEFE},
    {"1A_alpha241", {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(241), kNoChannels, 0}, 0xFFFEFEFE},
    {"1A_alpha240_onto_black",
     {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(240), kNoChannels, 0xFF000000},
     0xFFEDEDED},
    {"1A_alpha240_onto_clear",
     {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(240), kNoChannels, 0},
     0xEEFDFDFD},
    {"1A_alpha128_onto_black",
     {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(128), kNoChannels, 0xFF000000},
     0xFF7E7E7E},
    {"1A_alpha128_onto_grey",
     {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(128), kNoChannels, 0x80808080},
     0xBFD3D3D3},
    {"1A_alpha0_onto_white",
     {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(0), kNoChannels, 0xFFFFFFFF},
     0xFEFEFEFE},
    {"1A_alpha0_onto_black",
     {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(0), kNoChannels, 0xFF000000},
     0xFE000000},
    {"1A_alpha0_onto_grey",
     {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(0), kNoChannels, 0x80808080},
     0x7F808080},
    {"1A_alpha0_onto_clear",
     {0x1A, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(0), kNoChannels, 0x00808080},
     0x00808080},
    {"1A_passes_skip_a1",
     {0x1A, 0x09FFFFFF, kTexelCentre, kTexelCentre, Alpha(30), kNoChannels, 0xFF000000},
     0xFF000000},
    {"1C_vertex_white",
     {0x1C, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kAlpha254, kWhiteChannels, 0},
     0xFFFEFEFE},
    {"1E_vertex_and_draw",
     {0x1E, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kAlpha254, kWhiteChannels, 0},
     0xFFFDFDFD},
    {"1B_centre", {0x1B, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kAlpha254, kNoChannels, 0}, 0xFFFAFAFA},
    {"1D_centre", {0x1D, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kAlpha254, kWhiteChannels, 0}, 0xFFFBFBFB},
    {"1F_centre", {0x1F, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kAlpha254, kWhiteChannels, 0}, 0xFFF8F8F8},
    // Filtered alpha 9 (texel alpha 10), mA = 37: a = 1, p = 1 over alpha 0.
    {"1B_quotient_256",
     {0x1B, 0x0AFFFFFF, kTexelCentre, kTexelCentre, Alpha(37), kNoChannels, 0},
     0x00FFFFFF},

    // 32-bit RGB.
    {"24_red_half_onto_clear", {0x24, 0, 0, 0, kWhite, ChannelsOf(0x80FF0000), 0}, 0x007F0000},
    {"24_red_half_onto_black", {0x24, 0, 0, 0, kWhite, ChannelsOf(0x80FF0000), 0xFF000000}, 0x007F0000},
    {"24_alpha240_blends",
     {0x24, 0, 0, 0, kWhite, {0xF00000, 0xFF0000, 0xFF0000, 0xFF0000}, 0xFFFFFFFF},
     0x00FDFDFD},
    {"24_above240_opaque", {0x24, 0, 0, 0, kWhite, {0xF00001, 0xFF0000, 0xFF0000, 0xFF0000}, 0}, 0xFFFFFFFF},
    {"24_alpha8_skips",
     {0x24, 0, 0, 0, kWhite, {0x80000, 0xFF0000, 0xFF0000, 0xFF0000}, 0x12345678},
     0x12345678},
    {"24_above8_blends", {0x24, 0, 0, 0, kWhite, {0x80001, 0xFF0000, 0xFF0000, 0xFF0000}, 0}, 0x00070707},
    {"26_tinted", {0x26, 0, 0, 0, kAlpha254, kWhiteChannels, 0}, 0xFFFEFEFE},
    {"30_texel_as_is",
     {0x30, 0x12345678, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFFFFFFFF},
     0x12345678},
    {"30_outside_zero", {0x30, 0x12345678, kTexelCentre, kOutside, kWhite, kNoChannels, 0xFFFFFFFF}, 0},
    {"31_keeps_filtered_alpha",
     {0x31, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0},
     0xFEFDFDFD},
    {"32_alpha254", {0x32, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kAlpha254, kNoChannels, 0}, 0x00FEFEFE},
    {"32_alpha241_opaque",
     {0x32, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(241), kNoChannels, 0},
     0x00FEFEFE},
    {"32_alpha240_blends",
     {0x32, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(240), kNoChannels, 0},
     0xFFEDEDED},
    {"32_alpha0_blends",
     {0x32, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(0), kNoChannels, 0xFFFFFFFF},
     0xFFFEFEFE},
    {"38_alpha8_skips",
     {0x38, 0x08FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0x12345678},
     0x12345678},
    {"38_alpha9_blends", {0x38, 0x09FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0}, 0xFF080808},
    {"38_opaque_keeps_alpha",
     {0x38, 0xF5102030, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0},
     0xF5102030},

    // 565.
    {"44_alpha8_skips", {0x44, 0, 0, 0, kWhite, {0x80000, 0xFF0000, 0xFF0000, 0xFF0000}, 0x1234}, 0x1234},
    {"44_above8_inv30", {0x44, 0, 0, 0, kWhite, {0x80001, 0, 0, 0}, 0xFFFF}, 0xEF7D},
    {"44_alpha240_inv1", {0x44, 0, 0, 0, kWhite, {0xF00000, 0xFF0000, 0xFF0000, 0xFF0000}, 0xFFFF}, 0xEF9D},
    {"44_above240_packs", {0x44, 0, 0, 0, kWhite, {0xF00001, 0xFF0000, 0xFF0000, 0xFF0000}, 0}, 0xFFFF},
    {"50_texel_packed", {0x50, 0x80808080, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0}, 0x8410},
    {"50_outside_black", {0x50, 0x80808080, kTexelCentre, kOutside, kWhite, kNoChannels, 0xFFFF}, 0x0000},
    {"52_alpha0_blends",
     {0x52, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(0), kNoChannels, 0xFFFF},
     0xF7BE},
    {"58_alpha8_skips", {0x58, 0x08FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0x1234}, 0x1234},
    {"58_alpha9_inv30", {0x58, 0x09000000, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFFFF}, 0xEF7D},
    {"58_alpha239_inv2", {0x58, 0xEF000000, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFFFF}, 0x0861},
    {"58_alpha240_packs", {0x58, 0xF0FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0}, 0xFFFF},
    {"5A_passes_skip_a1",
     {0x5A, 0x09FFFFFF, kTexelCentre, kTexelCentre, Alpha(30), kNoChannels, 0xFFFF},
     0xF7BE},
    {"59_white_centre", {0x59, 0xFFFFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0}, 0xFFFF},
    {"59_white_corner", {0x59, 0xFFFFFFFF, kTexelCorner, kTexelCorner, kWhite, kNoChannels, 0}, 0xFFDF},
    {"59_half_onto_black", {0x59, 0x80FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0}, 0x7BEF},
    {"59_half_onto_white",
     {0x59, 0x80FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFFFF},
     0xF7DE},

    // 555.
    {"64_alpha8_skips", {0x64, 0, 0, 0, kWhite, {0x80000, 0xFF0000, 0xFF0000, 0xFF0000}, 0x9234}, 0x9234},
    {"64_above8_inv30", {0x64, 0, 0, 0, kWhite, {0x80001, 0, 0, 0}, 0x7FFF}, 0x77BD},
    {"64_alpha240_inv1", {0x64, 0, 0, 0, kWhite, {0xF00000, 0xFF0000, 0xFF0000, 0xFF0000}, 0x7FFF}, 0x77BD},
    {"64_above240_packs", {0x64, 0, 0, 0, kWhite, {0xF00001, 0xFF0000, 0xFF0000, 0xFF0000}, 0x8000}, 0x7FFF},
    {"70_transparent_texel",
     {0x70, 0x00FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0x8000},
     0x7FFF},
    {"70_outside_black", {0x70, 0x00FFFFFF, kTexelCentre, kOutside, kWhite, kNoChannels, 0xFFFF}, 0x0000},
    {"72_alpha241_packs", {0x72, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(241), kNoChannels, 0}, 0x7FFF},
    {"72_alpha240_blends",
     {0x72, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(240), kNoChannels, 0},
     0x77BD},
    {"72_alpha0_blends",
     {0x72, 0xFFFFFFFF, kTexelCentre, kTexelCentre, Alpha(0), kNoChannels, 0x7FFF},
     0x7BDE},
    {"78_alpha8_keeps_top_bit",
     {0x78, 0x08FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFFFF},
     0xFFFF},
    {"78_alpha9_inv30", {0x78, 0x09000000, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0x7FFF}, 0x77BD},
    {"78_alpha128_drops_top_bit",
     {0x78, 0x80FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0xFFFF},
     0x77BD},
    {"78_alpha240_packs",
     {0x78, 0xF0FFFFFF, kTexelCentre, kTexelCentre, kWhite, kNoChannels, 0x8000},
     0x7FFF},
};

// Holds no state; it fixes the parameter type that TEST_P and the instantiation below have in
// common.
class MemberWorkedValues : public ::testing::TestWithParam<MemberCase>
{
};

// Runs as a separate gtest case for each row, so one wrong member does not hide the results of the
// others. DrawProbe has to return 16-bit pixels with the upper half zero, because expected values
// such as 0xEF7D are compared as 32-bit words.
TEST_P(MemberWorkedValues, DrawsExpectedPixel)
{
    const MemberCase& c = GetParam();
    // gtest evaluates the streamed message only when the comparison fails, so the second DrawProbe
    // call does not run on a pass. It draws again from scratch, which means the printed value
    // matches the failing one only as long as DrawProbe is repeatable.
    EXPECT_EQ(DrawProbe(c.probe), c.expected)
        << std::hex << "got 0x" << DrawProbe(c.probe) << " want 0x" << c.expected;
}

// The lambda names cases after their rows instead of numbering them, so a failure reads like
// Table/MemberWorkedValues.DrawsExpectedPixel/18_half_onto_black and stays the same when rows are
// inserted.
INSTANTIATE_TEST_SUITE_P(Table, MemberWorkedValues, ::testing::ValuesIn(kMemberCases),
                         [](const ::testing::TestParamInfo<MemberCase>& info)
                         { return std::string(info.param.name); });

// ---- edge walk -------------------------------------------------------------

// Draws one opaque white untextured triangle (16.16 corners) into a w x h
// 8888 buffer and returns which pixels it wrote.
std::vector<int> CoverageOf(const int32_t (&xy)[6], int w, int h)
{
    // Cleared to 0, while an opaque white pixel is 0xFFFFFFFF, so a non-zero word means the pixel
    // was written.
    std::vector<uint32_t> dest(size_t(w) * h, 0);
    Tern::FixedTriVertex corners[3];
    for (int i = 0; i < 3; ++i)
    {
        // Alpha, red, green and blue are all 255.0 in 16.16. Alpha has to stay above 240.0, or
        // member 0x04 would blend, and at 8.0 or less it would write nothing. The last two values,
        // u and v, are 0 because nothing is sampled.
        corners[i] = {xy[i * 2], xy[i * 2 + 1], 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0, 0};
    }
    const TriColor white = kWhite;
    // Left, top, right, bottom, with the last two exclusive: an 8 x 8 buffer gets {0, 0, 8, 8},
    // which admits columns and rows 0 to 7.
    const Tern::TriClip clip = {0, 0, w, h};
    // The pitch is in bytes, hence w * 4 for 32-bit pixels. The texture may be null here because
    // member 0x04 is untextured.
    Tern::GetFillTriangle(0x04)(corners, dest.data(), w * 4, nullptr, &white, &clip);
    std::vector<int> covered(dest.size());
    for (size_t i = 0; i < dest.size(); ++i)
    {
        // Reduced to 0 or 1 so that Count can add the entries up and TopLeftRule can add two maps
        // and see an overlap as 2.
        covered[i] = dest[i] != 0 ? 1 : 0;
    }
    return covered;
}

// The sum equals the number of written pixels only because CoverageOf stores nothing but 0 and 1.
int Count(const std::vector<int>& v)
{
    int n = 0;
    for (int x : v)
    {
        n += x;
    }
    return n;
}

// 1.0 in 16.16, so 4 * kOne is 262144. An int32_t corner has to stay below 32768 * kOne; the
// largest used here, 3000 * kOne, fits.
const int32_t kOne = 65536;

// Pixels are sampled at whole coordinates. Row y runs from x = 0 up to, but not including, the
// slanted edge at x = 4 - y, so rows 0 to 3 hold 4, 3, 2 and 1 pixels. Row 4 only touches the
// lowest corner and gets none.
TEST(TriEdgeWalk, RightTriangleSpans)
{
    const int32_t xy[6] = {0, 0, 4 * kOne, 0, 0, 4 * kOne};
    const std::vector<int> covered = CoverageOf(xy, 8, 8);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            EXPECT_EQ(covered[size_t(y) * 8 + x], (y < 4 && x < 4 - y) ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(TriEdgeWalk, DegenerateTrianglesDrawNothing)
{
    // y runs from about 3.2 to 3.9, so the triangle has an area but lies between rows 3 and 4 and
    // no row samples it.
    const int32_t betweenRows[6] = {kOne,     3 * kOne + kOne / 5,     6 * kOne, 3 * kOne + kOne / 2,
                                    2 * kOne, 3 * kOne + 9 * kOne / 10};
    // All corners lie on x = y. Rows are crossed here, but the left and right edges meet them at
    // the same x, which leaves empty spans.
    const int32_t collinear[6] = {0, 0, 2 * kOne, 2 * kOne, 4 * kOne, 4 * kOne};
    EXPECT_EQ(Count(CoverageOf(betweenRows, 8, 8)), 0);
    EXPECT_EQ(Count(CoverageOf(collinear, 8, 8)), 0);
}

TEST(TriEdgeWalk, TopLeftRule)
{
    // Square (1,1)-(5,5) cut along its diagonal: left and top edges are
    // drawn, right and bottom ones are not, and the two halves meet exactly.
    const int32_t upper[6] = {kOne, kOne, 5 * kOne, kOne, 5 * kOne, 5 * kOne};
    // Row 3 shows the split. The diagonal crosses it at x = 3, which is the left edge of the upper
    // half (pixels 3 and 4) and the right edge of this lower half (pixels 1 and 2).
    const int32_t lower[6] = {kOne, kOne, 5 * kOne, 5 * kOne, kOne, 5 * kOne};
    const std::vector<int> a = CoverageOf(upper, 8, 8);
    const std::vector<int> b = CoverageOf(lower, 8, 8);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            // Adding the maps catches both ways a shared edge can go wrong: 0 inside the square is
            // a gap, and 2 is a pixel drawn twice, which would show as a seam once triangles
            // blend.
            const int sum = a[size_t(y) * 8 + x] + b[size_t(y) * 8 + x];
            EXPECT_EQ(sum, (x >= 1 && x < 5 && y >= 1 && y < 5) ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(TriEdgeWalk, SpansStayInsideClip)
{
    // A triangle far larger than its clip writes only the clip's pixels.
    const int32_t huge[6] = {-1000 * kOne, -1000 * kOne, 3000 * kOne, -10 * kOne, -10 * kOne, 3000 * kOne};
    // Larger than the clip on all four sides, so a span that runs slightly over lands in a pixel
    // that is checked for 0 instead of outside the buffer.
    std::vector<uint32_t> dest(16 * 16, 0);
    Tern::FixedTriVertex corners[3];
    for (int i = 0; i < 3; ++i)
    {
        corners[i] = {huge[i * 2], huge[i * 2 + 1], 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0, 0};
    }
    const TriColor white = kWhite;
    // Columns 4 to 8 and rows 5 to 10, 30 pixels. The four values differ, so swapping x with y, or
    // taking the last two as a width and height, would change the result.
    const Tern::TriClip clip = {4, 5, 9, 11};
    Tern::GetFillTriangle(0x04)(corners, dest.data(), 16 * 4, nullptr, &white, &clip);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const bool inside = x >= 4 && x < 9 && y >= 5 && y < 11;
            EXPECT_EQ(dest[size_t(y) * 16 + x], inside ? 0xFFFFFFFFu : 0u) << x << "," << y;
        }
    }
}

// ---- 16-bit addressing -----------------------------------------------------

TEST(TriAddressing, OddPitchDropsTheOddByte)
{
    // index picks the member, 0x50 for 565 and 0x70 for 555. pitch is in bytes, and rowPixels is
    // the distance between rows that should result, in 16-bit words.
    struct PitchCase
    {
        int index;
        int pitch;
        int rowPixels;
    };
    // The expected distance is pitch / 2 rounded down: 1601 gives 800 and 1602 gives 801. Rounding
    // up would send 1601 to 801 as well, so the pairs tell the two apart.
    const PitchCase cases[] = {{0x50, 1601, 800}, {0x50, 1602, 801}, {0x70, 1601, 800}, {0x70, 1602, 801}};
    for (const PitchCase& c : cases)
    {
        std::vector<uint16_t> dest(2000, 0);
        const uint32_t texel = 0xFFFFFFFF;
        // The texture only points at texel, so that variable has to stay alive until the draw is
        // done.
        const Tern::TriTexture texture = {&texel, 1, 1};
        // Covers pixel (0, 1) only.
        Tern::FixedTriVertex corners[3] = {{0, kOne / 2, 0, 0, 0, 0, kOne / 2, kOne / 2},
                                           {kOne / 2, kOne / 2, 0, 0, 0, 0, kOne / 2, kOne / 2},
                                           {0, 3 * kOne / 2, 0, 0, 0, 0, kOne / 2, kOne / 2}};
        const TriColor white = kWhite;
        const Tern::TriClip clip = {0, 0, 8, 4};
        // Between y = 0.5 and y = 1.5 the only whole row is 1. The slanted edge crosses it at x =
        // 0.25, so the span holds x = 0 and nothing else.
        Tern::GetFillTriangle(c.index)(corners, dest.data(), c.pitch, &texture, &white, &clip);
        for (size_t i = 0; i < dest.size(); ++i)
        {
            // Since the one pixel is in column 0 of row 1, the index of the non-zero word is the
            // row distance itself. White is 0xFFFF in 565 and 0x7FFF in 555, so either counts as
            // written.
            EXPECT_EQ(dest[i] != 0, i == size_t(c.rowPixels)) << "pitch " << c.pitch << " word " << i;
        }
    }
}

} // namespace

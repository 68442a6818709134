/*
 * Chooses the compiled fill function that matches a triangle's features and pixel format, and
 * calls it. Two tables of 128 entries, one for single triangles and one for strip pairs, are built
 * at compile time from the same 7-bit index. Drawing is then one index calculation and one
 * indirect call.
 */
#include "framework/rasteriser/DispatchTriangle.h"

#include <array>
#include <utility>

#include "framework/rasteriser/FillTriangle.h"

namespace Tern
{

namespace
{

// Untextured triangles without vertex colours draw nothing, whatever the draw
// colour.
void FillTriangle_00(const FixedTriVertex*, void*, int32_t, const TriTexture*, const TriColor*,
                     const TriClip*)
{
}

// The reverse of the format part of TriVariantIndex; format bits of zero mean 8888.
constexpr int FormatOfIndex(int index)
{
    switch (index & TriVariant_FormatMask)
    {
    case TriVariant_Format888:
        return PixelFormat_888;
    case TriVariant_Format565:
        return PixelFormat_565;
    case TriVariant_Format555:
        return PixelFormat_555;
    default:
        return PixelFormat_8888;
    }
}

// The index is folded first, so entries that draw alike share one function: 0x0D becomes 0x04, and
// 0x09 becomes 0x00. The constexpr branch keeps the unused template from being compiled.
template <int Index> constexpr FillTriangleFunc MemberFor()
{
    constexpr int member = TriMemberIndex(Index);
    if constexpr (member == 0x00)
    {
        return &FillTriangle_00;
    }
    else
    {
        return &FillTriangleMember<FormatOfIndex(member), (member & TriVariant_Textured) != 0,
                                   (member & TriVariant_Alpha) != 0, (member & TriVariant_VertexColors) != 0,
                                   (member & TriVariant_GlobalColor) != 0,
                                   (member & TriVariant_Bilinear) != 0>;
    }
}

// FillTrianglePair has no parameter for vertex colours and expects a texture, so the other entries
// are null.
template <int Index> constexpr FillTriangleFunc PairMemberFor()
{
    if constexpr ((Index & TriVariant_Textured) == 0 || (Index & TriVariant_VertexColors) != 0)
    {
        return nullptr;
    }
    else
    {
        return &FillTrianglePair<FormatOfIndex(Index), (Index & TriVariant_Alpha) != 0,
                                 (Index & TriVariant_GlobalColor) != 0, (Index & TriVariant_Bilinear) != 0>;
    }
}

// Expands the sequence so that entry n holds the function for index n.
template <size_t... Index>
constexpr std::array<FillTriangleFunc, sizeof...(Index)> MakeMemberTable(std::index_sequence<Index...>)
{
    return {MemberFor<int(Index)>()...};
}

template <size_t... Index>
constexpr std::array<FillTriangleFunc, sizeof...(Index)> MakePairTable(std::index_sequence<Index...>)
{
    return {PairMemberFor<int(Index)>()...};
}

// Being constant, the table is ready before any code runs and needs no set-up call.
constexpr std::array<FillTriangleFunc, kTriVariantCount> kMembers =
    MakeMemberTable(std::make_index_sequence<kTriVariantCount>());

constexpr std::array<FillTriangleFunc, kTriVariantCount> kPairMembers =
    MakePairTable(std::make_index_sequence<kTriVariantCount>());

} // namespace

// The count is a power of two, so the mask keeps the low seven bits: 128 reads entry 0.
FillTriangleFunc GetFillTriangle(int index)
{
    return kMembers[size_t(index) & (kTriVariantCount - 1)];
}

// Masked in the same way. The caller must test for null before calling the result.
FillTriangleFunc GetFillTrianglePair(int index)
{
    return kPairMembers[size_t(index) & (kTriVariantCount - 1)];
}

void DispatchTriangle(bool textured, bool alphaPath, bool vertexColors, bool globalColor,
                      const FixedTriVertex* vertices, void* destBits, int32_t destPitch,
                      const TriTexture* texture, const TriColor* color, int32_t pixelFormat, bool bilinear,
                      const TriClip* clip)
{
    // The index is built from the seven variant bits alone, so it is below 128 without a mask. An
    // unlisted pixel format selects 8888.
    const int index = TriVariantIndex(textured, alphaPath, vertexColors, globalColor, pixelFormat, bilinear);
    kMembers[size_t(index)](vertices, destBits, destPitch, texture, color, clip);
}

} // namespace Tern

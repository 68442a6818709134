#pragma once
// Sends a triangle list to the device in batches of up to 100 triangles,
// never an empty one: 200 triangles are two calls.

#include "framework/display/D3DInterface.h"
#include "framework/display/PolygonClipper.h"
#include "framework/rasteriser/TexturedVertex.h"

namespace Tern
{

constexpr int kTriangleBatch = 100;

// toVertex turns each of the 3 x count vertices into the device's vertex.
template <typename ToVertex>
void DrawTriangleBatches(IDirect3DDevice7* device, const TexturedVertex* triangles, int count,
                         ToVertex toVertex)
{
    TLVertex batch[kTriangleBatch * 3];
    int collected = 0;
    for (int t = 0; t < count; ++t)
    {
        for (int i = 0; i < 3; ++i)
        {
            batch[collected * 3 + i] = toVertex(triangles[t * 3 + i]);
        }
        ++collected;
        if (collected == kTriangleBatch || t == count - 1)
        {
            D3DInterface::CheckDXError(
                device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, batch, DWORD(collected * 3), 0),
                "DrawPrimitive (TriList)");
            collected = 0;
        }
    }
}

} // namespace Tern

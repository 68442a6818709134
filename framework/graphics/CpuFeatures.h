#pragma once
// The wider steps some pixel rows may take beyond SSE2, chosen once by
// asking the processor; the whole build stays for baseline x86-64.

#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KRV_AVX2_ROWS 1
#endif

namespace Tern
{

#if defined(KRV_AVX2_ROWS)
// Whether the processor has AVX2, asked once.
inline bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

} // namespace Tern

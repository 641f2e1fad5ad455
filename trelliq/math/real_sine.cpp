// The sine of many reals, 32 at a time. Each sine is computed to within about 2^-62 of its size
// (the argument reduced by pi/2 in three parts, then the Taylor series of sine or cosine with the
// leading terms in double-double arithmetic); where that value lies clearly away from the middle
// between two doubles, the nearest double is taken, which is what std::sin gives there as well (it
// errs by little more than half an ulp). Values near such a middle or a power of two, arguments
// outside [2^-26, 2^19] in size (and NaN, infinities), another rounding mode than to nearest and
// processors without AVX-512 go to std::sin itself.
#include "trelliq/math/internal/real_sine.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZDM_SINE_VECTOR 1
#else
#define ZDM_SINE_VECTOR 0
#endif

namespace zdm::detail {

namespace {

#if ZDM_SINE_VECTOR

#define ZDM_SINE_TARGET __attribute__((target("avx512f")))
#define ZDM_SINE_INLINE __attribute__((target("avx512f"), always_inline)) inline

/// kSineWays vectors of eight doubles side by side: their chains of dependent operations overlap.
constexpr int kSineWays = 4; // 2 to 4, as written out in ZDM_SINE_EACH
struct SineVec
{
    __m512d v[kSineWays];
};

// Each lane vector of the result from the expression in u, written out so that every index is a
// constant and the vectors stay in registers.
#define ZDM_SINE_EACH(expression)                                                                  \
    SineVec out;                                                                                   \
    {                                                                                              \
        constexpr int u = 0;                                                                       \
        out.v[u] = expression;                                                                     \
    }                                                                                              \
    {                                                                                              \
        constexpr int u = 1;                                                                       \
        out.v[u] = expression;                                                                     \
    }                                                                                              \
    if constexpr (kSineWays > 2) {                                                                \
        constexpr int u = kSineWays > 2 ? 2 : 0;                                                  \
        out.v[u] = expression;                                                                     \
    }                                                                                              \
    if constexpr (kSineWays > 3) {                                                                \
        constexpr int u = kSineWays > 3 ? 3 : 0;                                                  \
        out.v[u] = expression;                                                                     \
    }                                                                                              \
    return out

// Masks travel as lanes of all ones or zeros, as the comparisons of narrower vectors give them.
ZDM_SINE_INLINE __m512d sineBitwise(__m512i (*op)(__m512i, __m512i), __m512d a, __m512d b)
{
    return _mm512_castsi512_pd(op(_mm512_castpd_si512(a), _mm512_castpd_si512(b)));
}
ZDM_SINE_INLINE __m512d sineLanes(__mmask8 mask)
{
    return _mm512_castsi512_pd(_mm512_maskz_mov_epi64(mask, _mm512_set1_epi64(-1)));
}
ZDM_SINE_INLINE __mmask8 sineMask(__m512d lanes)
{
    return _mm512_test_epi64_mask(_mm512_castpd_si512(lanes), _mm512_castpd_si512(lanes));
}

ZDM_SINE_INLINE SineVec operator+(SineVec a, SineVec b) { ZDM_SINE_EACH(_mm512_add_pd(a.v[u], b.v[u])); }
ZDM_SINE_INLINE SineVec operator-(SineVec a, SineVec b) { ZDM_SINE_EACH(_mm512_sub_pd(a.v[u], b.v[u])); }
ZDM_SINE_INLINE SineVec operator*(SineVec a, SineVec b) { ZDM_SINE_EACH(_mm512_mul_pd(a.v[u], b.v[u])); }
ZDM_SINE_INLINE SineVec operator&(SineVec a, SineVec b) { ZDM_SINE_EACH(sineBitwise(_mm512_and_epi64, a.v[u], b.v[u])); }
ZDM_SINE_INLINE SineVec operator|(SineVec a, SineVec b) { ZDM_SINE_EACH(sineBitwise(_mm512_or_epi64, a.v[u], b.v[u])); }
ZDM_SINE_INLINE SineVec operator^(SineVec a, SineVec b) { ZDM_SINE_EACH(sineBitwise(_mm512_xor_epi64, a.v[u], b.v[u])); }
/// a * b + c, a * b - c and c - a * b, each rounded once.
ZDM_SINE_INLINE SineVec sineMulAdd(SineVec a, SineVec b, SineVec c) { ZDM_SINE_EACH(_mm512_fmadd_pd(a.v[u], b.v[u], c.v[u])); }
ZDM_SINE_INLINE SineVec sineMulSub(SineVec a, SineVec b, SineVec c) { ZDM_SINE_EACH(_mm512_fmsub_pd(a.v[u], b.v[u], c.v[u])); }
ZDM_SINE_INLINE SineVec sineSubMul(SineVec a, SineVec b, SineVec c) { ZDM_SINE_EACH(_mm512_fnmadd_pd(a.v[u], b.v[u], c.v[u])); }
/// b where the mask is set, else a.
ZDM_SINE_INLINE SineVec sineChoose(SineVec a, SineVec b, SineVec mask) { ZDM_SINE_EACH(_mm512_mask_blend_pd(sineMask(mask.v[u]), a.v[u], b.v[u])); }
template <int Predicate> ZDM_SINE_INLINE SineVec sineCompare(SineVec a, SineVec b) { ZDM_SINE_EACH(sineLanes(_mm512_cmp_pd_mask(a.v[u], b.v[u], Predicate))); }
ZDM_SINE_INLINE SineVec sineSplat(double x) { ZDM_SINE_EACH(_mm512_set1_pd(x)); }
ZDM_SINE_INLINE SineVec sineSplatBits(std::int64_t bits) { ZDM_SINE_EACH(_mm512_castsi512_pd(_mm512_set1_epi64(bits))); }
/// Lanes whose bits under the mask are all zero.
ZDM_SINE_INLINE SineVec sineNoBits(SineVec a, SineVec mask)
{
    ZDM_SINE_EACH(sineLanes(_mm512_testn_epi64_mask(_mm512_castpd_si512(a.v[u]), _mm512_castpd_si512(mask.v[u]))));
}
ZDM_SINE_INLINE SineVec sineShiftLeft62(SineVec a) { ZDM_SINE_EACH(_mm512_castsi512_pd(_mm512_maskz_slli_epi64(0xff, _mm512_castpd_si512(a.v[u]), 62))); }
ZDM_SINE_INLINE SineVec sineLoad(const double* in) { ZDM_SINE_EACH(_mm512_loadu_pd(in + 8 * u)); }
ZDM_SINE_INLINE SineVec sineRound(SineVec a) { ZDM_SINE_EACH(_mm512_maskz_roundscale_pd(0xff, a.v[u], _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)); }

/// A double-double: the value is hi + lo, |lo| at most half an ulp of hi.
struct SinePair
{
    SineVec hi;
    SineVec lo;
};

/// a + b exactly.
ZDM_SINE_INLINE SinePair sineTwoSum(SineVec a, SineVec b)
{
    const SineVec s = a + b;
    const SineVec bb = s - a;
    return { s, (a - (s - bb)) + (b - bb) };
}

/// a + b exactly when |a| >= |b|.
ZDM_SINE_INLINE SinePair sineQuickSum(SineVec a, SineVec b)
{
    const SineVec s = a + b;
    return { s, b - (s - a) };
}

/// a * b to about 104 bits.
ZDM_SINE_INLINE SinePair sineProduct(SinePair a, SinePair b)
{
    const SineVec p = a.hi * b.hi;
    SineVec e = sineMulSub(a.hi, b.hi, p);
    e = sineMulAdd(a.hi, b.lo, e);
    e = sineMulAdd(a.lo, b.hi, e);
    return sineQuickSum(p, e);
}

/// c + a when |c| > |a|: the coefficients of the series fall faster than their terms.
ZDM_SINE_INLINE SinePair sineAddSmaller(SinePair c, SinePair a)
{
    SinePair s = sineQuickSum(c.hi, a.hi);
    s.lo = s.lo + (c.lo + a.lo);
    return sineQuickSum(s.hi, s.lo);
}

// pi/2 as P1 + P2 + P3 (P1 and P2 of 33 bits, so that k * P1 and k * P2 are exact for k < 2^20);
// the rest is below 2^-122.
constexpr double kSineP1 = 0x1.921fb54400000p+0;
constexpr double kSineP2 = 0x1.0b4611a600000p-34;
constexpr double kSineP3 = 0x1.3198a2e037073p-69;
constexpr double kSineTwoOverPi = 0x1.45f306dc9c883p-1;

// sin r = r + r z W(z) and cos r = 1 + z C(z) with z = r^2: W's coefficients -1/3!, 1/5!, ...,
// 1/19!, C's -1/2!, 1/4!, ..., 1/18! (the series' remainder on |r| <= pi/4 is below 2^-70 of the
// value). The first three of each as double-doubles.
constexpr double kSineW[9] = { -0x1.5555555555555p-3, 0x1.1111111111111p-7, -0x1.a01a01a01a01ap-13,
    0x1.71de3a556c734p-19, -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33, -0x1.ae7f3e733b81fp-41,
    0x1.952c77030ad4ap-49, -0x1.2f49b46814157p-57 };
constexpr double kSineWLow[3] = { -0x1.5555555555555p-57, 0x1.1111111111111p-63, -0x1.a01a01a01a01ap-73 };
constexpr double kSineC[9] = { -0x1.0000000000000p-1, 0x1.5555555555555p-5, -0x1.6c16c16c16c17p-10,
    0x1.a01a01a01a01ap-16, -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29, -0x1.93974a8c07c9dp-37,
    0x1.ae7f3e733b81fp-45, -0x1.6827863b97d97p-53 };
constexpr double kSineCLow[3] = { 0.0, 0x1.5555555555555p-59, 0x1.f49f49f49f49fp-65 };

/// 8 kSineWays sines into out where they are sure; returns the mask (bit per value) of those that
/// are not.
ZDM_SINE_TARGET std::uint64_t sineMany(const double* in, double* out)
{
    const SineVec x = sineLoad(in);
    const SineVec signBit = sineSplat(-0.0);
    const SineVec magnitude = sineSplatBits(0x7fffffffffffffff);
    const SineVec ax = x & magnitude;
    // NaN fails both comparisons.
    SineVec sure = sineCompare<_CMP_GE_OQ>(ax, sineSplat(0x1p-26)) & sineCompare<_CMP_LE_OQ>(ax, sineSplat(0x1p19));

    // r = x - k pi/2: x - k P1 is exact (the two lie within a factor of two of each other), and so
    // is k P2; k P3 with its rounding error.
    const SineVec k = sineRound(x * sineSplat(kSineTwoOverPi));
    const SineVec a = sineSubMul(k, sineSplat(kSineP1), x);
    const SineVec b = k * sineSplat(kSineP2);
    const SinePair h = sineTwoSum(a, b ^ signBit);
    const SineVec c = k * sineSplat(kSineP3);
    const SineVec cError = sineMulSub(k, sineSplat(kSineP3), c);
    const SinePair h2 = sineTwoSum(h.hi, c ^ signBit);
    const SinePair r = sineQuickSum(h2.hi, h2.lo + (h.lo - cError));
    // Next to a multiple of pi/2 other than 0 the reduction's error is too large a part of r.
    const SineVec zero = sineSplat(0.0);
    sure = sure & (sineCompare<_CMP_GE_OQ>(r.hi & magnitude, sineSplat(0x1p-30)) | sineCompare<_CMP_EQ_OQ>(k, zero));

    // k's quadrant from the low bits of k + 1.5 * 2^52: odd takes the cosine, 2 and 3 negate.
    const SineVec kBits = k + sineSplat(0x1.8p52);
    const SineVec one = sineSplatBits(1);
    const SineVec cosine = sineNoBits(kBits, one) ^ sineSplatBits(-1);
    const SineVec negate = sineShiftLeft62(kBits & sineSplatBits(2));

    const SinePair z = sineProduct(r, r);
    SineVec tail = sineChoose(sineSplat(kSineW[8]), sineSplat(kSineC[8]), cosine);
    for (int j = 7; j >= 3; --j)
        tail = sineMulAdd(tail, z.hi, sineChoose(sineSplat(kSineW[j]), sineSplat(kSineC[j]), cosine));
    SinePair series { tail, zero };
    for (int j = 2; j >= 0; --j) {
        const SinePair coefficient { sineChoose(sineSplat(kSineW[j]), sineSplat(kSineC[j]), cosine),
            sineChoose(sineSplat(kSineWLow[j]), sineSplat(kSineCLow[j]), cosine) };
        series = sineAddSmaller(coefficient, sineProduct(z, series));
    }
    // sin r = r + r (z W), cos r = 1 + 1 (z C).
    const SinePair base { sineChoose(r.hi, sineSplat(1.0), cosine), sineChoose(r.lo, zero, cosine) };
    const SinePair value = sineAddSmaller(base, sineProduct(base, sineProduct(z, series)));

    // The value is within 2^-62 of 2^e (e: hi's exponent) of the true sine, and hi the double
    // nearest it. std::sin is not always the nearest double: it may be off by a little more than half
    // an ulp (2^(e-52)), so hi is taken only where the sine lies more than 1/16 ulp from the middle
    // between two doubles, that is lo below (1/2 - 1/16) ulp. A power of two has a closer neighbour
    // below.
    const SineVec scale = value.hi & sineSplatBits(0x7ff0000000000000);
    sure = sure & sineCompare<_CMP_LT_OQ>(value.lo & magnitude, scale * sineSplat(0x1p-53 - 0x1p-56));
    sure = sure & (sineNoBits(value.hi, sineSplatBits(0x000fffffffffffff)) ^ sineSplatBits(-1));

    const SineVec result = value.hi ^ negate;
    std::uint64_t sureBits = 0;
    for (int u = 0; u < kSineWays; ++u) {
        _mm512_storeu_pd(out + 8 * u, result.v[u]);
        sureBits |= std::uint64_t(sineMask(sure.v[u])) << (8 * u);
    }
    return ~sureBits & ((std::uint64_t(1) << (8 * kSineWays)) - 1);
}

bool sineVectorUsable()
{
    static const bool usable = __builtin_cpu_supports("avx512f");
    return usable;
}

#endif

} // namespace

void sineOfReals(const double* in, double* out, std::size_t n)
{
    std::size_t i = 0;
#if ZDM_SINE_VECTOR
    if (sineVectorUsable() && std::fegetround() == FE_TONEAREST) {
        constexpr std::size_t kMany = 8 * kSineWays;
        for (; i + kMany <= n; i += kMany) {
            double x[kMany];
            for (std::size_t j = 0; j < kMany; ++j)
                x[j] = in[i + j];
            for (std::uint64_t unsure = sineMany(x, out + i); unsure != 0; unsure &= unsure - 1) {
                const auto j = unsigned(__builtin_ctzll(unsure));
                out[i + j] = std::sin(x[j]);
            }
        }
    }
#endif
    for (; i < n; ++i)
        out[i] = std::sin(in[i]);
}

} // namespace zdm::detail

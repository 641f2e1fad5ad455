// Built-in functions with numerics of their own: great-circle distances between GPS positions,
// repeatable noise from an integer, and the levelling of a three-axis accelerometer.
#include "trelliq/math/math_vm.h"

#include <cmath>
#include <cstdint>

#include "trelliq/math/internal/call_state.h"
#include "trelliq/math/math_rotation.h"

namespace zdm {

namespace rotation {

namespace {

// Supplies the numeric handlers of the math machine that need vector, hash or great-circle work. A
// handler casts its argument frames, computes lane by lane into the deepest one and lowers top_ so
// that this frame is left as the result. The quaternion helpers serve only gravity, which turns a
// reading so that a given rest vector points along +z. The distance handler for successive samples
// also keeps the last position per call site, so that a block can continue where the one before it
// ended.
Vector3 cross(const Vector3& a, const Vector3& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

double dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

Vector3 normalise(const Vector3& d)
{
    const double length = std::sqrt(dot(d, d));
    // Written as a negated test so that a NaN length is caught along with a near-zero one; both
    // return the vector undivided.
    if (!(length > 2.220446049250313e-16))
        return d;
    return { d.x / length, d.y / length, d.z / length };
}

// The product applies b first and then a when passed to rotate, so swapping the arguments gives
// another rotation.
Quaternion multiply(const Quaternion& a, const Quaternion& b)
{
    return {
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
    };
}

Quaternion rotationBetween(const Vector3& from, const Vector3& to, const Vector3& fallbackAxis)
{
    const Vector3 u = normalise(from);
    const Vector3 v = normalise(to);
    const double d = dot(u, v);
    if (d >= 1.0)
        return {};
    const double half = 3.141592653589793 / 2.0;
    // Nearly opposite vectors make s below approach zero and leave no usable cross product, so
    // this is a half turn about a perpendicular axis. From (0,0,-1) to (0,0,1) the axis becomes
    // (0,1,0). A non-zero fallbackAxis is used as given and must have unit length.
    if (d < -0.9999989867210388) {
        Vector3 axis = fallbackAxis;
        if (axis.x == 0.0 && axis.y == 0.0 && axis.z == 0.0) {
            axis = cross(Vector3 { 1.0, 0.0, 0.0 }, from);
            // A vector along x has no cross product with x, so y is tried instead.
            if (dot(axis, axis) < 1e-12)
                axis = cross(Vector3 { 0.0, 1.0, 0.0 }, from);
            axis = normalise(axis);
        }
        const double s = std::sin(half);
        return { std::cos(half), axis.x * s, axis.y * s, axis.z * s };
    }
    // As 1 + cos t = 2 cos²(t/2), s is twice the cosine of the half angle. At 90 degrees d is 0, s
    // is 1.4142, and both w and the length of the axis part are 0.7071.
    const double s = std::sqrt(2.0 * (1.0 + d));
    const Vector3 c = cross(u, v);
    Quaternion q { s / 2.0, c.x / s, c.y / s, c.z / s };
    // Matters for a zero input too: d and the cross product are then 0, and (0.7071, 0, 0, 0) is
    // scaled to (1, 0, 0, 0), no rotation.
    const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return { q.w / length, q.x / length, q.y / length, q.z / length };
}

// Expands q * v * conjugate(q) into two cross products, which holds only for a unit quaternion.
Vector3 rotate(const Quaternion& q, const Vector3& v)
{
    const Vector3 u { q.x, q.y, q.z };
    const Vector3 uv = cross(u, v);
    const Vector3 uuv = cross(u, uv);
    return { v.x + 2.0 * q.w * uv.x + 2.0 * uuv.x, v.y + 2.0 * q.w * uv.y + 2.0 * uuv.y,
        v.z + 2.0 * q.w * uv.z + 2.0 * uuv.z };
}

} // namespace rotation

namespace {

constexpr double kEarthRadius = 6371072.0;
constexpr double kInverse2To30 = 1.0 / 1073741824.0;

double haversine(double lon1, double lat1, double lon2, double lat2)
{
    // The angles reach sin and cos unconverted, so they must be radians. A step of 0.0174533 (one
    // degree) along the equator gives about 111196.
    const double sinLat = std::sin((lat2 - lat1) / 2.0);
    const double sinLon = std::sin((lon2 - lon1) / 2.0);
    const double a = sinLat * sinLat + std::cos(lat1) * std::cos(lat2) * sinLon * sinLon;
    return 2.0 * std::atan2(std::sqrt(a), std::sqrt(1.0 - a)) * kEarthRadius;
}

// Unsigned arithmetic lets the products wrap modulo 2^32; the mask leaves 31 bits. An input of 0
// gives 1376312589.
std::uint32_t noiseHash(std::uint32_t x)
{
    const std::uint32_t m = (x << 13) ^ x;
    const std::uint32_t h = m * (m * m * 15731u + 789221u) - 771171059u;
    return h & 0x7FFFFFFFu;
}

double noiseValue(std::int32_t x)
{
    // A 31-bit hash times 2^-30 lies in [0, 2), so the result lies in (-1, 1]; for x = 0 it is
    // about -0.2818.
    return 1.0 - double(noiseHash(std::uint32_t(x))) * kInverse2To30;
}

double gaussianNoiseValue(std::int32_t seed)
{
    std::uint32_t x = std::uint32_t(seed);
    double u = 0.0, v = 0.0, s = 0.0;
    bool found = false;
    for (int attempt = 0; attempt < 11; ++attempt) {
        const std::uint32_t h1 = noiseHash(x);
        const std::uint32_t h2 = noiseHash(h1);
        u = 1.0 - double(h1) * kInverse2To30;
        v = 1.0 - double(h2) * kInverse2To30;
        s = u * u + v * v;
        if (s < 1.0) {
            found = true;
            break;
        }
        x = h2;
    }
    // If no pair fell inside the unit circle, s becomes (v + 1) / 2, which lies in (0, 1], so the
    // logarithm below is not positive and the root stays real.
    if (!found) {
        const double k = (v * 0.5 + 0.5) / s;
        u *= k;
        s *= k;
    }
    return s > 0.0 ? u * std::sqrt(-2.0 * std::log(s) / s) : s * u;
}

} // namespace

bool MathVM::fnHaversineMetres() noexcept
{
    MathFrame* f[4] = { &frameBelow(3), &frameBelow(2), &frameBelow(1), &frameBelow(0) };
    for (MathFrame* frame : f)
        if (!castReal(*frame))
            return false;
    for (std::uint64_t i = 0; i < f[0]->count; ++i)
        f[0]->lanes[i].setReal(haversine(f[0]->lanes[i].asReal(), f[1]->lanes[i].asReal(),
            f[2]->lanes[i].asReal(), f[3]->lanes[i].asReal()));
    top_ -= 3;
    return true;
}

bool MathVM::fnHaversineDelta() noexcept
{
    MathFrame& limit = frameBelow(0);
    MathFrame& lat = frameBelow(1);
    MathFrame& lon = frameBelow(2);
    if (!castReal(lon) || !castReal(lat) || !castReal(limit))
        return false;
    FunctionCallState* state = nullptr;
    // The method is noexcept, so an exception escaping here would end the process.
    try {
        state = &static_cast<FunctionCallState&>(program_->callSiteState(ip_));
    } catch (...) {
        return failWithCurrentException();
    }
    const std::int64_t start = blockStartIndex_;
    double prevLon = lon.lanes[0].asReal();
    double prevLat = lat.lanes[0].asReal();
    if (start > 0) {
        // The saved position is valid only if the last block ended just before this one: after
        // lanes 0 to 63, a block starting at 64 continues, while any other start evaluates the
        // arguments at start - 1.
        if (state->lastIndex == start - 1) {
            prevLon = state->lastLongitude;
            prevLat = state->lastLatitude;
        } else {
            MathFrame lonBefore;
            MathFrame latBefore;
            bool exists = true;
            if (!evaluateArgumentsAt(std::uint64_t(start - 1), 0, lonBefore, exists, &latBefore))
                return false;
            if (exists) {
                if (!castReal(lonBefore) || !castReal(latBefore))
                    return false;
                prevLon = lonBefore.lanes[0].asReal();
                prevLat = latBefore.lanes[0].asReal();
            }
            if (!seekSample(std::uint64_t(start)))
                return failure_.kind == Failure::None ? fail("Invalid sample position") : false;
        }
    }
    for (std::uint64_t i = 0; i < lon.count; ++i) {
        const double x = lon.lanes[i].asReal();
        const double y = lat.lanes[i].asReal();
        const double distance = haversine(prevLon, prevLat, x, y);
        prevLon = x;
        prevLat = y;
        // A step above the limit counts as 0, yet the previous position still advances. With a
        // limit of 50, steps of 3, 400 and 4 give 3, 0 and 4.
        lon.lanes[i].setReal(limit.lanes[i].asReal() < distance ? 0.0 : distance);
    }
    state->lastIndex = start + std::int64_t(lon.count) - 1;
    state->lastLongitude = prevLon;
    state->lastLatitude = prevLat;
    top_ -= 2;
    return true;
}

bool MathVM::fnNoise() noexcept
{
    MathFrame& a = top();
    if (!castInt(a))
        return false;
    // Only the low 32 bits of the integer count, so inputs 2^32 apart give the same noise.
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].setReal(noiseValue(std::int32_t(std::uint32_t(a.lanes[i].payload))));
    return true;
}

bool MathVM::fnNoiseGaussian() noexcept
{
    MathFrame& a = top();
    if (!castInt(a))
        return false;
    for (std::uint64_t i = 0; i < a.count; ++i)
        a.lanes[i].setReal(gaussianNoiseValue(std::int32_t(std::uint32_t(a.lanes[i].payload))));
    return true;
}

bool MathVM::gravity(int component) noexcept
{
    MathFrame* f[7];
    for (int k = 0; k < 7; ++k) {
        f[k] = &frameBelow(std::uint32_t(6 - k));
        if (!castReal(*f[k]))
            return false;
    }
    double rest[4] = { 0.0, 0.0, 0.0, 0.0 };
    rotation::Quaternion q;
    for (std::uint64_t i = 0; i < f[0]->count; ++i) {
        const double now[4] = { f[3]->lanes[i].asReal(), f[4]->lanes[i].asReal(), f[5]->lanes[i].asReal(),
            f[6]->lanes[i].asReal() };
        // Rest vector and angle seldom need a new quaternion per lane; it is rebuilt only when one
        // of the four values differs from the lane before.
        if (now[0] != rest[0] || now[1] != rest[1] || now[2] != rest[2] || now[3] != rest[3]) {
            const rotation::Quaternion level
                = rotation::rotationBetween({ now[0], now[1], now[2] }, { 0.0, 0.0, 1.0 });
            const rotation::Quaternion yaw { std::cos(now[3] / 2.0), 0.0, 0.0, std::sin(now[3] / 2.0) };
            // Levelling comes first, then the turn about the vertical, which leaves z unchanged.
            // With a rest vector of (1,0,0), a reading of (1,0,0) becomes (0,0,1) at any angle.
            q = rotation::multiply(yaw, level);
            for (int k = 0; k < 4; ++k)
                rest[k] = now[k];
        }
        const rotation::Vector3 r = rotation::rotate(
            q, { f[0]->lanes[i].asReal(), f[1]->lanes[i].asReal(), f[2]->lanes[i].asReal() });
        f[0]->lanes[i].setReal(component == 0 ? r.x : component == 1 ? r.y : r.z);
    }
    top_ -= 6;
    return true;
}

bool MathVM::fnGCorrectX() noexcept
{
    return gravity(0);
}
bool MathVM::fnGCorrectY() noexcept
{
    return gravity(1);
}
bool MathVM::fnGCorrectZ() noexcept
{
    return gravity(2);
}

} // namespace zdm

// Quaternion helpers of the accelerometer correction: normalising directions, the Hamilton product,
// the shortest rotation between two directions and rotating a triple.
#pragma once

namespace zdm::rotation {

struct Vector3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

struct Quaternion
{
    double w = 1.0, x = 0.0, y = 0.0, z = 0.0;
};

/// d divided by its length when the length exceeds 2^-52, else d unchanged.
Vector3 normalise(const Vector3& d);
/// The Hamilton product a * b (b is applied first when rotating).
Quaternion multiply(const Quaternion& a, const Quaternion& b);
/// The unit quaternion turning direction `from` onto `to`; for opposite directions a half turn about
/// `fallbackAxis` when it is not zero, else about (1,0,0) x from or (0,1,0) x from.
Quaternion rotationBetween(const Vector3& from, const Vector3& to, const Vector3& fallbackAxis = {});
/// v rotated by the unit quaternion q.
Vector3 rotate(const Quaternion& q, const Vector3& v);

} // namespace zdm::rotation

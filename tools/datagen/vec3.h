// Small double-precision 3-vector used while the generator builds its meshes.
// Everything is built in double and rounded to float once, when written.
#pragma once

#include <cmath>

namespace datagen {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 operator/(Vec3 a, Vec3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 Normalised(Vec3 a) { return a * (1.0 / Length(a)); }

inline double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Hermite step from 0 at e0 to 1 at e1.
inline double SmoothStep(double e0, double e1, double v) {
  const double t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline double Radians(double degrees) { return degrees * M_PI / 180.0; }

// p turned by `degrees` about the line through `pivot` along x: a positive
// turn takes what lies in front of the pivot (+z) down and what lies
// behind it up.
inline Vec3 TurnedAboutX(Vec3 p, Vec3 pivot, double degrees) {
  const double a = Radians(degrees);
  const Vec3 q = p - pivot;
  return pivot +
         Vec3{q.x, q.y * std::cos(a) - q.z * std::sin(a), q.y * std::sin(a) + q.z * std::cos(a)};
}

}  // namespace datagen

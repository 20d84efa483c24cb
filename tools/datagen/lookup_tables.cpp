/*
 * Builds the data folder's lookup tables and writes each as one raw binary file. WriteColourTable
 * runs a per-pixel converter (RgbToLabBytes or LabToRgbBytes) over every byte triple into a 48 MB
 * buffer, then WriteFile dumps it. The Lab-to-RGB direction derives its matrix from the forward
 * one, so both directions share one set of constants.
 */
#include "lookup_tables.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace datagen {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

constexpr Matrix kRgbToXyz = {
    {{0.412453, 0.35758, 0.180423}, {0.212671, 0.71516, 0.072169}, {0.019334, 0.119193, 0.950227}}};
constexpr double kWhite[3] = {0.950456, 1.0, 1.088754};
constexpr double kEpsilon = 0.008856;
constexpr double kKappa = 903.3;
constexpr double kSlope = 7.787;
constexpr double kOffset = 16.0 / 116.0;

Matrix Inverse(const Matrix &m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix inv;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // Cofactor of (c, r), so the result is the adjugate over the determinant.
      const int r0 = (c + 1) % 3, r1 = (c + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
      // The cyclic row and column picks supply the cofactor's sign: for r = 0, c = 1 this is
      // m[2][1] m[0][2] - m[2][2] m[0][1].
      inv[r][c] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  }
  return inv;
}

double ToLinear(double c) {
  return c < 0.081 ? c / 4.5 : std::pow((c + 0.099) / 1.099, 1.0 / 0.45);
}
// The two pieces meet, since 4.5 * 0.018 = 0.081, ToLinear's threshold.
double FromLinear(double c) { return c < 0.018 ? 4.5 * c : 1.099 * std::pow(c, 0.45) - 0.099; }
double F(double t) { return t > kEpsilon ? std::cbrt(t) : kSlope * t + kOffset; }
double FInverse(double f) {
  // The knee is f(kEpsilon), where F switches pieces.
  static const double knee = std::cbrt(kEpsilon);
  return f > knee ? f * f * f : (f - kOffset) / kSlope;
}

uint8_t Byte(double v) {
  // std::round rounds halves away from zero. For example, 255.6 becomes 256 and clamps to 255.
  const double r = std::round(v);
  return uint8_t(r < 0 ? 0 : (r > 255 ? 255 : r));
}

bool WriteFile(const std::string &path, const void *data, size_t bytes) {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(data, 1, bytes, file) == bytes;
  // fclose runs even after a short write, and the result is true only if both the write and the
  // close succeed.
  return std::fclose(file) == 0 && ok;
}

constexpr size_t kEntries = size_t(1) << 24;

bool WriteColourTable(const std::string &path, void (*convert)(const uint8_t *, uint8_t *)) {
  std::vector<uint8_t> table(3 * kEntries);
#pragma omp parallel for schedule(static) num_threads(4)
  for (int p2 = 0; p2 < 256; ++p2) {
    for (int p1 = 0; p1 < 256; ++p1) {
      for (int p0 = 0; p0 < 256; ++p0) {
        const uint8_t in[3] = {uint8_t(p0), uint8_t(p1), uint8_t(p2)};
        // For example, (1, 2, 3) lands at 3 * (196608 + 512 + 1) = 591363.
        convert(in, &table[3 * ((size_t(p2) << 16) + (size_t(p1) << 8) + p0)]);
      }
    }
  }
  return WriteFile(path, table.data(), table.size());
}

}  // namespace

void RgbToLabBytes(const uint8_t rgb[3], uint8_t lab[3]) {
  double linear[3], f[3];
  for (int i = 0; i < 3; ++i) linear[i] = ToLinear(rgb[i] / 255.0);
  for (int i = 0; i < 3; ++i) {
    const auto &row = kRgbToXyz[i];
    f[i] = (row[0] * linear[0] + row[1] * linear[1] + row[2] * linear[2]) / kWhite[i];
  }
  // Raw Y is kept because below kEpsilon the lightness is linear in Y rather than in f(Y).
  const double y = f[1];
  for (double &t : f) t = F(t);
  const double lightness = y > kEpsilon ? 116.0 * f[1] - 16.0 : kKappa * y;
  // For example, L = 50 gives 127.5, which becomes byte 128.
  lab[0] = Byte(lightness * 255.0 / 100.0);
  lab[1] = Byte(500.0 * (f[0] - f[1]) + 128.0);
  lab[2] = Byte(200.0 * (f[1] - f[2]) + 128.0);
}

void LabToRgbBytes(const uint8_t lab[3], uint8_t rgb[3]) {
  // A function-local static is initialised once, even when the parallel loop calls this function
  // concurrently.
  static const Matrix kXyzToRgb = Inverse(kRgbToXyz);
  const double lightness = lab[0] * 100.0 / 255.0;
  const double fy = (lightness + 16.0) / 116.0;
  const double fx = fy + (lab[1] - 128.0) / 500.0;
  const double fz = fy - (lab[2] - 128.0) / 200.0;
  const double xyz[3] = {FInverse(fx) * kWhite[0],
                         lightness > kKappa * kEpsilon ? fy * fy * fy : lightness / kKappa,
                         FInverse(fz) * kWhite[2]};
  for (int i = 0; i < 3; ++i) {
    const auto &row = kXyzToRgb[i];
    double c = row[0] * xyz[0] + row[1] * xyz[1] + row[2] * xyz[2];
    // Clamping first keeps pow's argument in 0..1.
    c = c < 0 ? 0 : (c > 1 ? 1 : c);
    rgb[i] = Byte(255.0 * FromLinear(c));
  }
}

bool WriteKernelTable(const std::string &folder) {
  constexpr size_t kCount = 2097152;
  std::vector<float> table(kCount);
  // Each value is computed in double and rounded once to float.
  for (size_t i = 0; i < kCount; ++i) table[i] = float(std::sqrt(double(i)));
  return WriteFile(folder + "sqrt.dat", table.data(), table.size() * sizeof(float));
}

bool WriteLabTables(const std::string &folder) {
  // The && stops early, so LABToRGB.dat is not written when RGBToLAB.dat fails.
  return WriteColourTable(folder + "RGBToLAB.dat", RgbToLabBytes) &&
         WriteColourTable(folder + "LABToRGB.dat", LabToRgbBytes);
}

}  // namespace datagen

/*
 * Writes a generated head both as an OBJ mesh and as a shaded PNG with a front view beside a
 * profile view. WritePreview splits each quad into two triangles and rasterises each once per
 * Viewer into one 1024 x 512 image. Both views share one depth buffer, and offsetX puts each view
 * in its own 512-pixel half. The result is true only when both files are written.
 */
#include "preview.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "frontal_projection.h"
#include "image_files.h"

namespace datagen {
namespace {

constexpr double kPixelsPerUnit = 73.2;
// Side of each square view in pixels; the 255.5 in both projections puts model x = 0 and y =
// kViewCentreY at the view's centre.
constexpr int kView = 512;

struct Viewer {
  // Maps a model point to (screen x, screen y, nearness); larger is nearer.
  Vec3 (*project)(Vec3);
  int offsetX;
  Vec3 light;  // toward the light, in model space
};

Vec3 Front(Vec3 p) {
  // Screen y is flipped because image rows run downward; nearness is model z.
  return {255.5 + kPixelsPerUnit * p.x, 255.5 - kPixelsPerUnit * (p.y - kViewCentreY), p.z};
}
Vec3 Profile(Vec3 p) {
  // Model z becomes screen x, shifted one unit right, and nearness is -x, so points with smaller x
  // lie nearer.
  return {255.5 + kPixelsPerUnit * (p.z + 1.0), 255.5 - kPixelsPerUnit * (p.y - kViewCentreY),
          -p.x};
}

void RasteriseTriangle(Image &image, std::vector<double> &depth, const Viewer &view,
                       const Vec3 (&model)[3], const uint8_t colour[3]) {
  Vec3 s[3];
  for (int i = 0; i < 3; ++i) s[i] = view.project(model[i]);
  // Twice the signed screen area; dividing the weights by it makes them positive inside the
  // triangle for either winding.
  const double area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
  // Edge-on triangles are skipped, which also avoids dividing by zero below.
  if (std::abs(area) < 1e-12) return;
  // Lambert light; quads are wound counter-clockwise seen from outside.
  const Vec3 n = Normalised(Cross(model[1] - model[0], model[2] - model[0]));
  // Brightness runs from 0.12 for faces turned away from the light up to 1.0 for faces turned
  // straight at it.
  const double shade = 0.12 + 0.88 * std::max(0.0, Dot(n, Normalised(view.light)));
  const int x0 = std::max(0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
  const int x1 = std::min(kView - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
  const int y0 = std::max(0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
  const int y1 = std::min(kView - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
      const double w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
      const double w2 = 1 - w0 - w1;
      // The small tolerance keeps pixels lying exactly on a shared edge.
      if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9) continue;
      const double z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
      // The buffer spans the whole image, so the two views never test against each other's depths.
      double &stored = depth[size_t(y) * image.width + view.offsetX + x];
      if (z <= stored) continue;
      stored = z;
      // Nearer surfaces are brighter, so the picture also reads as depth.
      const double fade = 0.55 + 0.45 * Clamp01((z + 2.0) / 3.2);
      uint8_t *out = image.At(view.offsetX + x, y);
      for (int c = 0; c < 3; ++c) out[c] = uint8_t(std::lround(colour[c] * shade * fade));
    }
  }
}

bool WriteObj(const std::string &path, const Head &head) {
  std::ofstream obj(path);
  int base = 1;
  for (int r = 0; r < kRegionCount; ++r) {
    obj << "g region" << r << "\n";
    for (const Vec3 &v : head[r].vertices) obj << "v " << v.x << ' ' << v.y << ' ' << v.z << "\n";
    for (const UV &t : head[r].uv) obj << "vt " << t.u << ' ' << t.v << "\n";
    for (const Quad &q : head[r].quads) {
      obj << 'f';
      // OBJ indices are 1-based and global, and each vertex's uv shares its index.
      for (int i : q) obj << ' ' << base + i << '/' << base + i;
      obj << "\n";
    }
    base += int(head[r].vertices.size());
  }
  // The stream's state reflects failures to open or to write.
  return bool(obj);
}

}  // namespace

bool WritePreview(const std::string &folder, const std::string &name, const Head &head) {
  static const uint8_t kColours[kRegionCount][3] = {
      {236, 196, 166}, {225, 232, 240}, {225, 232, 240}, {245, 240, 222}, {245, 240, 222}};
  Image image(2 * kView, kView, 3);
  std::vector<double> depth(size_t(image.width) * image.height,
                            -std::numeric_limits<double>::infinity());
  const Viewer views[2] = {{Front, 0, {-0.5, 0.55, 0.67}}, {Profile, kView, {-0.67, 0.55, 0.5}}};
  for (const Viewer &view : views) {
    for (int r = 0; r < kRegionCount; ++r) {
      for (const Quad &q : head[r].quads) {
        const auto &v = head[r].vertices;
        // Splitting along the q[0]-q[2] diagonal keeps the quad's winding, which the normal in
        // RasteriseTriangle relies on.
        const Vec3 a[3] = {v[q[0]], v[q[1]], v[q[2]]};
        const Vec3 b[3] = {v[q[2]], v[q[3]], v[q[0]]};
        RasteriseTriangle(image, depth, view, a, kColours[r]);
        RasteriseTriangle(image, depth, view, b, kColours[r]);
      }
    }
  }
  // The PNG is not attempted when the OBJ fails.
  return WriteObj(folder + "/" + name + ".obj", head) &&
         WritePng(folder + "/" + name + ".png", image);
}

}  // namespace datagen

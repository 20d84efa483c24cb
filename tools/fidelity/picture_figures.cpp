/*
 * Turns visagekit images into RGBA Pictures and back, builds face masks from the feature points,
 * and measures pictures against one another inside those masks. FaceRegion fills the polygon named
 * by kFacePolygon with an even-odd crossing test and erodes it with Shrink. FaceParts cuts that
 * region into a fan of triangles from the nose tip, one per polygon edge, and PartColourShift
 * pairs them index by index across two pictures. The colour, gradient and PSNR figures split a
 * Picture into planes and pass them to picture_measures, while BestShift searches quarter-pixel
 * offsets by bilinear luma sampling.
 */
#include "picture_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fidelity {
namespace {

// Outline from the left eye's level down to the chin and up to the right
// eye's level, then the brows from right to left.
constexpr int kFacePolygon[] = {
    VSK_FP_LEFT_OUTLINE_1,   VSK_FP_LEFT_OUTLINE_2,    VSK_FP_LEFT_OUTLINE_3,
    VSK_FP_LEFT_OUTLINE_4,   VSK_FP_LEFT_OUTLINE_5,    VSK_FP_LEFT_JAW_1,
    VSK_FP_LEFT_JAW_2,       VSK_FP_LEFT_JAW_3,        VSK_FP_CHIN,
    VSK_FP_RIGHT_JAW_3,      VSK_FP_RIGHT_JAW_2,       VSK_FP_RIGHT_JAW_1,
    VSK_FP_RIGHT_OUTLINE_5,  VSK_FP_RIGHT_OUTLINE_4,   VSK_FP_RIGHT_OUTLINE_3,
    VSK_FP_RIGHT_OUTLINE_2,  VSK_FP_RIGHT_OUTLINE_1,   VSK_FP_RIGHT_BROW_OUTER,
    VSK_FP_RIGHT_BROW_2,     VSK_FP_RIGHT_BROW_MIDDLE, VSK_FP_RIGHT_BROW_4,
    VSK_FP_RIGHT_BROW_INNER, VSK_FP_LEFT_BROW_INNER,   VSK_FP_LEFT_BROW_4,
    VSK_FP_LEFT_BROW_MIDDLE, VSK_FP_LEFT_BROW_2,       VSK_FP_LEFT_BROW_OUTER};

picture_measures::Plane LumaOf(const Picture &picture) {
  // The last argument is the pixel stride: four bytes per RGBA pixel.
  return picture_measures::LumaOf(picture.rgba.data(), picture.width, picture.height, 4);
}

// The picture's R, G and B planes.
std::array<picture_measures::Plane, 3> ColourPlanes(const Picture &picture) {
  std::array<picture_measures::Plane, 3> planes;
  // Channel c is the byte offset inside each pixel, so 0, 1 and 2 give R, G and B and alpha is
  // never read.
  for (int32_t c = 0; c < 3; ++c)
    planes[c] =
        picture_measures::ChannelOf(picture.rgba.data(), picture.width, picture.height, 4, c);
  return planes;
}

// Bilinear luma at (x, y), edges repeated.
double SampleLuma(const picture_measures::Plane &luma, double x, double y) {
  const int32_t w = luma.width, h = luma.height;
  x = std::clamp(x, 0.0, w - 1.0);
  y = std::clamp(y, 0.0, h - 1.0);
  // Capping x0 at w - 2 keeps x1 = x0 + 1 inside the plane: with w = 10 and x = 9, x0 = 8 and fx =
  // 1, so the right column alone is returned; with w = 1 both x0 and x1 are 0.
  const int32_t x0 = std::min(int32_t(x), w - 2 < 0 ? 0 : w - 2);
  const int32_t y0 = std::min(int32_t(y), h - 2 < 0 ? 0 : h - 2);
  const int32_t x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const double fx = x - x0, fy = y - y0;
  const double top = luma.At(x0, y0) * (1 - fx) + luma.At(x1, y0) * fx;
  const double bottom = luma.At(x0, y1) * (1 - fx) + luma.At(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

}  // namespace

Picture ReadPicture(VSK_IMAGEHANDLE image) {
  Picture picture;
  VSK_GetImageWidth(image, &picture.width);
  VSK_GetImageHeight(image, &picture.height);
  // The buffer is sized to width * height * 4 before the library writes RGBA32 into it; a zero
  // width or height leaves it empty and skips the save.
  picture.rgba.resize(size_t(picture.width) * picture.height * 4);
  if (!picture.rgba.empty()) VSK_SaveImageToBuffer(image, picture.rgba.data(), VSK_MODE_RGBA32);
  return picture;
}

VSK_IMAGEHANDLE MakeImage(const Picture &picture) {
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  if (picture.rgba.empty()) {
    VSK_CreateEmptyImage(&image);
  } else {
    // Rows are packed, so the row stride is width * 4 bytes.
    VSK_LoadImageFromBuffer(&image, picture.rgba.data(), picture.width, picture.height,
                            picture.width * 4, VSK_MODE_RGBA32);
  }
  return image;
}

Region FaceRegion(const FacePoints &points, int32_t width, int32_t height, int32_t shrink) {
  Region region{width, height, std::vector<uint8_t>(size_t(width) * height, 0)};
  const size_t n = std::size(kFacePolygon);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      bool inside = false;
      // j trails i, so each (j, i) pair is one polygon edge, including the closing edge from the
      // last point back to the first.
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TPointi a = points[kFacePolygon[i]], b = points[kFacePolygon[j]];
        // The half-open test (a.y > y) != (b.y > y) counts a vertex shared by two edges once and
        // skips horizontal edges, so b.y - a.y is never zero in the division; each crossing to the
        // right of x flips inside.
        if ((a.y > y) != (b.y > y) && x < a.x + double(y - a.y) * (b.x - a.x) / double(b.y - a.y)) {
          inside = !inside;
        }
      }
      region.inside[size_t(y) * width + x] = inside;
    }
  }
  return Shrink(region, shrink);
}

std::vector<Region> FaceParts(const FacePoints &points, const Region &region) {
  const size_t n = std::size(kFacePolygon);
  const TPointi tip = points[VSK_FP_NOSE_TIP];
  std::vector<Region> parts;
  for (size_t i = 0; i < n; ++i) {
    const TPointi a = points[kFacePolygon[i]], b = points[kFacePolygon[(i + 1) % n]];
    // Twice the signed area, by which each pixel's edge functions are
    // scaled: a pixel is inside when all three share its sign.
    const double area = double(a.x - tip.x) * (b.y - tip.y) - double(a.y - tip.y) * (b.x - tip.x);
    Region part{region.width, region.height, std::vector<uint8_t>(region.inside.size(), 0)};
    // A zero area means the tip lies on the edge's line; the part then stays empty.
    if (area != 0) {
      const auto side = [&](TPointi p, TPointi q, int32_t x, int32_t y) {
        // Multiplying by the area makes the test independent of winding, and >= 0 keeps pixels on
        // an edge, so neighbouring triangles share their edge pixels.
        return (double(q.x - p.x) * (y - p.y) - double(q.y - p.y) * (x - p.x)) * area >= 0;
      };
      for (int32_t y = 0; y < region.height; ++y)
        for (int32_t x = 0; x < region.width; ++x)
          part.inside[size_t(y) * region.width + x] =
              region.Has(x, y) && side(tip, a, x, y) && side(a, b, x, y) && side(b, tip, x, y);
    }
    // Empty parts are pushed too, so part i always belongs to edge i on every picture, which
    // PartColourShift relies on.
    parts.push_back(std::move(part));
  }
  return parts;
}

std::array<double, 3> PartColourShift(const Picture &a, const std::vector<Region> &partsOfA,
                                      const Picture &b, const std::vector<Region> &partsOfB) {
  std::array<double, 3> shift{};
  double weight = 0;
  for (size_t i = 0; i < partsOfA.size() && i < partsOfB.size(); ++i) {
    const int64_t count = partsOfA[i].Count();
    // Parts empty in either picture are skipped and carry no weight.
    if (count == 0 || partsOfB[i].Count() == 0) continue;
    const std::array<double, 3> inA = MeanColour(a, partsOfA[i]), inB = MeanColour(b, partsOfB[i]);
    // Example: parts of 100 and 300 pixels in a with red shifts of +4 and -4 give (400 - 1200) /
    // 400 = -2.
    for (int c = 0; c < 3; ++c) shift[c] += double(count) * (inB[c] - inA[c]);
    weight += double(count);
  }
  // With no part shared by both pictures the shift is zero.
  for (double &s : shift) s = weight > 0 ? s / weight : 0.0;
  return shift;
}

Region RegionUnlike(const Picture &picture, std::array<uint8_t, 3> colour, int32_t shrink) {
  Region region{picture.width, picture.height,
                std::vector<uint8_t>(size_t(picture.width) * picture.height, 0)};
  for (int32_t y = 0; y < picture.height; ++y)
    for (int32_t x = 0; x < picture.width; ++x) {
      const uint8_t *p = picture.At(x, y);
      region.inside[size_t(y) * picture.width + x] =
          p[0] != colour[0] || p[1] != colour[1] || p[2] != colour[2];
    }
  return Shrink(region, shrink);
}

Region Intersect(const Region &a, const Region &b) {
  Region region = a;
  // The result keeps a's size; pixels past b's end keep a's value.
  for (size_t i = 0; i < region.inside.size() && i < b.inside.size(); ++i)
    region.inside[i] = a.inside[i] && b.inside[i];
  return region;
}

Region Without(const Region &a, const Region &b) {
  Region region = a;
  for (size_t i = 0; i < region.inside.size() && i < b.inside.size(); ++i)
    region.inside[i] = a.inside[i] && !b.inside[i];
  return region;
}

Region Shrink(const Region &region, int32_t radius) {
  if (radius <= 0) return region;
  const int32_t w = region.width, h = region.height;
  // Rows first, then columns: a pixel stays when its whole square stays.
  auto pass = [&](const std::vector<uint8_t> &in, bool rows) {
    std::vector<uint8_t> out(in.size(), 0);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        bool keep = true;
        for (int32_t d = -radius; d <= radius && keep; ++d) {
          const int32_t xx = rows ? x + d : x, yy = rows ? y : y + d;
          // Positions beyond the picture count as outside, so the border radius pixels always drop
          // out; keep in the loop condition stops at the first miss.
          keep = xx >= 0 && yy >= 0 && xx < w && yy < h && in[size_t(yy) * w + xx];
        }
        out[size_t(y) * w + x] = keep;
      }
    return out;
  };
  return Region{w, h, pass(pass(region.inside, true), false)};
}

double MeanGradient(const Picture &picture, const Region &region) {
  return picture_measures::MeanGradient(LumaOf(picture), region);
}

double MeanLuma(const Picture &picture, const Region &region) {
  const std::array<double, 3> c = MeanColour(picture, region);
  // Luma is linear, so the BT.601 weights applied to the mean colour equal the mean of per-pixel
  // luma.
  return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

std::array<double, 3> MeanColour(const Picture &picture, const Region &region) {
  const std::array<picture_measures::Plane, 3> planes = ColourPlanes(picture);
  return {picture_measures::Mean(planes[0], region), picture_measures::Mean(planes[1], region),
          picture_measures::Mean(planes[2], region)};
}

double Psnr(const Picture &a, const Picture &b, const Region &region) {
  return picture_measures::Psnr(ColourPlanes(a), ColourPlanes(b), region);
}

std::array<double, 2> BestShift(const Picture &reference, const Picture &moved,
                                const Region &region) {
  const picture_measures::Plane ref = LumaOf(reference), mov = LumaOf(moved);
  std::array<double, 2> best{0, 0};
  double bestError = std::numeric_limits<double>::max();
  // The 33 by 33 candidates span -4 to 4 pixels in quarter steps, each a full pass over the
  // reference.
  for (int iy = -16; iy <= 16; ++iy)
    for (int ix = -16; ix <= 16; ++ix) {
      const double dx = ix / 4.0, dy = iy / 4.0;
      double error = 0;
      for (int32_t y = 0; y < reference.height; ++y)
        for (int32_t x = 0; x < reference.width; ++x) {
          if (!region.Has(x, y)) continue;
          // Samples outside the moved picture are clamped to its edge by SampleLuma.
          const double d = SampleLuma(mov, x + dx, y + dy) - ref.At(x, y);
          error += d * d;
        }
      // The strict comparison keeps the first minimum in scan order (lowest dy, then lowest dx);
      // an empty region scores 0 everywhere and returns (-4, -4).
      if (error < bestError) bestError = error, best = {dx, dy};
    }
  return best;
}

}  // namespace fidelity

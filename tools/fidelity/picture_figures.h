// Pictures read out of visagekit images, regions of a face in them, and the
// figures that say how close one picture is to another: mean gradient, mean
// colour and PSNR inside a region.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture_measures.h"
#include "visagekit/feature_points.h"
#include "visagekit/visagekit.h"

namespace fidelity {

// 8-bit RGBA pixels, rows top-down and packed.
struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t *At(int32_t x, int32_t y) const { return &rgba[4 * (size_t(y) * width + x)]; }
};

using picture_measures::Region;

using FacePoints = std::array<TPointi, VSK_FEATURE_POINT_COUNT>;

// The image's pixels as RGBA (an empty picture for an empty image).
Picture ReadPicture(VSK_IMAGEHANDLE image);

// A new visagekit image of the picture (the caller frees it).
VSK_IMAGEHANDLE MakeImage(const Picture &picture);

// The face between its outline and its brows: the polygon down the face
// outline from the left eye's level to the chin and up the right side, back
// along the brows, filled and then shrunk by `shrink` pixels.
Region FaceRegion(const FacePoints &points, int32_t width, int32_t height, int32_t shrink);

// The face region of FaceRegion cut into parts, the same on every picture
// of the face: the fan of triangles from the nose tip to each edge of the
// polygon, each kept inside `region`.
std::vector<Region> FaceParts(const FacePoints &points, const Region &region);

// The mean colour shift of `b` against `a` part by part, so that both
// weigh the same parts of the face alike whatever their shape: each part's
// mean R, G, B in `b` minus in `a`, weighed by its pixels in `a`, over the
// parts that hold pixels in both.
std::array<double, 3> PartColourShift(const Picture &a, const std::vector<Region> &partsOfA,
                                      const Picture &b, const std::vector<Region> &partsOfB);

// Pixels whose colour differs from `colour` (the head drawn over a flat
// colour), shrunk by `shrink` pixels.
Region RegionUnlike(const Picture &picture, std::array<uint8_t, 3> colour, int32_t shrink);

// Both regions.
Region Intersect(const Region &a, const Region &b);

// The pixels of `a` outside `b`.
Region Without(const Region &a, const Region &b);

// The region with every pixel closer than `radius` (square neighbourhood)
// to an outside pixel or the picture's edge taken out.
Region Shrink(const Region &region, int32_t radius);

// Mean magnitude of the luma gradient (central differences, BT.601 luma in
// levels, per pixel) over the region's pixels; 0 for an empty region.
double MeanGradient(const Picture &picture, const Region &region);

// Mean BT.601 luma over the region's pixels.
double MeanLuma(const Picture &picture, const Region &region);

// Mean R, G, B over the region's pixels.
std::array<double, 3> MeanColour(const Picture &picture, const Region &region);

// PSNR in dB of `b` against `a` over the region's pixels (R, G, B, peak 255);
// 99 when they agree exactly.
double Psnr(const Picture &a, const Picture &b, const Region &region);

// The sub-pixel shift (dx, dy) that, applied to `moved`'s sampling, best
// matches `reference` inside the region (least squared luma difference over
// shifts of -4 to 4 pixels in quarter pixels): where `moved` shows the
// reference's pixel p, it shows it at p + (dx, dy).
std::array<double, 2> BestShift(const Picture &reference, const Picture &moved,
                                const Region &region);

}  // namespace fidelity

#include "feature_points_map.h"

#include <cmath>
#include <cstdint>

namespace vsk {
namespace {

struct Term {
  int8_t landmark;
  double weight;
};

// At most six terms a point; unused terms have weight 0.
struct Recipe {
  Term terms[6];
};

constexpr double k6 = 1.0 / 6.0;

// Derived points:
// - eye centres: the mean of the six eye contour landmarks;
// - lower lids: the middle of the two lower-lid landmarks;
// - nose sides: half way from the inner eye corner to the nose wing;
// - cheeks: the nose wing moved by the step from the inner eye corner to the
//   middle of the lower lid, which puts them below the eye, level with the
//   wing;
// - outer cheeks: half way from the cheek to the face outline landmark at
//   the same height (2 on the left, 14 on the right).
constexpr Recipe kRecipes[VSK_FEATURE_POINT_COUNT] = {
    {{{36, k6}, {37, k6}, {38, k6}, {39, k6}, {40, k6}, {41, k6}}},  // 0 left eye centre
    {{{42, k6}, {43, k6}, {44, k6}, {45, k6}, {46, k6}, {47, k6}}},  // 1 right eye centre
    {{{30, 1}}},                                                     // 2 nose tip
    {{{48, 1}}},                                                     // 3 left mouth corner
    {{{54, 1}}},                                                     // 4 right mouth corner
    {{{5, 1}}},                                                      // 5 left jaw 1
    {{{11, 1}}},                                                     // 6 right jaw 1
    {{{6, 1}}},                                                      // 7 left jaw 2
    {{{10, 1}}},                                                     // 8 right jaw 2
    {{{7, 1}}},                                                      // 9 left jaw 3
    {{{9, 1}}},                                                      // 10 right jaw 3
    {{{8, 1}}},                                                      // 11 chin
    {{{0, 1}}},                                                      // 12 left outline 1
    {{{1, 1}}},                                                      // 13 left outline 2
    {{{15, 1}}},                                                     // 14 right outline 2
    {{{16, 1}}},                                                     // 15 right outline 1
    {{{2, 1}}},                                                      // 16 left outline 3
    {{{14, 1}}},                                                     // 17 right outline 3
    {{{3, 1}}},                                                      // 18 left outline 4
    {{{4, 1}}},                                                      // 19 left outline 5
    {{{12, 1}}},                                                     // 20 right outline 5
    {{{13, 1}}},                                                     // 21 right outline 4
    {{{27, 1}}},                                                     // 22 nose root
    {{{17, 1}}},                                                     // 23 left brow outer
    {{{21, 1}}},                                                     // 24 left brow inner
    {{{22, 1}}},                                                     // 25 right brow inner
    {{{26, 1}}},                                                     // 26 right brow outer
    {{{38, 1}}},                                                     // 27 left upper lid inner
    {{{40, 0.5}, {41, 0.5}}},                                        // 28 left lower lid
    {{{36, 1}}},                                                     // 29 left eye outer corner
    {{{39, 1}}},                                                     // 30 left eye inner corner
    {{{43, 1}}},                                                     // 31 right upper lid inner
    {{{46, 0.5}, {47, 0.5}}},                                        // 32 right lower lid
    {{{42, 1}}},                                                     // 33 right eye inner corner
    {{{45, 1}}},                                                     // 34 right eye outer corner
    {{{18, 1}}},                                                     // 35 left brow 2
    {{{19, 1}}},                                                     // 36 left brow middle
    {{{20, 1}}},                                                     // 37 left brow 4
    {{{37, 1}}},                                                     // 38 left upper lid outer
    {{{24, 1}}},                                                     // 39 right brow middle
    {{{25, 1}}},                                                     // 40 right brow 2
    {{{44, 1}}},                                                     // 41 right upper lid outer
    {{{23, 1}}},                                                     // 42 right brow 4
    {{{31, 1}}},                                                     // 43 left nose wing
    {{{35, 1}}},                                                     // 44 right nose wing
    {{{32, 1}}},                                                     // 45 left nostril
    {{{34, 1}}},                                                     // 46 right nostril
    {{{39, 0.5}, {31, 0.5}}},                                        // 47 left nose side
    {{{42, 0.5}, {35, 0.5}}},                                        // 48 right nose side
    {{{33, 1}}},                                                     // 49 nose base
    {{{31, 1}, {40, 0.5}, {41, 0.5}, {39, -1}}},                     // 50 left cheek
    {{{35, 1}, {46, 0.5}, {47, 0.5}, {42, -1}}},                     // 51 right cheek
    {{{2, 0.5}, {31, 0.5}, {40, 0.25}, {41, 0.25}, {39, -0.5}}},     // 52 left cheek outer
    {{{14, 0.5}, {35, 0.5}, {46, 0.25}, {47, 0.25}, {42, -0.5}}},    // 53 right cheek outer
    {{{51, 1}}},                                                     // 54 upper lip top
    {{{57, 1}}},                                                     // 55 lower lip bottom
    {{{50, 1}}},                                                     // 56 left upper lip peak
    {{{52, 1}}},                                                     // 57 right upper lip peak
    {{{58, 1}}},                                                     // 58 left lower lip
    {{{56, 1}}},                                                     // 59 right lower lip
    {{{61, 1}}},                                                     // 60 left upper inner lip
    {{{62, 1}}},                                                     // 61 upper inner lip
    {{{63, 1}}},                                                     // 62 right upper inner lip
    {{{67, 1}}},                                                     // 63 left lower inner lip
    {{{66, 1}}},                                                     // 64 lower inner lip
    {{{65, 1}}},                                                     // 65 right lower inner lip
};

}  // namespace

void MapLandmarks(const Landmarks68 &landmarks, TPointi points[VSK_FEATURE_POINT_COUNT]) {
  for (int i = 0; i < VSK_FEATURE_POINT_COUNT; ++i) {
    double x = 0.0, y = 0.0;
    for (const Term &term : kRecipes[i].terms) {
      if (term.weight == 0.0) continue;
      x += term.weight * landmarks[term.landmark].x;
      y += term.weight * landmarks[term.landmark].y;
    }
    points[i] = TPointi{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
  }
}

}  // namespace vsk

#include <algorithm>
#include <cmath>

#include <dlib/image_processing/frontal_face_detector.h>

#include "convert.h"
#include "face_detection.h"
#include "geometry.h"
#include "landmark_model.h"

namespace vsk {
namespace {

// The grey picture the detector sees, and its size relative to the image
// (scale <= 1).
struct DetectionView {
  dlib::array2d<unsigned char> grey;
  double scale = 1.0;
};

// The detector's window is 80 pixels wide; faces smaller than that in the
// view are found on a copy enlarged by this factor.
constexpr double kUpsample = 2.0;
constexpr int32_t kMaxUpsampledSide = 2048;

// The view of `image` with its longer side at most `maxSide` (0: as is),
// times `enlarge`.
DetectionView MakeView(const Image &image, int32_t maxSide, double enlarge = 1.0) {
  DetectionView view;
  Image grey = ConvertImage(image, VSK_MODE_GREY8);
  const int32_t longer = std::max(image.width, image.height);
  if (maxSide > 0 && longer > maxSide) view.scale = static_cast<double>(maxSide) / longer;
  view.scale *= enlarge;
  if (view.scale != 1.0) {
    const int32_t w =
        std::max<int32_t>(1, static_cast<int32_t>(std::lround(image.width * view.scale)));
    const int32_t h =
        std::max<int32_t>(1, static_cast<int32_t>(std::lround(image.height * view.scale)));
    // The detector works on smooth views: area averaging down, linear up
    // (the sharper cubics of the image calls would add edge overshoot).
    grey = Resize(grey, w, h, {Filter::kTriangle, Filter::kArea});
  }
  view.grey.set_size(grey.height, grey.width);
  std::copy(grey.pixels.begin(), grey.pixels.end(), &view.grey[0][0]);
  return view;
}

// The detector keeps scratch state while it scans, so each thread has its own.
dlib::frontal_face_detector &Detector() {
  thread_local dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
  return detector;
}

std::vector<TDetectedFace> Scan(const DetectionView &view, int32_t threshold) {
  std::vector<dlib::rect_detection> found;
  Detector()(view.grey, found, ScoreOffset(threshold));
  std::vector<TDetectedFace> faces(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    const dlib::rect_detection &d = found[i];
    const double left = d.rect.left() / view.scale;
    const double top = d.rect.top() / view.scale;
    const double right = (d.rect.right() + 1) / view.scale;
    const double bottom = (d.rect.bottom() + 1) / view.scale;
    TDetectedFace &face = faces[i];
    face.x = static_cast<int32_t>(std::lround(left));
    face.y = static_cast<int32_t>(std::lround(top));
    face.width = static_cast<int32_t>(std::lround(right - left));
    face.height = static_cast<int32_t>(std::lround(bottom - top));
    face.confidence = static_cast<float>(d.detection_confidence);
  }
  return faces;
}

}  // namespace

std::vector<TDetectedFace> DetectFaces(const Image &image, const DetectionSettings &settings) {
  DetectionView view = MakeView(image, settings.maxSide);
  std::vector<TDetectedFace> faces = Scan(view, settings.threshold);
  const int64_t longer = std::max(view.grey.nc(), view.grey.nr());
  if (faces.empty() && longer * kUpsample <= kMaxUpsampledSide)
    faces = Scan(MakeView(image, settings.maxSide, kUpsample), settings.threshold);
  // Largest first; equal sizes by score.
  std::stable_sort(faces.begin(), faces.end(), [](const TDetectedFace &a, const TDetectedFace &b) {
    const int64_t areaA = int64_t{a.width} * a.height, areaB = int64_t{b.width} * b.height;
    return areaA != areaB ? areaA > areaB : a.confidence > b.confidence;
  });
  if (!settings.findAll && faces.size() > 1) faces.erase(faces.begin() + 1, faces.end());
  return faces;
}

int32_t LocateLandmarks(const Image &image, const TDetectedFace &box,
                        const DetectionSettings &settings, Landmarks68 &landmarks) {
  const auto model = LandmarkModel();
  if (!model) return VSK_ERR_MODEL;
  const DetectionView view = MakeView(image, settings.refine ? 0 : settings.maxSide);
  const double s = view.scale;
  const dlib::rectangle rect(std::lround(box.x * s), std::lround(box.y * s),
                             std::lround((int64_t{box.x} + box.width) * s) - 1,
                             std::lround((int64_t{box.y} + box.height) * s) - 1);
  const dlib::full_object_detection shape = (*model)(view.grey, rect);
  for (unsigned long i = 0; i < 68; ++i)
    landmarks[i] = LandmarkPoint{shape.part(i).x() / s, shape.part(i).y() / s};
  return VSK_OK;
}

}  // namespace vsk

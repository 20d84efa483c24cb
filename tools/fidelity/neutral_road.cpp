#include "neutral_road.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "builtin_animation.h"
#include "effect_host/services.h"
#include "puppet_lib/puppet_lib.h"
#include "sculptlib/sculptlib.h"
#include "vnr_lib/vnr_lib.h"

namespace fidelity {
namespace {

constexpr int32_t kRenderSize = 512;
constexpr int32_t kFrameSize = 256;
constexpr int32_t kRegionShrink = 2;
constexpr std::array<uint8_t, 3> kBlue{30, 60, 220};
// The avatar's rendering among the steps.
constexpr size_t kAvatarRenderingStep = 5;

// The first model's frontal rendering, kept by the build's hook.
RoadStep frontalRendering;

int32_t KeepFrontalRendering(VSK_IMAGEHANDLE rendering, const TPointi *points, int32_t count,
                             VSK_IMAGEHANDLE *outImage, TPointi *) {
  frontalRendering.picture = ReadPicture(rendering);
  for (int32_t k = 0; k < count && k < VSK_FEATURE_POINT_COUNT; ++k)
    frontalRendering.points[k] = points[k];
  VSK_CreateEmptyImage(outImage);
  return VSK_CopyImage(rendering, *outImage);
}

double EyeDistance(const FacePoints &p) {
  return std::hypot(p[VSK_FP_RIGHT_EYE_CENTRE].x - p[VSK_FP_LEFT_EYE_CENTRE].x,
                    p[VSK_FP_RIGHT_EYE_CENTRE].y - p[VSK_FP_LEFT_EYE_CENTRE].y);
}

// Pixels the step's picture covers (alpha above 0): a rendering carries
// the texture's colour wherever it draws, whatever its alpha, and the
// composition over a clear background keeps the head's colour.
Region Covered(const Picture &picture) {
  Region region{picture.width, picture.height,
                std::vector<uint8_t>(size_t(picture.width) * picture.height, 0)};
  for (size_t i = 0; i < region.inside.size(); ++i) region.inside[i] = picture.rgba[4 * i + 3] > 0;
  return region;
}

// The photo levelled as the face frame levels it: turned about the eyes'
// middle until they lie on one row.
RoadStep Levelled(VSK_IMAGEHANDLE photo, const FacePoints &points) {
  const TPointi a = points[VSK_FP_LEFT_EYE_CENTRE], b = points[VSK_FP_RIGHT_EYE_CENTRE];
  const double angle = std::atan2(double(b.y - a.y), double(b.x - a.x));
  const double cx = (a.x + b.x) * 0.5, cy = (a.y + b.y) * 0.5;
  VSK_IMAGEHANDLE levelled = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&levelled);
  VSK_RotateImageCenter(photo, -angle * 180 / M_PI, cx, cy, levelled);
  RoadStep step{"levelled (visagekit rotation)", ReadPicture(levelled), {}};
  VSK_FreeImage(levelled);
  const double c = std::cos(-angle), s = std::sin(-angle);
  for (int k = 0; k < VSK_FEATURE_POINT_COUNT; ++k) {
    const double dx = points[k].x - cx, dy = points[k].y - cy;
    step.points[k] = {int32_t(std::lround(dx * c - dy * s + cx)),
                      int32_t(std::lround(dx * s + dy * c + cy))};
  }
  return step;
}

RoadStep FaceFrame(VSK_IMAGEHANDLE photo, const FacePoints &points) {
  RoadStep step{"face frame 256 (crop, visagekit resize)", {}, {}};
  VSK_IMAGEHANDLE frame = VSK_NO_IMAGE;
  VSK_ExtractFaceFrame(photo, points.data(), &frame, step.points.data(), kFrameSize, kFrameSize);
  step.picture = ReadPicture(frame);
  VSK_FreeImage(frame);
  return step;
}

RoadStep AvatarTexture(TModelHandle model) {
  RoadStep step{"second face frame 256 (visagekit rotation, resize)", {}, {}};
  VSK_IMAGEHANDLE texture = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&texture);
  VSK_GetModelTexture(model, texture);
  step.picture = ReadPicture(texture);
  VSK_FreeImage(texture);
  VSK_GetModelGrid(model, step.points.data());
  return step;
}

// Where the model's rendering shows its points, as it is posed.
FacePoints Projected(TModelHandle model) {
  FacePoints points{};
  VSK_GetModel2DProjection(model, points.data());
  for (TPointi &p : points) p.x += kRenderSize / 2, p.y += kRenderSize / 2;
  return points;
}

RoadStep AvatarRendering(TModelHandle model) {
  RoadStep step{"avatar rendering 512 (renderer)", {}, Projected(model)};
  VSK_IMAGEHANDLE rendering = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&rendering);
  VSK_RenderModelToImage(model, rendering);
  step.picture = ReadPicture(rendering);
  VSK_FreeImage(rendering);
  return step;
}

// The avatar renderer's factor k from the rendering to the frame, for "Size".
float PlaceScale(float size) { return PUPPET_PLACE_SCALE / float(kRenderSize) * (size / 100.0f); }

// The rendering scaled by the placement's factor as the avatar renderer
// scales it: mirrored, resized, mirrored back.
RoadStep Scaled(const RoadStep &rendering, float size) {
  const float k = PlaceScale(size);
  RoadStep step{"scaled by k (visagekit resize)", {}, {}};
  VSK_IMAGEHANDLE image = MakeImage(rendering.picture), resized = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&resized);
  VSK_MirrorImage(image, false);
  VSK_ResizeImage(image, double(k), resized);
  VSK_MirrorImage(resized, false);
  step.picture = ReadPicture(resized);
  VSK_FreeImage(image);
  VSK_FreeImage(resized);
  for (size_t i = 0; i < step.points.size(); ++i)
    step.points[i] = {int32_t(std::lround(rendering.points[i].x * k)),
                      int32_t(std::lround(rendering.points[i].y * k))};
  return step;
}

// Where the avatar renderer shows the rendering's points (`rendering`, the
// head posed as placed): scaled by k, their corner at "Coords" - S k / 2 +
// k shift + 1e-5.
FacePoints Placed(const FacePoints &rendering, const mqhost::HeadPlacement &place) {
  const float k = PlaceScale(float(place.size));
  const double cx = place.coords.x - kRenderSize * k / 2.0 -
                    k * PUPPET_PLACE_SHIFT_X / PUPPET_PLACE_SHIFT_DIVISOR + 1e-5;
  const double cy = place.coords.y - kRenderSize * k / 2.0 +
                    k * PUPPET_PLACE_SHIFT_Y / PUPPET_PLACE_SHIFT_DIVISOR + 1e-5;
  FacePoints points{};
  for (size_t i = 0; i < points.size(); ++i)
    points[i] = {int32_t(std::lround(cx + k * rendering[i].x)),
                 int32_t(std::lround(cy + k * rendering[i].y))};
  return points;
}

// Where the detector sees the face's 66 points on the picture: the parts
// of the face as they show, whatever points the step was made with, which
// are `otherwise` where it finds no face.
FacePoints SeenPoints(const Picture &picture, const FacePoints &otherwise) {
  const VSK_IMAGEHANDLE image = MakeImage(picture);
  FacePoints seen{};
  const bool found = VSK_DetectAvatarFeatures(image, seen.data(), VSK_FEATURE_POINT_COUNT) == 0;
  VSK_FreeImage(image);
  return found ? seen : otherwise;
}

// The least-squares scale that moves `from` onto `to` about their
// centroids.
double SpreadScale(const FacePoints &from, const FacePoints &to) {
  double fx = 0, fy = 0, tx = 0, ty = 0;
  const double n = double(from.size());
  for (size_t i = 0; i < from.size(); ++i)
    fx += from[i].x / n, fy += from[i].y / n, tx += to[i].x / n, ty += to[i].y / n;
  double across = 0, spread = 0;
  for (size_t i = 0; i < from.size(); ++i) {
    across += (from[i].x - fx) * (to[i].x - tx) + (from[i].y - fy) * (to[i].y - ty);
    spread += (from[i].x - fx) * (from[i].x - fx) + (from[i].y - fy) * (from[i].y - fy);
  }
  return spread > 0 ? across / spread : 0;
}

Picture Composite(TModelHandle model, const mqhost::HeadPlacement &place,
                  VSK_IMAGEHANDLE background, int32_t width, int32_t height) {
  VSK_IMAGEHANDLE out = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&out);
  VSK_RenderAvatar(model, float(place.coords.x), float(place.coords.y), float(place.size),
                   background, VSK_NO_IMAGE, out, width, height, true);
  Picture picture = ReadPicture(out);
  VSK_FreeImage(out);
  return picture;
}

// The head turned by "OY" and rolled by "OZ", as the effect poses it.
int32_t Pose(TModelHandle model, float turn, float roll) {
  int32_t code = VSK_RotateModel(model, 0, turn, roll);
  if (code == 0) code = VSK_ScaleModel(model, 1, 1, 1);
  if (code == 0) code = VSK_SetModelPerspective(model, 1);
  return code;
}

// The picture behind `image` moved by whole pixels: its pixel p shows at
// p + (dx, dy), edges repeated.
Picture MovedBy(VSK_IMAGEHANDLE image, int32_t width, int32_t height, int32_t dx, int32_t dy) {
  VSK_IMAGEHANDLE moved = VSK_NO_IMAGE;
  VSK_CreateEmptyImage(&moved);
  VSK_CopyRectReplicateBorder(image, -dx, -dy, width - 1 - dx, height - 1 - dy, moved);
  Picture picture = ReadPicture(moved);
  VSK_FreeImage(moved);
  return picture;
}

// The frame over `under` instead of the photo: where the head lets the
// photo through by 1 - a (read off the frames over the photo and over blue
// in the channel where the photo differs most from blue), `under` shows
// instead.
Picture OverOtherLayer(const Picture &photo, const Picture &overPhoto, const Picture &overBlue,
                       const Picture &under) {
  Picture frame = overPhoto;
  for (size_t i = 0; i < frame.rgba.size(); i += 4) {
    int32_t c = 0;
    for (int32_t k = 1; k < 3; ++k)
      if (std::abs(photo.rgba[i + k] - kBlue[k]) > std::abs(photo.rgba[i + c] - kBlue[c])) c = k;
    const double apart = double(photo.rgba[i + c]) - kBlue[c];
    if (std::abs(apart) < 24) continue;  // too close to blue to tell the head's cover
    const double through =
        std::clamp((double(overPhoto.rgba[i + c]) - overBlue.rgba[i + c]) / apart, 0.0, 1.0);
    for (int32_t k = 0; k < 3; ++k)
      frame.rgba[i + k] = uint8_t(std::clamp(
          std::lround(overPhoto.rgba[i + k] + through * (under.rgba[i + k] - photo.rgba[i + k])),
          0L, 255L));
  }
  return frame;
}

// The head drawn over the photo and over flat blue with the placement, and
// the figures of the first against the photo; `keep`, when given, keeps
// both pictures.
FrameFigures FrameOver(TModelHandle model, const mqhost::HeadPlacement &place,
                       const FacePoints &headPoints, VSK_IMAGEHANDLE photoImage,
                       const RoadStep &photoStep, NeutralRoad *keep) {
  const Picture &photo = photoStep.picture;
  Picture overPhoto = Composite(model, place, photoImage, photo.width, photo.height);
  Picture blue = photo;
  for (size_t i = 0; i < blue.rgba.size(); i += 4)
    blue.rgba[i] = kBlue[0], blue.rgba[i + 1] = kBlue[1], blue.rgba[i + 2] = kBlue[2],
    blue.rgba[i + 3] = 255;
  const VSK_IMAGEHANDLE blueImage = MakeImage(blue);
  Picture overBlue = Composite(model, place, blueImage, photo.width, photo.height);
  VSK_FreeImage(blueImage);
  const Region outline = RegionUnlike(overBlue, kBlue, kOutlineShrink);
  FrameFigures f;
  f.eyeDistance = EyeDistance(photoStep.points);
  const double photoGradient = MeanGradient(photo, outline);
  f.sharpness = photoGradient > 0 ? MeanGradient(overPhoto, outline) / photoGradient : 0;
  f.psnr = Psnr(photo, overPhoto, outline);
  const std::array<double, 3> a = MeanColour(photo, outline), b = MeanColour(overPhoto, outline);
  for (int c = 0; c < 3; ++c) f.colour[c] = b[c] - a[c];
  f.partColour = PartColourShift(photo, FaceParts(photoStep.points, outline), overPhoto,
                                 FaceParts(SeenPoints(overPhoto, headPoints), outline));
  f.offset = BestShift(photo, overPhoto, Shrink(outline, 2));
  // The photo moved to where the frame shows it: the colour without the
  // head's misfit, and the blend's sharpness over a photo the head lies on.
  const Picture moved =
      MovedBy(photoImage, photo.width, photo.height, int32_t(std::lround(f.offset[0])),
              int32_t(std::lround(f.offset[1])));
  const std::array<double, 3> m = MeanColour(moved, outline);
  for (int c = 0; c < 3; ++c) f.colourAtOffset[c] = b[c] - m[c];
  const double movedGradient = MeanGradient(moved, outline);
  f.sharpnessOverMoved =
      movedGradient > 0
          ? MeanGradient(OverOtherLayer(photo, overPhoto, overBlue, moved), outline) / movedGradient
          : 0;
  const Region head = RegionUnlike(overBlue, kBlue, 0);
  const Region rim = Without(head, Shrink(head, kEdgeWidth));
  f.edge = MeanLuma(overPhoto, rim) - MeanLuma(photo, rim);
  if (keep) keep->overPhoto = std::move(overPhoto), keep->overBlue = std::move(overBlue);
  return f;
}

}  // namespace

int32_t StartLibraries() {
  if (const int32_t r = VSK_Initialize(""); r != VSK_OK) return r;
  VSK_SetFaceDetectionParameters(true, true, 384);
  VSK_SetFaceDetectionThreshold(5);
  const std::string data = std::string(EHS_DefaultDataFolder()) + "/Sculpt_res/";
  return VSK_InitAvatars(data.c_str(), kRenderSize);
}

int32_t FollowNeutralRoad(VSK_IMAGEHANDLE photo, float turn, NeutralRoad &road) {
  road = NeutralRoad{};
  FacePoints points{};
  if (const int32_t r = VSK_DetectAvatarFeatures(photo, points.data(), VSK_FEATURE_POINT_COUNT);
      r != 0)
    return r;
  std::vector<mqhost::Point> face;
  for (const TPointi &p : points) face.push_back({double(p.x), double(p.y)});
  const std::optional<mqhost::HeadPlacement> place = mqhost::HeadOnFace(face);
  if (!place) return -1;

  road.steps.push_back({"photo", ReadPicture(photo), points});
  road.steps.push_back(Levelled(photo, points));
  road.steps.push_back(FaceFrame(photo, points));

  TModelHandle model = -1;
  frontalRendering = RoadStep{"frontal rendering 512 (renderer, first model)", {}, {}};
  if (const int32_t code =
          VSK_CreateAvatarModelEx(&model, photo, points.data(), VSK_FEATURE_POINT_COUNT, false,
                                  false, KeepFrontalRendering);
      code != 0) {
    return code;
  }
  road.steps.push_back(frontalRendering);
  // The avatar's rendering is the head turned but not rolled: its points
  // are the head's own for the placement on them below. The placed step
  // renders the head again, rolled by the face's lean, so on a leaning face
  // what it loses against the scaled step includes the roll's resampling.
  int32_t code = VSK_SetAvatarAlphaChannel(model, ">DEFAULT");
  if (code == 0) code = Pose(model, turn, 0);
  if (code == 0) {
    road.steps.push_back(AvatarTexture(model));
    road.steps.push_back(AvatarRendering(model));
    road.steps.push_back(Scaled(road.steps.back(), float(place->size)));
    code = Pose(model, turn, float(place->roll));
  }
  if (code == 0) {
    const FacePoints placed = Placed(Projected(model), *place);
    const Picture &photoPicture = road.steps.front().picture;
    road.steps.push_back(
        {"placed (sub-pixel translation)",
         Composite(model, *place, VSK_NO_IMAGE, photoPicture.width, photoPicture.height), placed});
    road.steps.push_back({"over the photo (blending)",
                          Composite(model, *place, photo, photoPicture.width, photoPicture.height),
                          placed});
  }
  if (code == 0) {
    road.frame =
        FrameOver(model, *place, road.steps.back().points, photo, road.steps.front(), &road);
    // The head on its own points: where its rendering shows them, from its
    // centre.
    const FacePoints &own = road.steps[kAvatarRenderingStep].points;
    std::vector<mqhost::Point> ownPoints;
    for (const TPointi &p : own)
      ownPoints.push_back({p.x - kRenderSize / 2.0, p.y - kRenderSize / 2.0});
    const std::optional<mqhost::HeadPlacement> onOwnPoints = mqhost::HeadOnPoints(face, ownPoints);
    if (onOwnPoints && Pose(model, turn, float(onOwnPoints->roll)) == 0)
      road.frameOnOwnPoints = FrameOver(model, *onOwnPoints, Placed(Projected(model), *onOwnPoints),
                                        photo, road.steps.front(), nullptr);
  }
  VSK_FreeModel(model);
  return code;
}

std::vector<StepFigures> MeasureSteps(const NeutralRoad &road) {
  std::vector<StepFigures> figures;
  if (road.steps.empty()) return figures;
  const RoadStep &photo = road.steps.front();
  const Region photoRegion =
      FaceRegion(photo.points, photo.picture.width, photo.picture.height, kRegionShrink);
  const double photoGradient = MeanGradient(photo.picture, photoRegion);
  const std::array<double, 3> photoColour = MeanColour(photo.picture, photoRegion);
  const std::vector<Region> photoParts = FaceParts(photo.points, photoRegion);
  for (const RoadStep &step : road.steps) {
    const Region region =
        Intersect(FaceRegion(step.points, step.picture.width, step.picture.height, kRegionShrink),
                  Shrink(Covered(step.picture), kRegionShrink));
    StepFigures f{
        step.name, EyeDistance(step.points), SpreadScale(photo.points, step.points), 0, {}};
    f.sharpness =
        photoGradient > 0 ? MeanGradient(step.picture, region) * f.scale / photoGradient : 0;
    const std::array<double, 3> colour = MeanColour(step.picture, region);
    for (int c = 0; c < 3; ++c) f.colour[c] = colour[c] - photoColour[c];
    f.partColour = PartColourShift(photo.picture, photoParts, step.picture,
                                   FaceParts(SeenPoints(step.picture, step.points), region));
    figures.push_back(f);
  }
  return figures;
}

}  // namespace fidelity

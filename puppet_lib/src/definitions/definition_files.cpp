#include "definitions/definition_files.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data_files.h"
#include "definitions/muscle_record.h"
#include "sculptlib/sculptlib.h"

namespace puppet {
namespace {

// Loads one deformation file into a new model; the model is listed in
// `created` as soon as it exists.
bool LoadDeformationModel(const char (&fileName)[MUSCLE_NAME_SIZE], TModelHandle &out,
                          std::vector<TOwnedModel> &created) {
  TOwnedModel &owned = created.emplace_back();
  if (owned.Init(0) < 0) return false;
  const TModelHandle model = owned.Get();
  const std::string path = MakeDataFilePath("expr/" + std::string(FieldText(fileName)));
  if (VSK_LoadExpressionToModel(model, path.c_str()) < 0) return false;
  out = model;
  return true;
}

// "Jaw open" deformations are made for a wider mouth than the avatar's: x of
// every vertex of every region is halved.
void HalveX(TModelHandle model) {
  int32_t regions = 0;
  if (VSK_GetModelNumRegions(model, &regions) < 0) return;
  std::vector<TVector3f> vertices;
  for (int32_t region = 0; region < regions; ++region) {
    int32_t count = 0;
    if (VSK_GetModelNumVertices(model, region, &count) < 0 || count <= 0) continue;
    vertices.resize(static_cast<size_t>(count));
    VSK_GetModelRegionVertices(model, region, vertices.data());
    for (TVector3f &v : vertices) v.x *= 0.5f;
    VSK_SetModelRegionVertices(model, region, vertices.data());
  }
}

}  // namespace

int32_t LoadFurrows(MuscleDefinition &record) {
  if (!HasText(record.fnameFurrows)) return PUPPET_OK;
  const std::string imagePath =
      MakeDataFilePath("../furrows/" + std::string(FieldText(record.fnameFurrows)));
  const std::string gridPath = ReplaceExtension(imagePath, ".grd");
  if (!PathExists(imagePath)) return PUPPET_ERR_FAILED;
  if (!PathExists(gridPath)) return PUPPET_ERR_SECOND;

  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  const int32_t loaded = VSK_LoadImageFromFileWithAlpha(&image, imagePath.c_str());
  if (loaded < 0) return loaded;
  record.furrowImage = image;

  std::vector<TPointi> grid;
  const int32_t read = ReadGridFile(gridPath, grid, kFurrowGridPoints);
  if (read != 0) return read;
  std::copy_n(grid.begin(), kFurrowGridPoints, record.furrowGrid);
  return PUPPET_OK;
}

int32_t LoadDeformations(MuscleDefinition &record, std::vector<TOwnedModel> &created) {
  if (!HasText(record.fnameDeformation)) return PUPPET_OK;
  if (!LoadDeformationModel(record.fnameDeformation, record.deformation, created)) {
    return PUPPET_ERR_FAILED;
  }
  if (HasText(record.fnameDeformationNegative) &&
      !LoadDeformationModel(record.fnameDeformationNegative, record.deformationNegative, created)) {
    return PUPPET_ERR_SECOND;
  }
  if (NameContains(record, "Jaw open")) HalveX(record.deformation);
  return PUPPET_OK;
}

void ApplyHeadFieldPairs(const std::vector<THeadFieldPair> &pairs, MuscleDefinition &record) {
  const size_t used = std::min(pairs.size(), static_cast<size_t>(HEAD_FIELD_SIZE));
  for (size_t i = 0; i < used; ++i) {
    const double entry = std::trunc(static_cast<double>(pairs[i].first) + 0.5);
    // Written as a negated test so that a NaN index is ignored too.
    if (!(entry >= 0.0 && entry < HEAD_FIELD_SIZE)) continue;
    record.headField[static_cast<size_t>(entry)] = pairs[i].second;
  }
}

int32_t LoadHeadField(MuscleDefinition &record) {
  if (!HasText(record.fnameHeadField)) return PUPPET_OK;
  const std::string path = MakeDataFilePath(std::string(FieldText(record.fnameHeadField)));
  if (!PathExists(path)) return PUPPET_ERR_FAILED;
  std::vector<THeadFieldPair> pairs;
  if (ReadHeadFieldFile(path, pairs) != 0) return PUPPET_ERR_SECOND;
  ApplyHeadFieldPairs(pairs, record);
  return PUPPET_OK;
}

}  // namespace puppet

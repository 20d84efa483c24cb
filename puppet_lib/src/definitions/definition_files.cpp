#include "definitions/definition_files.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/file_contents.h"
#include "data_files.h"
#include "definitions/muscle_record.h"
#include "failure_note.h"
#include "sculptlib/sculptlib.h"

namespace puppet {
namespace {

// The first problem of a loaded deformation model, or "": region 0 must
// hold vertices (a deformation without them moves nothing), no region may
// hold more vertices than the same region of the head (the morph writes
// them into the head), and every displacement must stay within
// kMaxDisplacement.
std::string DeformationProblem(TModelHandle model) {
  int32_t regions = 0;
  VSK_GetModelNumRegions(model, &regions);
  if (regions <= 0) return "no vertices in region 0 (an empty deformation)";
  std::vector<TVector3f> vertices;
  for (int32_t region = 0; region < regions; ++region) {
    int32_t count = 0;
    VSK_GetModelNumVertices(model, region, &count);
    if (region == 0 && count <= 0) return "no vertices in region 0 (an empty deformation)";
    int32_t head = 0;
    if (VSK_GetBaseHeadNumVertices(region, &head) == 0 && count > head) {
      return "region " + std::to_string(region) + " holds " + std::to_string(count) +
             " vertices, the head " + std::to_string(head);
    }
    vertices.resize(static_cast<size_t>(std::max(count, 0)));
    VSK_GetModelRegionVertices(model, region, vertices.data());
    for (const TVector3f &v : vertices) {
      for (const float c : {v.x, v.y, v.z}) {
        if (!(std::fabs(c) <= kMaxDisplacement)) {
          return "a displacement of " + std::to_string(c) + " in region " + std::to_string(region) +
                 ", far beyond the head";
        }
      }
    }
  }
  return "";
}

// Loads one deformation file into a new model; the model is listed in
// `created` as soon as it exists. `code` is the failure's result.
int32_t LoadDeformationModel(const char (&fileName)[MUSCLE_NAME_SIZE], TModelHandle &out,
                             std::vector<common::TOwnedModel> &created, int32_t code) {
  const std::string path = MakeDataFilePath("expr/" + std::string(FieldText(fileName)));
  common::TOwnedModel &owned = created.emplace_back();
  if (owned.Init(0) < 0) return Fail(code, path, "no model can be made for it");
  const TModelHandle model = owned.Get();
  if (const int32_t r = VSK_LoadExpressionToModel(model, path.c_str()); r < 0) {
    // Sculptlib's reader refuses what is missing, not a regular file or too
    // large before reading; the message names which.
    return Fail(code, path,
                DataFileTrouble(path,
                                "not a deformation file (a vertex count or block cut short, or a "
                                "value that is not a number; Sculptlib code " +
                                    std::to_string(r) + ")"));
  }
  if (const std::string problem = DeformationProblem(model); !problem.empty()) {
    return Fail(code, path, problem);
  }
  out = model;
  return PUPPET_OK;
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
  if (!PathExists(imagePath)) return Fail(PUPPET_ERR_FAILED, imagePath, "not found");
  if (!PathExists(gridPath)) return Fail(PUPPET_ERR_UNUSABLE_FILE, gridPath, "not found");
  // The image reader opens what it is given: a named pipe would block it.
  const common::DataFileKind kind = common::ExamineDataFile(imagePath);
  if (kind != common::DataFileKind::kRegular) {
    return Fail(PUPPET_ERR_FAILED, imagePath, common::DataFileProblem(kind));
  }

  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;
  const int32_t loaded = VSK_LoadImageFromFileWithAlpha(&image, imagePath.c_str());
  if (loaded < 0) {
    return Fail(loaded, imagePath,
                "not an image the face library reads (code " + std::to_string(loaded) + ")");
  }
  record.furrowImage = image;

  std::vector<TPointi> grid;
  const int32_t read = ReadGridFile(gridPath, grid, kFurrowGridPoints);
  if (read == -1) return Fail(read, gridPath, DataFileTrouble(gridPath, "cannot be opened"));
  if (read != 0) return Fail(read, gridPath, "not a grid of at least 66 points");
  std::copy_n(grid.begin(), kFurrowGridPoints, record.furrowGrid);
  return PUPPET_OK;
}

int32_t LoadDeformations(MuscleDefinition &record, std::vector<common::TOwnedModel> &created) {
  if (!HasText(record.fnameDeformation)) return PUPPET_OK;
  if (const int32_t r = LoadDeformationModel(record.fnameDeformation, record.deformation, created,
                                             PUPPET_ERR_FAILED);
      r < 0) {
    return r;
  }
  if (HasText(record.fnameDeformationNegative)) {
    if (const int32_t r =
            LoadDeformationModel(record.fnameDeformationNegative, record.deformationNegative,
                                 created, PUPPET_ERR_UNUSABLE_FILE);
        r < 0) {
      return r;
    }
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
  if (!PathExists(path)) return Fail(PUPPET_ERR_FAILED, path, "not found");
  std::vector<THeadFieldPair> pairs;
  if (ReadHeadFieldFile(path, pairs) != 0) {
    return Fail(PUPPET_ERR_UNUSABLE_FILE, path,
                DataFileTrouble(path,
                                "not a head field (its count or a number is not a whole decimal "
                                "token, or a pair is missing)"));
  }
  for (const THeadFieldPair &pair : pairs) {
    if (!(std::fabs(pair.second) <= kMaxHeadFieldWeight)) {
      return Fail(PUPPET_ERR_UNUSABLE_FILE, path,
                  "a weight of " + std::to_string(pair.second) + ", far beyond any muscle's");
    }
  }
  ApplyHeadFieldPairs(pairs, record);
  return PUPPET_OK;
}

}  // namespace puppet

// VSK_LoadExpressionDefinition and the exports that release what it hands
// out. A load runs in four steps: read the records, load the furrow images
// in parallel, load the deformation models and head fields in record order,
// check the records against the models they act on. Only then is the array
// handed out; a failure at any step releases everything loaded before it.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "common/export_guard.h"
#include "common/owned_model.h"
#include "data_files.h"
#include "definitions/definition_files.h"
#include "definitions/muscle_file.h"
#include "definitions/muscle_record.h"
#include "failure_note.h"
#include "puppet_lib/puppet_lib.h"
#include "sculptlib/sculptlib.h"

namespace puppet {
namespace {

// Owns the images and models of a load until its array is handed out, and
// releases them when the load fails (the models through common::TOwnedModel).
class PendingLoad {
 public:
  explicit PendingLoad(std::vector<MuscleDefinition> &records) : records_(records) {}
  PendingLoad(const PendingLoad &) = delete;
  PendingLoad &operator=(const PendingLoad &) = delete;
  ~PendingLoad() {
    if (handedOut_) return;
    for (MuscleDefinition &record : records_) {
      if (record.furrowImage != VSK_NO_IMAGE) VSK_FreeImage(record.furrowImage);
      record.furrowImage = VSK_NO_IMAGE;
    }
  }

  std::vector<common::TOwnedModel> &Models() { return models_; }
  void HandOut() {
    handedOut_ = true;
    for (common::TOwnedModel &model : models_) model.Release();
  }

 private:
  std::vector<MuscleDefinition> &records_;
  std::vector<common::TOwnedModel> models_;
  bool handedOut_ = false;
};

// Loads every record's furrow image, one record per iteration. Few records
// name a furrow image and they sit together, so the records are dealt out
// one by one. When several records fail, the code of any one of them is
// returned.
int32_t LoadAllFurrows(std::vector<MuscleDefinition> &records) {
  std::atomic<int32_t> failure{PUPPET_OK};
  const int64_t count = static_cast<int64_t>(records.size());
#pragma omp parallel for schedule(static, 1)
  for (int64_t i = 0; i < count; ++i) {
    int32_t status = PUPPET_ERR_FAILED;
    try {
      records[i].furrowImage = VSK_NO_IMAGE;
      status = LoadFurrows(records[i]);
    } catch (...) {
      // An exception must not leave an OpenMP region; it fails the load.
    }
    if (status < 0) failure.store(status, std::memory_order_relaxed);
  }
  return failure.load();
}

// The head field of record i: copied from the first earlier record that
// names the same file, so each file is read once; otherwise read.
int32_t ShareOrLoadHeadField(std::vector<MuscleDefinition> &records, size_t i) {
  MuscleDefinition &record = records[i];
  if (HasText(record.fnameHeadField)) {
    const std::string_view file = FieldText(record.fnameHeadField);
    for (size_t j = 0; j < i; ++j) {
      if (FieldText(records[j].fnameHeadField) == file) {
        std::memcpy(record.headField, records[j].headField, sizeof record.headField);
        return PUPPET_OK;
      }
    }
  }
  return LoadHeadField(record);
}

int32_t LoadModelsAndHeadFields(std::vector<MuscleDefinition> &records,
                                std::vector<common::TOwnedModel> &created) {
  for (size_t i = 0; i < records.size(); ++i) {
    int32_t status = LoadDeformations(records[i], created);
    if (status < 0) return status;
    status = ShareOrLoadHeadField(records, i);
    if (status < 0) return status;
  }
  return PUPPET_OK;
}

int32_t RegionZeroVertexCount(TModelHandle model) {
  int32_t count = 0;
  return VSK_GetModelNumVertices(model, 0, &count) < 0 ? 0 : count;
}

// The region-0 vertex count of every face the definitions will act on: that
// of the head Sculptlib fits (a deformation file may cover fewer vertices).
// Before Sculptlib is started no head is known, and the head field's length
// bounds the indices.
int32_t FaceVertexCount() {
  int32_t count = 0;
  if (VSK_GetBaseHeadNumVertices(0, &count) != 0 || count <= 0) return HEAD_FIELD_SIZE;
  return count;
}

// A record's vertex indices must name vertices of the face, and a
// deformation weighted by a head field must not have more region-0 vertices
// than the field has weights.
int32_t CheckRecordsAgainstModels(const std::vector<MuscleDefinition> &records,
                                  const std::string &xmlPath) {
  const int32_t vertexCount = FaceVertexCount();
  for (const MuscleDefinition &record : records) {
    const std::string name(FieldText(record.name));
    if (!VertexIndicesInside(record, vertexCount)) {
      return Fail(PUPPET_ERR_FAILED, xmlPath,
                  "record \"" + name + "\" names a vertex outside the head's " +
                      std::to_string(vertexCount));
    }
    if (!HasText(record.fnameHeadField) || !HasText(record.fnameDeformation)) continue;
    if (RegionZeroVertexCount(record.deformation) > HEAD_FIELD_SIZE ||
        (HasText(record.fnameDeformationNegative) &&
         RegionZeroVertexCount(record.deformationNegative) > HEAD_FIELD_SIZE)) {
      return Fail(PUPPET_ERR_FAILED, xmlPath,
                  "record \"" + name +
                      "\" weights a deformation of more vertices than a head "
                      "field holds");
    }
  }
  return PUPPET_OK;
}

int32_t LoadExpressionDefinition(const char *xmlPath, void **outDefinitions, int32_t *outCount) {
  ClearFailure();
  if (xmlPath == nullptr || outDefinitions == nullptr || outCount == nullptr) {
    return PUPPET_ERR_FAILED;
  }
  const std::string path(xmlPath);
  std::vector<MuscleDefinition> records;
  TMuscleFileDamage damage;
  if (ReadMuscleDefinitions(path, records, &damage) != PUPPET_OK) {
    return Fail(PUPPET_ERR_FAILED, path, DataFileTrouble(path, "cannot be read"));
  }
  if (damage.line != 0) {
    return Fail(PUPPET_ERR_FAILED, path,
                "line " + std::to_string(damage.line) + ": " + damage.what);
  }
  for (const MuscleDefinition &record : records) {
    if (!IsSafeMuscleName(record)) {
      return Fail(
          PUPPET_ERR_FAILED, path,
          "record name \"" + std::string(FieldText(record.name)) + "\" holds '/', '\\' or \"..\"");
    }
  }

  PendingLoad pending(records);
  int32_t status = LoadAllFurrows(records);
  if (status < 0) return status;
  status = LoadModelsAndHeadFields(records, pending.Models());
  if (status < 0) return status;
  status = CheckRecordsAgainstModels(records, path);
  if (status < 0) return status;

  auto array = std::make_unique<MuscleDefinition[]>(records.size());
  std::copy(records.begin(), records.end(), array.get());
  pending.HandOut();
  *outDefinitions = array.release();
  *outCount = static_cast<int32_t>(records.size());
  return PUPPET_OK;
}

void FreeRecordData(MuscleDefinition &record) {
  if (HasText(record.fnameFurrows)) VSK_FreeImage(record.furrowImage);
  if (HoldsModel(record.fnameDeformation, record.deformation)) VSK_FreeModel(record.deformation);
  if (HoldsModel(record.fnameDeformationNegative, record.deformationNegative)) {
    VSK_FreeModel(record.deformationNegative);
  }
  record.furrowImage = VSK_NO_IMAGE;
  record.deformation = record.deformationNegative = PUPPET_NO_MODEL;
}

}  // namespace
}  // namespace puppet

extern "C" {

PUPPET_API int32_t VSK_LoadExpressionDefinition(const char *xmlPath, void **outDefinitions,
                                                int32_t *outCount) {
  return common::Guarded(
      [&] { return puppet::LoadExpressionDefinition(xmlPath, outDefinitions, outCount); });
}

PUPPET_API int32_t VSK_FreeExpressionDefinition(void *definitions, int32_t count) {
  return common::Guarded([&] {
    auto *records = static_cast<MuscleDefinition *>(definitions);
    if (records == nullptr) return PUPPET_OK;
    for (int32_t i = 0; i < count; ++i) puppet::FreeRecordData(records[i]);
    delete[] records;
    return PUPPET_OK;
  });
}

PUPPET_API int32_t VSK_DeleteExpressionDefinition(void *definitions) {
  delete[] static_cast<MuscleDefinition *>(definitions);
  return PUPPET_OK;
}

PUPPET_API int32_t VSK_SaveExpressionDefinition(void) { return PUPPET_OK; }

}  // extern "C"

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

#include "definitions/definition_files.h"
#include "definitions/muscle_file.h"
#include "definitions/muscle_record.h"
#include "common/export_guard.h"
#include "owned_model.h"
#include "puppet_lib/puppet_lib.h"
#include "sculptlib/sculptlib.h"

namespace puppet {
namespace {

// Owns the images and models of a load until its array is handed out, and
// releases them when the load fails (the models through TOwnedModel).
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

  std::vector<TOwnedModel> &Models() { return models_; }
  void HandOut() {
    handedOut_ = true;
    for (TOwnedModel &model : models_) model.Release();
  }

 private:
  std::vector<MuscleDefinition> &records_;
  std::vector<TOwnedModel> models_;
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
                                std::vector<TOwnedModel> &created) {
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

// The region-0 vertex count of the generic head that every deformation model
// is made for: the largest among the loaded ones. A set without deformation
// models is bounded by the head field's length, which no head can exceed.
int32_t GenericVertexCount(const std::vector<TOwnedModel> &models) {
  int32_t largest = 0;
  for (const TOwnedModel &model : models) {
    largest = std::max(largest, RegionZeroVertexCount(model.Get()));
  }
  return largest > 0 ? std::min(largest, HEAD_FIELD_SIZE) : HEAD_FIELD_SIZE;
}

// A record's vertex indices must name vertices of the generic head, and a
// deformation weighted by a head field must not have more region-0 vertices
// than the field has weights.
int32_t CheckRecordsAgainstModels(const std::vector<MuscleDefinition> &records,
                                  const std::vector<TOwnedModel> &models) {
  const int32_t vertexCount = GenericVertexCount(models);
  for (const MuscleDefinition &record : records) {
    if (!VertexIndicesInside(record, vertexCount)) return PUPPET_ERR_FAILED;
    if (!HasText(record.fnameHeadField) || !HasText(record.fnameDeformation)) continue;
    if (RegionZeroVertexCount(record.deformation) > HEAD_FIELD_SIZE) return PUPPET_ERR_FAILED;
    if (HasText(record.fnameDeformationNegative) &&
        RegionZeroVertexCount(record.deformationNegative) > HEAD_FIELD_SIZE) {
      return PUPPET_ERR_FAILED;
    }
  }
  return PUPPET_OK;
}

int32_t LoadExpressionDefinition(const char *xmlPath, void **outDefinitions, int32_t *outCount) {
  if (xmlPath == nullptr || outDefinitions == nullptr || outCount == nullptr) {
    return PUPPET_ERR_FAILED;
  }
  std::vector<MuscleDefinition> records;
  if (ReadMuscleDefinitions(std::string(xmlPath), records) != PUPPET_OK) return PUPPET_ERR_FAILED;
  if (!std::all_of(records.begin(), records.end(), IsSafeMuscleName)) return PUPPET_ERR_FAILED;

  PendingLoad pending(records);
  int32_t status = LoadAllFurrows(records);
  if (status < 0) return status;
  status = LoadModelsAndHeadFields(records, pending.Models());
  if (status < 0) return status;
  status = CheckRecordsAgainstModels(records, pending.Models());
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
  if (HasText(record.fnameDeformation)) VSK_FreeModel(record.deformation);
  if (HasText(record.fnameDeformationNegative)) VSK_FreeModel(record.deformationNegative);
  record.furrowImage = VSK_NO_IMAGE;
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

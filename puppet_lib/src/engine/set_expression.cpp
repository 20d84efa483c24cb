// VSK_SetAvatarExpression: the muscle engine on one model.
#include <algorithm>
#include <vector>

#include "common/export_guard.h"
#include "engine/expression_engine.h"
#include "sculptlib/sculptlib.h"

namespace puppet {
namespace {

// Reads region 0's vertex count first and passes on a negative result as the status. With no
// muscles it returns success before reading or changing any vertex.
int32_t ApplyExpressionToModel(TModelHandle model, const TExpressionInput &input) {
  int32_t vertexCount = 0;
  const int32_t counted = VSK_GetModelNumVertices(model, 0, &vertexCount);
  if (counted < 0) return counted;
  if (input.count <= 0) return PUPPET_OK;

  // The muscles measure their lengths on the vertices as they were before
  // any morph of this call.
  std::vector<TVector3f> base(static_cast<size_t>(std::max(vertexCount, 0)));
  VSK_GetModelRegionVertices(model, 0, base.data());

  // Order matters: the morphs move region 0 first, the linear passes then start from the morphed
  // vertices while measuring lengths on base, and the furrows go into the texture last.
  ApplyMorphMuscles(model, input);
  RunLinearMusclePasses(model, input, base);
  BlendFurrowsIntoTexture(model, input);
  return PUPPET_OK;
}

}  // namespace
}  // namespace puppet

extern "C" PUPPET_API int32_t VSK_SetAvatarExpression(TModelHandle model, const void *definitions,
                                                      int32_t count, const float *amounts,
                                                      int32_t amountCount, float totalAmount,
                                                      float furrowIntensity) {
  return common::Guarded([&] {
    puppet::TExpressionInput input;
    input.records = static_cast<const MuscleDefinition *>(definitions);
    input.amounts = amounts;
    // Only as many muscles run as there are both records and amounts; for example, 12 records with
    // 10 amounts run 10, and a negative count runs none.
    input.count = std::min(count, amountCount);
    input.totalAmount = totalAmount;
    input.furrowIntensity = furrowIntensity;
    // Null arrays fail only when some muscle would read them, so a count of 0 accepts null
    // pointers.
    if (input.count > 0 && (input.records == nullptr || input.amounts == nullptr)) {
      return PUPPET_ERR_FAILED;
    }
    return puppet::ApplyExpressionToModel(model, input);
  });
}

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/expression_engine.h"
#include "engine/muscle_rules.h"
#include "sculptlib/sculptlib.h"

namespace puppet {
namespace {

// One muscle that contracts in every pass, by k x 0.33333334 per pass.
struct TContraction {
  int32_t record;
  float k;
};

// A minor zygomatic muscle contracts only by what it exceeds its major
// partner.
struct TZygomaticPair {
  std::string_view minor;
  std::string_view major;
};
constexpr std::array<TZygomaticPair, 2> kZygomaticPairs{{
    {"Zygomatic min L", "Zygomatic maj L"},
    {"Zygomatic min R", "Zygomatic maj R"},
}};

float ContractionAmount(const TExpressionInput &input,
                        const std::map<std::string_view, int32_t> &byName, int32_t h) {
  float amount = input.amounts[h];
  for (const TZygomaticPair &pair : kZygomaticPairs) {
    if (!NameIs(input.records[h], pair.minor)) continue;
    const auto major = byName.find(pair.major);
    if (major == byName.end()) continue;
    amount = amount - input.amounts[major->second];
    if (amount < 0.0f) amount = 0.0f;
  }
  return amount;
}

float Distance(const TVector3f &a, const TVector3f &b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A record reads region 0 at its four vertex indices, and its head field
// (when named) for every vertex of region 0: both must stay in bounds.
bool StaysInBounds(const MuscleDefinition &record, int32_t vertexCount) {
  return VertexIndicesInside(record, vertexCount) &&
         (!HasText(record.fnameHeadField) || vertexCount <= HEAD_FIELD_SIZE);
}

// The muscles that contract, with their k = L x F x T; the same in every
// pass, since it depends only on the base vertices and the amounts.
std::vector<TContraction> PlanContractions(const TExpressionInput &input,
                                           const std::vector<TVector3f> &base) {
  const auto byName = IndexMusclesByName(input);
  const int32_t vertexCount = static_cast<int32_t>(base.size());
  std::vector<TContraction> plan;
  for (int32_t h = 0; h < input.count; ++h) {
    const MuscleDefinition &record = input.records[h];
    if (IsNoseStop(record) || !StaysInBounds(record, vertexCount)) continue;
    const float amount = ContractionAmount(input, byName, h);
    const float length = Distance(base[record.attachmentSkeleton], base[record.attachmentSkin]);
    const float k = length * amount * input.totalAmount;
    if (IsLinearMuscle(record) && std::fabs(static_cast<double>(k)) > kContractionThreshold) {
      plan.push_back({h, k});
    }
  }
  return plan;
}

// One muscle from the pass's start vertices; region 0 then holds its result.
void Contract(TModelHandle model, const MuscleDefinition &record, float k,
              const std::vector<TVector3f> &start) {
  VSK_SetModelRegionVertices(model, 0, start.data());
  TVector3f fixedEnd = start[record.attachmentSkeleton];
  if (LiftsFixedEnd(record)) fixedEnd.y = fixedEnd.y + kFrontalisLift;
  const float reach = record.outerArea < kSmallestReach ? kSmallestReach : record.outerArea;
  VSK_LinearMuscleContraction(model, &fixedEnd, &start[record.attachmentSkin],
                              &start[record.attachmentNodeCCW], &start[record.attachmentNodeCW],
                              reach, k * kContractionPerPass, record.effectiveAngle,
                              HasText(record.fnameHeadField) ? record.headField : nullptr, 1);
}

}  // namespace

std::map<std::string_view, int32_t> IndexMusclesByName(const TExpressionInput &input) {
  std::map<std::string_view, int32_t> byName;
  for (int32_t i = 0; i < input.count; ++i) byName[FieldText(input.records[i].name)] = i;
  return byName;
}

void RunLinearMusclePasses(TModelHandle model, const TExpressionInput &input,
                           const std::vector<TVector3f> &base) {
  const std::vector<TContraction> plan = PlanContractions(input, base);
  if (plan.empty()) return;

  const size_t n = base.size();
  std::vector<TVector3f> start(n);
  std::vector<TVector3f> after(n);
  std::vector<TVector3f> delta(n);
  VSK_GetModelRegionVertices(model, 0, start.data());
  for (int pass = 0; pass < kLinearMusclePasses; ++pass) {
    // 1. Every muscle of the pass starts from the same vertices; their
    //    moves add up.
    std::fill(delta.begin(), delta.end(), TVector3f{0.0f, 0.0f, 0.0f});
    for (const TContraction &muscle : plan) {
      Contract(model, input.records[muscle.record], muscle.k, start);
      VSK_GetModelRegionVertices(model, 0, after.data());
      for (size_t v = 0; v < n; ++v) {
        delta[v].x = delta[v].x + (after[v].x - start[v].x);
        delta[v].y = delta[v].y + (after[v].y - start[v].y);
        delta[v].z = delta[v].z + (after[v].z - start[v].z);
      }
    }
    // 2. The nose holds still around its stop.
    DampAroundNoseStop(input, after, delta);
    // 3. The pass's result is the next pass's start.
    for (size_t v = 0; v < n; ++v) {
      start[v].x = start[v].x + delta[v].x;
      start[v].y = start[v].y + delta[v].y;
      start[v].z = start[v].z + delta[v].z;
    }
    VSK_SetModelRegionVertices(model, 0, start.data());
  }
}

void DampAroundNoseStop(const TExpressionInput &input, const std::vector<TVector3f> &after,
                        std::vector<TVector3f> &delta) {
  const int32_t vertexCount = static_cast<int32_t>(after.size());
  for (int32_t h = 0; h < input.count; ++h) {
    const MuscleDefinition &record = input.records[h];
    if (!IsNoseStop(record)) continue;
    if (record.attachmentSkeleton < 0 || record.attachmentSkeleton >= vertexCount) continue;
    const float radius = kNoseStopRadiusFactor * record.outerArea;
    const float radiusSquared = radius * radius;
    // A stop without reach would turn every delta into NaN.
    if (!(radiusSquared > 0.0f)) continue;
    const TVector3f stop = after[record.attachmentSkeleton];
    for (size_t v = 0; v < after.size(); ++v) {
      const float dx = after[v].x - stop.x;
      const float dy = after[v].y - stop.y;
      const float dz = after[v].z - stop.z;
      const float g = std::exp(-((dx * dx + dy * dy + dz * dz) / radiusSquared));
      delta[v].x = delta[v].x * (1.0f - g);
      delta[v].z = delta[v].z * (1.0f - g);
    }
  }
}

}  // namespace puppet

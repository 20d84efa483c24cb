/*
 * Loads the muscle definitions with their deformation models and head fields, and deforms a model
 * by a set of amounts. Load fills four parallel vectors with one entry per definition, and Release
 * frees the handles and empties them. Apply first applies each selected morph. It then runs
 * kPasses passes of the linear muscles. Each pass sums every muscle's move from a common start,
 * damps the moves around "Nose stop" and writes them back. Outside the morph calls, only region
 * 0's vertices are read or written.
 */
#include "muscle_engine.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "data_readers.h"

namespace datatest {
namespace {

constexpr int kHeadFieldSize = 10000;
// Each pass contracts by a third of the full amount (k * 0.33333334f below), so three passes
// together give the whole contraction.
constexpr int kPasses = 3;

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::vector<TVector3f> Face(TModelHandle model) {
  int32_t n = 0;
  VSK_GetModelNumVertices(model, 0, &n);
  std::vector<TVector3f> v(n);
  VSK_GetModelRegionVertices(model, 0, v.data());
  return v;
}

// A handle of -1 means no model; a model that initialises but cannot load its expression is freed
// before -1 is returned.
TModelHandle LoadDeformation(const std::string& path) {
  TModelHandle h = -1;
  if (VSK_InitModel(&h, 0) != SCULPT_OK) return -1;
  if (VSK_LoadExpressionToModel(h, path.c_str()) != SCULPT_OK) {
    VSK_FreeModel(h);
    return -1;
  }
  return h;
}

// The jaw's positive model opens half as wide sideways as its file says.
void HalveX(TModelHandle h) {
  int32_t regions = 0;
  VSK_GetModelNumRegions(h, &regions);
  for (int32_t r = 0; r < regions; ++r) {
    int32_t n = 0;
    VSK_GetModelNumVertices(h, r, &n);
    if (n == 0) continue;
    std::vector<TVector3f> v(n);
    VSK_GetModelRegionVertices(h, r, v.data());
    for (TVector3f& p : v) p.x *= 0.5f;
    VSK_SetModelRegionVertices(h, r, v.data());
  }
}

}  // namespace

bool LoadedDefinitions::Load(const std::string& dataFolder) {
  Release();
  const auto defs = ReadMuscles(dataFolder + "muscles/muscles.xml");
  if (!defs) return false;
  defs_ = *defs;
  const std::string res = dataFolder + "Sculpt_res/";
  bool ok = true;
  for (const MuscleDefinition& d : defs_) {
    positive_.push_back(d.deformation.empty() ? -1 : LoadDeformation(res + "expr/" + d.deformation));
    negative_.push_back(d.deformationNegative.empty() ? -1 : LoadDeformation(res + "expr/" + d.deformationNegative));
    // A failure is recorded but loading continues, so every vector still gets its entry; the
    // Release at the end then drops everything at once.
    ok = ok && (d.deformation.empty() || positive_.back() >= 0) && (d.deformationNegative.empty() || negative_.back() >= 0);
    if (d.name.find("Jaw open") != std::string::npos && positive_.back() >= 0) HalveX(positive_.back());
    // One entry per definition even without a head field, keeping fields_ indexed like defs_ for
    // Apply.
    fields_.emplace_back();
    if (d.headField.empty()) continue;
    const auto pairs = ReadHeadField(d.headField);
    ok = ok && pairs.has_value();
    if (!pairs) continue;
    fields_.back().assign(kHeadFieldSize, 0.0f);
    // Indices round to the nearest slot (41.9 lands in 42); slots no pair names keep weight 0.
    for (const auto& [index, value] : *pairs) fields_.back()[int(index + 0.5)] = float(value);
  }
  if (!ok) Release();
  return ok;
}

LoadedDefinitions::~LoadedDefinitions() { Release(); }

void LoadedDefinitions::Release() {
  for (const TModelHandle h : positive_) if (h >= 0) VSK_FreeModel(h);
  for (const TModelHandle h : negative_) if (h >= 0) VSK_FreeModel(h);
  defs_.clear(), positive_.clear(), negative_.clear(), fields_.clear();
}

int LoadedDefinitions::Find(const std::string& name) const {
  for (size_t i = 0; i < defs_.size(); ++i) {
    if (defs_[i].name == name) return int(i);
  }
  return -1;
}

void LoadedDefinitions::ApplyOne(TModelHandle model, const std::string& name, float amount) const {
  std::vector<float> amounts(defs_.size(), 0.0f);
  // For an unknown name Find returns -1, which at() receives as a huge index and rejects by
  // throwing std::out_of_range.
  amounts.at(Find(name)) = amount;
  Apply(model, amounts);
}

void LoadedDefinitions::Apply(TModelHandle model, const std::vector<float>& amounts) const {
  const std::vector<TVector3f> base = Face(model);
  const size_t n = base.size();
  // Morphs.
  for (size_t i = 0; i < defs_.size(); ++i) {
    const MuscleDefinition& d = defs_[i];
    // Amounts within 1e-5 of zero pick no model; the sign picks the positive or negative one,
    // which may itself be -1.
    const TModelHandle morph = amounts[i] > 1e-5 ? positive_[i] : amounts[i] < -1e-5 ? negative_[i] : -1;
    if (morph < 0) continue;
    float w = std::fabs(amounts[i]);  // the total amount is 1
    // Example: an Orb oris amount of 0.2 is applied with weight 0.6.
    if (Contains(d.name, "Orb oris") || Contains(d.name, "Orb oculi") || Contains(d.name, "Levator palp")) w *= 3;
    if (!fields_[i].empty() && !d.IsLinear()) VSK_ApplyMorphHField(model, morph, w, fields_[i].data());
    else VSK_ApplyMorph(model, morph, w);
  }
  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < defs_.size(); ++i) byName[defs_[i].name] = i;
  // Linear muscles: three passes, each from the same start for every muscle.
  for (int pass = 0; pass < kPasses; ++pass) {
    // start is the face after the morphs and any earlier pass; delta gathers every muscle's move
    // from it.
    std::vector<TVector3f> delta(n, TVector3f{0, 0, 0}), start = Face(model), after = start;
    bool contracted = false;
    for (size_t h = 0; h < defs_.size(); ++h) {
      const MuscleDefinition& d = defs_[h];
      if (d.name == "Nose stop") continue;
      float f = amounts[h];
      for (const char* side : {"L", "R"}) {
        const auto major = byName.find(std::string("Zygomatic maj ") + side);
        // A minor zygomatic contracts only by what exceeds its side's major: 0.6 against 0.4 gives
        // 0.2, and against 0.8 gives 0.
        if (d.name == std::string("Zygomatic min ") + side && major != byName.end()) f = std::max(0.0f, f - amounts[major->second]);
      }
      const TVector3f s0 = base[d.skeleton], k0 = base[d.skin];
      const float len = std::sqrt((s0.x - k0.x) * (s0.x - k0.x) + (s0.y - k0.y) * (s0.y - k0.y) + (s0.z - k0.z) * (s0.z - k0.z));
      const float k = len * f;
      if (!d.IsLinear() || std::fabs(double(k)) <= 1e-5) continue;
      // Resetting to start makes each muscle act on the same face, not on the result of the
      // muscles before it.
      VSK_SetModelRegionVertices(model, 0, start.data());
      TVector3f s = start[d.skeleton];
      if (Contains(d.name, "Frontalis")) s.y += 0.25f;
      VSK_LinearMuscleContraction(model, &s, &start[d.skin], &start[d.nodeCCW], &start[d.nodeCW],
                                  d.outerArea < 0.01f ? 0.01f : d.outerArea, k * 0.33333334f, d.effectiveAngle,
                                  fields_[h].empty() ? nullptr : fields_[h].data(), 1);
      after = Face(model);
      for (size_t v = 0; v < n; ++v) {
        delta[v].x += after[v].x - start[v].x, delta[v].y += after[v].y - start[v].y, delta[v].z += after[v].z - start[v].z;
      }
      contracted = true;
    }
    if (contracted) {
      for (const MuscleDefinition& stop : defs_) {
        if (stop.name != "Nose stop") continue;
        const TVector3f p = after[stop.skeleton];
        // At distance r the damping g is e^-1 ≈ 0.37, so 63% of a move's x and z remain; at the
        // stop itself both vanish, and y is never damped.
        const float r = 3 * stop.outerArea;
        for (size_t v = 0; v < n; ++v) {
          const float dx = after[v].x - p.x, dy = after[v].y - p.y, dz = after[v].z - p.z;
          const float g = std::exp(-((dx * dx + dy * dy + dz * dz) / (r * r)));
          delta[v].x *= 1 - g, delta[v].z *= 1 - g;
        }
      }
    }
    // With no contraction delta stays zero and the face is written back unchanged.
    for (size_t v = 0; v < n; ++v) start[v].x += delta[v].x, start[v].y += delta[v].y, start[v].z += delta[v].z;
    VSK_SetModelRegionVertices(model, 0, start.data());
  }
}

}  // namespace datatest

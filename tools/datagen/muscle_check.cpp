/*
 * Checks a built muscle set before it is written: each record is tested for what it acts on, its
 * four vertex indices, its reach and the files it names, then each head-field entry for its
 * vertex. Every problem becomes one sentence led by the quoted record name, and an empty list
 * means the set passes.
 */
#include "muscle_check.h"

#include <set>

namespace datagen {
namespace {

// The avatar library holds a definition's head field as this many weights,
// one per face vertex from 0.
constexpr int kHeadFieldSize = 10000;

// Collects each item's name into a set for the lookups below, so duplicate names count once.
template <typename Named>
std::set<std::string> NamesOf(const std::vector<Named> &items) {
  std::set<std::string> names;
  for (const Named &item : items) names.insert(item.name);
  return names;
}

}  // namespace

std::vector<std::string> CheckMuscleSet(const MuscleSet &set, int faceVertexCount) {
  std::vector<std::string> faults;
  const auto fault = [&](const std::string &record, const std::string &what) {
    faults.push_back("\"" + record + "\": " + what);
  };
  const std::set<std::string> deformations = NamesOf(set.deformations),
                              fields = NamesOf(set.headFields), furrows = NamesOf(set.furrows);
  const auto named = [&](const MuscleRecord &r, const std::string &file,
                         const std::set<std::string> &held) {
    // An empty file name means the record names no file, so only a non-empty name missing from the
    // held set is a fault.
    if (!file.empty() && !held.count(file)) fault(r.name, "names the missing file " + file);
  };
  for (const MuscleRecord &r : set.records) {
    if (r.deformation.empty() && !r.IsLinear() && r.name != "Nose stop")
      fault(r.name, "acts on nothing");
    for (const int v : {r.skeleton, r.skin, r.nodeCCW, r.nodeCW}) {
      if (v < 0 || v >= faceVertexCount)
        fault(r.name, "vertex " + std::to_string(v) + " lies outside the face region");
    }
    if (r.name == "Nose stop" && !(r.outerArea > 0)) fault(r.name, "has no reach");
    if (r.IsLinear() &&
        (r.skin == r.skeleton || r.nodeCCW == r.skeleton || r.nodeCW == r.skeleton)) {
      fault(r.name, "its skin end or a side node is its skeleton end");
    }
    named(r, r.deformation, deformations);
    named(r, r.deformationNegative, deformations);
    named(r, r.headField, fields);
    named(r, r.furrows, furrows);
  }
  for (const HeadField &f : set.headFields) {
    for (const auto &[vertex, weight] : f.weights) {
      // Both bounds apply: an entry at 10,000 is refused even when the face region has more
      // vertices than that.
      if (vertex < 0 || vertex >= kHeadFieldSize || vertex >= faceVertexCount) {
        fault(f.name, "weights vertex " + std::to_string(vertex) + " outside the face region");
      }
    }
  }
  return faults;
}

}  // namespace datagen

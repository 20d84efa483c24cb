// Reading the fields of one MuscleDefinition record: its texts, its name
// rules and its vertex indices. The loader and the muscle engine both ask
// these questions, so they are answered here once.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "puppet_lib/puppet_lib.h"

namespace puppet {

// The text of a record's field; never reads past the field, even when a
// caller's record lacks its terminator.
inline std::string_view FieldText(const char (&field)[MUSCLE_NAME_SIZE]) {
  return std::string_view(field, strnlen(field, MUSCLE_NAME_SIZE));
}

inline bool HasText(const char (&field)[MUSCLE_NAME_SIZE]) { return field[0] != '\0'; }

inline bool NameIs(const MuscleDefinition &record, std::string_view name) {
  return FieldText(record.name) == name;
}

inline bool NameContains(const MuscleDefinition &record, std::string_view part) {
  return FieldText(record.name).find(part) != std::string_view::npos;
}

// A name that stays in its folder: no '/', '\\' or "..". The file names of
// a record are joined to their folders, and its name becomes an entry name
// of saved templates, so each must be one.
inline bool IsPlainFileName(std::string_view name) {
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

inline bool IsSafeMuscleName(const MuscleDefinition &record) {
  return IsPlainFileName(FieldText(record.name));
}

// True when a deformation handle field holds a model: its file is named and
// the handle is not PUPPET_NO_MODEL (a negative file named without a
// positive one is never loaded).
inline bool HoldsModel(const char (&fileName)[MUSCLE_NAME_SIZE], TModelHandle handle) {
  return HasText(fileName) && handle >= 0;
}

// True when the four region-0 vertex indices of the record (fixed end, skin
// end, both side nodes) name vertices of a region with vertexCount vertices.
inline bool VertexIndicesInside(const MuscleDefinition &record, int32_t vertexCount) {
  for (const int32_t index : {record.attachmentSkeleton, record.attachmentSkin,
                              record.attachmentNodeCCW, record.attachmentNodeCW}) {
    if (index < 0 || index >= vertexCount) return false;
  }
  return true;
}

}  // namespace puppet

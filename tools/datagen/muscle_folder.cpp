/*
 * Writes the muscle half of the data folder. The generic head is built, the muscle set is built on
 * it and checked against the closed neutral head's face vertex count, and only a set with no
 * faults reaches the writers. They run in order: deformation files, head fields, wrinkle pictures
 * with their grids, then muscles.xml.
 */
#include "muscle_folder.h"

#include <filesystem>

#include "muscle_check.h"
#include "muscle_set.h"
#include "muscles_file.h"

namespace datagen {

FolderResult WriteMuscleFolder(const std::string &dataFolder, std::vector<std::string> &faults) {
  const GenericHead generic = BuildGenericHead();
  const MuscleSet set = BuildMuscleSet(generic);
  faults = CheckMuscleSet(set, int(generic.heads[kCloseNeutral][kFace].vertices.size()));
  if (!faults.empty()) return FolderResult::kRefused;
  const std::string res = dataFolder + "Sculpt_res/", furrows = dataFolder + "furrows/";
  std::error_code error;
  for (const std::string &sub : {res + "expr", furrows, dataFolder + "muscles"}) {
    std::filesystem::create_directories(sub, error);
  }
  // Each write runs only while all earlier ones succeeded, so the first failure stops the rest and
  // muscles.xml is never written after it.
  bool ok = true;
  for (const DeformationFile &d : set.deformations)
    ok = ok && WriteDisplacementFile(res + "expr/" + d.name, d.regions);
  for (const HeadField &f : set.headFields) ok = ok && WriteHeadField(res + f.name, f);
  for (const FurrowPicture &p : set.furrows) {
    const std::string stem = p.name.substr(0, p.name.rfind('.'));
    ok =
        ok && WritePng(furrows + p.name, p.image) && WriteGridFile(furrows + stem + ".grd", p.grid);
  }
  // The definitions last: a muscles.xml on disk means every file it names is there.
  ok = ok && WriteMusclesXml(dataFolder + "muscles/muscles.xml", set.records);
  return ok ? FolderResult::kWritten : FolderResult::kWriteFailed;
}

}  // namespace datagen

// The positional reader of the muscles file (root element
// ArrayOfMuscleDefinition). The file is not parsed as XML: its lines come in
// a fixed order, one element per line, and each line is matched against the
// scan pattern of its position:
//
//   <?xml ...?>                                  ignored
//   <ArrayOfMuscleDefinition ...>                ignored
//   <MuscleDefinition>                           ends the file at end of
//                                                file or when it holds
//                                                </ArrayOfMuscleDefinition>
//     <name>%[^<]</name>
//     <fnameDeformation>%[^<]</fnameDeformation>
//     <fnameDeformationNegative>%[^<]</fnameDeformationNegative>
//     <fnameHeadField>%[^<]</fnameHeadField>
//     (one line ignored)
//     <attachmentSkeleton>%d</attachmentSkeleton>
//     <attachmentSkin>%d</attachmentSkin>
//     <attachmentNodeCCW>%d</attachmentNodeCCW>
//     <attachmentNodeCW>%d</attachmentNodeCW>
//     (one line ignored)
//     <effectiveAngle>%f</effectiveAngle>
//     <outerArea>%f</outerArea>
//     (one line ignored)
//     <fnameFurrows>%[^<]</fnameFurrows>
//     (one line ignored)
//     <contrastFurrows>%f</contrastFurrows>
//     <warpLandmarks>                            or </MuscleDefinition>: the
//                                                record ends here
//       <boolean>%[^<]</boolean>                 66 lines, "true" exactly = 1
//     (two lines ignored)
//
// Leading white space of a line is skipped. A value is taken when the line
// up to it matches (the text after it is not checked, as a scan format
// does); a line that does not match leaves its field zero. Texts take 1 to
// 99 characters up to the next '<'; numbers are read without the locale.
//
// Damage: the reader takes what it can, as above, and also notes the first
// place where the file is not what its writer makes: a field line without
// its opening tag, a number line without a number, a record without a
// name, a text longer than 99 characters, a file name holding '/', '\' or
// "..", a file that ends inside a record. The loader refuses a damaged
// file.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "puppet_lib/puppet_lib.h"

namespace puppet {

// Where a muscles file is damaged: its line (from 1; 0 for no damage) and
// what is wrong there.
struct TMuscleFileDamage {
  int64_t line = 0;
  std::string what;
};

// Appends one record per <MuscleDefinition> of the stream to `records`. Each
// record starts zero-filled with furrowImage -1 and both deformation handles
// PUPPET_NO_MODEL; no file is loaded here. The first damage goes to *damage
// when given.
void ReadMuscleDefinitions(std::istream &in, std::vector<MuscleDefinition> &records,
                           TMuscleFileDamage *damage = nullptr);

// The same for the file at `path` (a regular file of a data file's size).
// Returns 0, or -1 when it cannot be read.
int32_t ReadMuscleDefinitions(const std::string &path, std::vector<MuscleDefinition> &records,
                              TMuscleFileDamage *damage = nullptr);

}  // namespace puppet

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
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "puppet_lib/puppet_lib.h"

namespace puppet {

// Appends one record per <MuscleDefinition> of the stream to `records`. Each
// record starts zero-filled with furrowImage -1; no file is loaded here.
void ReadMuscleDefinitions(std::istream &in, std::vector<MuscleDefinition> &records);

// The same for the file at `path`. Returns 0, or -1 when it cannot be opened.
int32_t ReadMuscleDefinitions(const std::string &path, std::vector<MuscleDefinition> &records);

}  // namespace puppet

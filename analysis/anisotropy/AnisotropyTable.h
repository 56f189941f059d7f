// The table of anisotropy estimates as dalk-batch prints it: a header line,
// then per property its name, the model, the major azimuth, the ratio, the
// major and minor ranges, the nugget, the partial sill, the standard errors
// of the azimuth and of the ratio (the estimate's spread; "none" where the
// likelihood leaves them open) and the model string of the anisotropic model
// (ModelString.h, every structure with its azimuth and ratio), tab-
// separated, numbers "%.9g"; a property without an estimate has its name and
// "none". An estimate in which no direction stands out keeps its numbers;
// the notes say so.
#pragma once

#include <vector>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "platform/base/CString.h"

extern const char kAnisotropyTableHeader[];

struct PropertyAnisotropy {
  CString name;  // the property's name in the result header
  AnisotropyEstimate estimate;
};

// One line without its line break.
CString AnisotropyTableLine(const PropertyAnisotropy& property);
// The header and one line per property, each ended by "\n".
CString AnisotropyTableText(const std::vector<PropertyAnisotropy>& properties);
// For every property whose estimate is not plainly Ok, "NAME: " and what its
// status means (AnisotropyStatusText), each ended by "\n"; "" when there is
// none.
CString AnisotropyNotes(const std::vector<PropertyAnisotropy>& properties);

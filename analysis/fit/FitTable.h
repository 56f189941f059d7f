// The table of fitted models as dalk-batch prints it and the plot window
// copies it: a header line, then per property its name, the model, nugget,
// partial sill, range, practical range and WSSE, tab-separated, numbers
// "%.9g"; a property without a fit has its name and "none".
#pragma once

#include <vector>

#include "analysis/fit/ResultFits.h"
#include "platform/base/CString.h"

extern const char kFitTableHeader[];

// One line without its line break.
CString FitTableLine(const PropertyFit& property);
// The header and one line per property, each ended by "\n".
CString FitTableText(const std::vector<PropertyFit>& properties);

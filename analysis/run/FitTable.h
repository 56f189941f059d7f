// The table of fitted models as dalk-batch prints it and the plot window
// copies it: a header line, then per property its name, the model, nugget,
// partial sill, range, practical range and WSSE (FitSummary.h), numbers
// "%.9g" (a practical range "none" where the model has no sill), and last
// the model string (ModelString.h), which reads back as the fitted model;
// tab-separated. A property without a fit has its name and "none". A WSSE
// beyond the range of a double keeps its true value, so its exponent may
// pass 308 ("2.5e+615").
//
// With cross-validation the header and every line gain five columns before
// the model string, MeanError, RMSE, MSSE, CorObsPred and CorPredRes; a
// property without a fit then has "none" in every column after its name,
// and one without cross-validation "none" in each of the five.
#pragma once

#include <optional>
#include <vector>

#include "analysis/kriging/CrossValidation.h"
#include "analysis/fit/ResultFits.h"
#include "platform/base/CString.h"

extern const char kFitTableHeader[];
extern const char kCrossValidationHeader[];  // the five columns, tab-separated

// One line without its line break.
CString FitTableLine(const PropertyFit& property);
// The header and one line per property, each ended by "\n".
CString FitTableText(const std::vector<PropertyFit>& properties);

// A property's figures, or none.
using CrossValidationColumn = std::optional<CrossValidationFigures>;

// The line with the five cross-validation columns.
CString FitTableLine(const PropertyFit& property, const CrossValidationColumn& figures);
// The table with the five cross-validation columns; `figures` holds one
// entry per property (missing ones count as none).
CString FitTableText(const std::vector<PropertyFit>& properties,
                     const std::vector<CrossValidationColumn>& figures);

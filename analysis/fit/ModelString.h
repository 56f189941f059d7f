// The one notation of a model, which Dalk prints and reads alike: terms
// joined by "+", each "PSILL KIND", "PSILL KIND(RANGE)" or
// "PSILL KIND(RANGE, AZIMUTH, RATIO)", with ", kappa=K" after the range (or
// after the ratio) for the kinds that take a smoothness:
//   0.05 Nug + 0.59 Sph(897)
//   0.05 Nug + 0.3 Sph(300) + 0.3 Mat(1200, kappa=1.5)
//   1 Exp(500, 30, 0.5)
// KIND is one of NestedModel.h's (Nug, Sph, Exp, Gau, Mat, Ste, Pow, Hol),
// in any case; blanks around numbers, names and signs are free. The nugget
// takes no range ("Nug" or "Nug(0)").
#pragma once

#include <string>

#include "analysis/fit/NestedModel.h"

// Reads `text` into `model`. False with `error` naming the term that is
// wrong ("term 2, \"0.3 Sph(abc)\": the range is not a number") and nothing
// changed, for an empty text, an unknown kind, a number that is not one or
// is out of its range (partial sill >= 0, range > 0, Pow's exponent in
// (0, 2], ratio in (0, 1], kappa in (0, 100]), an argument too many or
// missing, or a kappa where the kind takes none (or none where it needs one).
bool ParseModelString(const std::string& text, NestedModel& model, std::string& error);

// The model in the notation, each number with the fewest digits that read
// back as it; the azimuth and ratio only where the ratio is not 1.
std::string ModelString(const NestedModel& model);

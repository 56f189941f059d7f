#include "analysis/result/ResultLayout.h"

#include <algorithm>

namespace {

// True when `names` follow the layout of P properties with `appended`
// columns after it, each N_ of a property, in column order.
bool Follows(const std::vector<CString>& names, int properties, int appended,
             std::vector<int>* pairs) {
  const int layout = 2 * properties + 3;
  if (layout + appended != static_cast<int>(names.size())) return false;
  if (names[0].str() != "Dis" || names[1].str() != "Density") return false;
  if (names[static_cast<size_t>(properties + 2)].str() != "REL_Dis") return false;
  for (int p = 0; p < properties; ++p) {
    const std::string& name = names[static_cast<size_t>(2 + p)].str();
    if (names[static_cast<size_t>(properties + 3 + p)].str() != "REL_" + name) return false;
  }
  pairs->assign(static_cast<size_t>(properties), -1);
  int p = 0;
  for (int col = layout; col < layout + appended; ++col, ++p) {
    const std::string& name = names[static_cast<size_t>(col)].str();
    while (p < properties && "N_" + names[static_cast<size_t>(2 + p)].str() != name) ++p;
    if (p == properties) return false;
    (*pairs)[static_cast<size_t>(p)] = col;
  }
  return true;
}

}  // namespace

ResultLayout ResultLayout::Of(const std::vector<CString>& names) {
  ResultLayout layout;
  const int columns = static_cast<int>(names.size());
  for (int appended = 0; appended <= columns; ++appended) {
    const int rest = columns - appended - 3;
    if (rest < 0) break;
    if (rest % 2 != 0) continue;
    if (Follows(names, rest / 2, appended, &layout.pairs_)) {
      layout.properties_ = rest / 2;
      layout.layoutColumns_ = columns - appended;
      return layout;
    }
  }
  // Not a header of ours: every column belongs to the layout, as a point
  // table of 2h + 1 columns read h - 1 properties.
  layout.properties_ = std::max(0, (columns - 1) / 2 - 1);
  layout.layoutColumns_ = columns;
  layout.pairs_.assign(static_cast<size_t>(layout.properties_), -1);
  return layout;
}

// Dialog template 120, the Fit Model dialog, and the ids of its controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

constexpr int IDC_FIT_KINDS = 1200;  // editable list: the kinds, as --fit takes them
constexpr int IDC_FIT_FIXED = 1201;  // edit: the fixed parts, as --fix takes them

// The template: caption "Fit Model": the kinds with a line on their words,
// the fixed parts with a line on theirs, then OK (the default button) and
// Cancel.
DialogTemplate FitModelDlgTemplate();

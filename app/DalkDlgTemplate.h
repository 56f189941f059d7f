// Dialog template 102, the main window.
#pragma once

#include "platform/ui/DialogTemplate.h"

// "DM_Dalk", 196 x 110 dialog units, centred, with a task bar entry: the tool
// row (browse, data settings, file viewer, plot), the input path, the four
// lag parameter fields, Go! and Exit. Template order is the tab order; the
// template has no default push button.
DialogTemplate DalkDlgTemplate();

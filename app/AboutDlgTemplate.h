// Dialog template 100, the about box.
#pragma once

#include "platform/ui/DialogTemplate.h"

// "About Dalk", 235 x 55 dialog units: the application icon, the version line
// and an OK button (id IDOK, the default button) that closes the box.
DialogTemplate AboutDlgTemplate();

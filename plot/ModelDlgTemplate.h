// Dialog template 107, the model parameters dialog, and the ids of its
// controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

constexpr int IDC_MODEL_TABLE = 1070;
constexpr int IDC_COPY_TABLE = 1071;

// The template: 330 x 112 dialog units, caption "Model Parameters": the
// table, then Copy and Close (IDCANCEL, the default button) below it.
DialogTemplate ModelDlgTemplate();

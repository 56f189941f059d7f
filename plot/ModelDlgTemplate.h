// Dialog template 107, the model parameters dialog, and the ids of its
// controls.
#pragma once

#include "platform/ui/DialogTemplate.h"

constexpr int IDC_MODEL_TABLE = 1070;
constexpr int IDC_COPY_TABLE = 1071;
constexpr int IDC_MODEL_NOTE = 1072;    // the lines under the table: why checks are missing
constexpr int IDC_MODEL_FITTED = 1073;  // the line of what the models were fitted to

// The template: 480 x 122 dialog units, caption "Model Parameters": the
// table, under it the line of what the models were fitted to, the note and
// Copy and Close (IDCANCEL, the default button). Widened, the table and the
// lines grow and the buttons keep to the right.
DialogTemplate ModelDlgTemplate();

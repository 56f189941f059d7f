// The layer's icon: a Qt icon with the pictures of one icon resource.
#pragma once

#include <QIcon>

#include "platform/ui/WinTypes.h"

struct IconResource {
  QIcon icon;
};

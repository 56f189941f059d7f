// The layer's icon: a Qt icon with the pictures of one icon resource.
#pragma once

#include <QIcon>
#include <QSize>

#include "platform/ui/WinTypes.h"

struct IconResource {
  QIcon icon;
  QSize size{32, 32};  // the size it was loaded for, in pixels
};

// Inside the layer only: how a surface's text lands on its device. Every
// surface that draws or measures text places it with these, so a measured
// box is where the text is drawn.
#pragma once

#include <QFont>
#include <QRect>
#include <QTransform>

#include "platform/ui/DC.h"

// The toolkit font for `params` on the device of `dc`: the face (or a
// fallback of its family), the weight, and the height in logical units of
// the current mapping (positive: the whole cell, ascent and descent;
// negative: the em), at most 2000 device pixels. Height 0 is the size of
// the toolkit's default font on the screen, in pixels of the mapping, so
// that every surface puts such text at the size a window shows it. Sized
// in device pixels: measure it on any device.
QFont DeviceFont(const CDC& dc, const FontParams& params);
// The same at one device pixel to each pixel of the mapping, whatever the
// device's scale: how large a text is in the window.
QFont MappingFont(const CDC& dc, const FontParams& params);

// Device coordinates of a text put out at logical (x, y): from the text's
// own coordinates, with its cell's upper left corner at (0, 0) and its
// baseline along x, to the device, turned by the current font's escapement.
QTransform TextTransform(const CDC& dc, int x, int y);

// The device rectangle that the cell of `text`, put out at logical (x, y) in
// the current font, covers (turned text: the rectangle around it).
QRect TextCellBounds(const CDC& dc, int x, int y, const QString& text);

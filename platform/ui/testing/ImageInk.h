// Where text ink lies in a rendered image: its dark pixels (black text and
// its antialiased edge, not the colours of a drawing), for tests that check
// where and how large a picture puts its texts.
#pragma once

#include <QImage>
#include <QRect>

// The rectangle around the dark pixels of `image` within `box`; empty when
// there is none.
QRect DarkInk(const QImage& image, const QRect& box);

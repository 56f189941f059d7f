// Inside the layer only: controls whose text is wider than their box grow.
// Templates were laid out for the narrow Windows dialog font, and the faces
// here are wider. A label (a static text without a frame), radio button or
// push button whose text does not fit the room its style leaves for it
// grows as little as it must and keeps clear of its neighbours where it
// can: first to the side its text runs from its anchor (a right-aligned
// label to the left, a left-aligned one and radio buttons to the right,
// centred texts both ways) up to the nearest
// neighbour, enclosing frame or window edge, then the other way. The radio
// buttons of a group keep their left edges in line.
#pragma once

#include <QRect>
#include <vector>

class QWidget;
struct ControlSlot;

// Grows the controls among `controls` (placed, in template order) whose
// text does not fit. `client` is the dialog's client rectangle; a grown
// control keeps `clearance` pixels from neighbours, frames and edges, or at
// least one pixel where there is no more room.
void FitControlTexts(std::vector<ControlSlot>& controls, const QRect& client, int clearance);

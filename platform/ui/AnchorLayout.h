// Inside the layer only: anchored controls follow their window's size (see
// ControlAnchors in DialogTemplate.h). A window's layout is its client size
// and its controls' rectangles as built; the window may take another size
// as its layout (CDialog::MoveWindowAsLaidOut), and a control the program
// moves keeps its new place as its own.
#pragma once

#include <QSize>

struct ControlSlot;
struct WindowParts;

// Takes the controls' present rectangles for a layout of `client`.
void KeepLayout(WindowParts& parts, const QSize& client);
// Places every anchored control for the window's client size `client`.
void FollowWindowSize(WindowParts& parts, const QSize& client);
// A control placed by the program: its present rectangle is where it
// stands at the window's client size `client`.
void KeepControlPlace(const WindowParts& parts, ControlSlot& slot, const QSize& client);

// Inside the layer only: how a field that data exchange refused keeps the
// focus. The refusal happens while the focus is on its way elsewhere (a kill-
// focus handler runs during the focus change) and its warning box takes the
// focus again; so the field gets it back both at once and, once more, after
// the focus change under way and the box's activation changes are over.
#pragma once

class CWnd;
class QWidget;

// Gives `field` (a control of `dialog`) the focus, with all its text selected
// when `selectText` and it is an edit, now and again once control is back in
// the event loop. While the focus goes back, the dialog's control
// notifications are held back, so the control that had taken the focus
// meanwhile runs no kill-focus handler. Counts a refusal of `dialog`.
void ReturnFocusToRefusedField(CWnd& dialog, QWidget* field, bool selectText);

// Drops the mouse press that Qt is about to deliver to `target` (or to a
// widget inside it): the press whose focus change led to a refusal. A
// click that could not take the focus from a refused field does nothing.
// Forgotten once control is back in the event loop.
void DropPressInProgress(QWidget* target);

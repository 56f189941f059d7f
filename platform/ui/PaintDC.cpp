#include "platform/ui/PaintDC.h"

#include <QWidget>

#include "platform/ui/Wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd) {
  QWidget* widget = pWnd != nullptr ? pWnd->GetWidget() : nullptr;
  // Qt lets a widget be painted only from its paint event.
  if (widget != nullptr && widget->testAttribute(Qt::WA_WState_InPaintEvent)) Begin(widget);
}

CPaintDC::~CPaintDC() { End(); }

/*
 * Takes the UI responder out and polls on a timer for an active modal message box, to which it
 * sends the key.
 */
#include "platform/ui/testing/RealMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "platform/ui/UiResponder.h"

RealMessageBoxes::RealMessageBoxes(int key) : previousResponder_(SetUiResponder(nullptr)) {
  QObject::connect(&poll_, &QTimer::timeout, [this, key] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isActiveWindow()) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != box) return;
    // The text is kept before the key press, which may close the box.
    texts.push_back(box->text().toStdString());
    QTest::keyClick(focus, static_cast<Qt::Key>(key));
  });
  poll_.start(10);
}

RealMessageBoxes::~RealMessageBoxes() { SetUiResponder(previousResponder_); }

/*
 * Shows a tooltip as a balloon under a line edit and remembers that edit, so a hide request for
 * another leaves it up.
 */
#include "platform/ui/NumberBalloon.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <algorithm>

namespace {

// The edit whose balloon shows, if any.
QPointer<const QLineEdit>& BalloonEdit() {
  static QPointer<const QLineEdit> edit;
  return edit;
}

}  // namespace

void ShowNumberBalloon(QLineEdit* edit) {
  const QString text = QStringLiteral("<b>%1</b><br>%2")
                           .arg(QString::fromUtf8(kNumberBalloonTitle).toHtmlEscaped(),
                                QString::fromUtf8(kNumberBalloonText).toHtmlEscaped());
  const int caret =
      edit->fontMetrics().horizontalAdvance(edit->text().left(edit->cursorPosition()));
  // Stays within the edit's width: at width 80, no left margin and a caret offset of 120, x is 79,
  // not 122.
  const QPoint at(std::min(edit->width() - 1, edit->textMargins().left() + 2 + caret),
                  edit->height());
  QToolTip::showText(edit->mapToGlobal(at), text, edit, QRect(), kNumberBalloonMs);
  BalloonEdit() = edit;
}

void HideNumberBalloon(const QLineEdit* edit) {
  // The remembered pointer turns null once its edit is destroyed, so a null argument could match
  // it.
  if (BalloonEdit() != edit || edit == nullptr) return;
  BalloonEdit() = nullptr;
  if (QToolTip::isVisible()) QToolTip::hideText();
}

// For window tests: whether a control's text shows whole, measured the way
// the toolkit's style lays the control out.
#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <optional>

// The room a control's style leaves for its text, and the text's size (one
// line of the font's height, a mnemonic '&' not counted).
struct TextRoom {
  QSize room;
  QSize text;
  bool Fits() const { return text.width() <= room.width() && text.height() <= room.height(); }
};

inline QSize ShownTextSize(const QFontMetrics& metrics, const QString& text) {
  return QSize(metrics.size(Qt::TextShowMnemonic, text).width(), metrics.height());
}

// Null for a control without text of its own: labels, group box titles,
// radio buttons and push buttons have one.
inline std::optional<TextRoom> RoomForText(const QWidget* widget) {
  const QFontMetrics metrics(widget->font());
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->text().isEmpty()) return std::nullopt;
    return TextRoom{label->contentsRect().size(), ShownTextSize(metrics, label->text())};
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
    if (group->title().isEmpty()) return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // The title's place, from where it starts to the box's right edge.
    return TextRoom{QSize(group->width() - label.x(), label.height()),
                    ShownTextSize(metrics, group->title())};
  }
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  if (button == nullptr || button->text().isEmpty()) return std::nullopt;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
  return TextRoom{button->style()->subElementRect(contents, &option, button).size(),
                  ShownTextSize(metrics, button->text())};
}

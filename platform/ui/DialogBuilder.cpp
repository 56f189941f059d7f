// Turns a dialog template into Qt widgets.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <cstdlib>

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLook.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlTextFit.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Icon.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Resources.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/WindowParts.h"

namespace {

// The low five bits of a static's style hold one type number rather than separate flags, so they
// are masked and compared whole. Eight vertical units are one character height, so the wrap
// threshold of 16 means two lines: with a base height of 13 pixels, 16 * 13 / 8 = 26.
QLabel* CreateStatic(const DialogControl& c, QWidget* parent) {
  auto* label = new QLabel(ToQString(c.text.c_str()), parent);
  label->setTextFormat(Qt::PlainText);
  Qt::Alignment horizontal = Qt::AlignLeft;
  if ((c.style & 0x1F) == SS_RIGHT) horizontal = Qt::AlignRight;
  label->setAlignment(horizontal | ((c.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
  // Left-aligned text of two lines' height or more wraps at words, as on
  // Windows; one-line labels keep to their line.
  if ((c.style & 0x1F) == SS_LEFT && c.cy >= 16) label->setWordWrap(true);
  // WS_BORDER wins when both styles are set; with neither, the label keeps Qt's default of no
  // frame.
  if (c.style & WS_BORDER) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
  } else if (c.exStyle & WS_EX_STATICEDGE) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }
  return label;
}

// Makes the bare widget as a child of `parent`, which then owns it. Geometry, focus policy,
// enabled state and visibility are left to BuildDialogWindow. The class chosen here has to stay in
// step with CreateControlObject, and GroupRadioButtons casts the radio widget without a check.
QWidget* CreateControlWidget(const DialogControl& c, QWidget* parent) {
  QString text = ToQString(c.text.c_str());
  bool framed = (c.style & WS_BORDER) || (c.exStyle & WS_EX_STATICEDGE);
  switch (c.kind) {
    case ControlKind::kPushButton: {
      const QString shown = (c.style & BS_ICON) ? QString() : text;
      QPushButton* button =
          (c.style & BS_FLAT) ? new FlatButton(shown, parent) : new QPushButton(shown, parent);
      button->setFlat(c.style & BS_FLAT);
      // Off, so that a button does not become the default just by taking the focus; only the
      // template's BS_DEFPUSHBUTTON makes one.
      button->setAutoDefault(false);
      button->setDefault((c.style & 0x0F) == BS_DEFPUSHBUTTON);
      return button;
    }
    case ControlKind::kRadioButton: {
      // All controls are direct children of the window, even those drawn inside a frame. Qt's
      // automatic exclusion works among siblings, so it would tie every radio button of the dialog
      // into one set.
      auto* radio = new QRadioButton(text, parent);
      radio->setAutoExclusive(false);  // the template's groups decide
      return radio;
    }
    case ControlKind::kGroupBox: {
      auto* group = new QGroupBox(text, parent);
      // The controls inside a frame are its siblings, not its children, so letting the mouse
      // through affects the frame alone.
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      return group;
    }
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(framed);
      edit->setReadOnly(c.style & ES_READONLY);
      return edit;
    }
    case ControlKind::kStatic:
      return CreateStatic(c, parent);
    case ControlKind::kIcon: {
      auto* label = new QLabel(parent);
      // The text is a decimal resource id, so "128" loads icon 128. When no icon comes back the
      // label stays empty but still holds its place.
      if (HICON icon = LoadIconImage(static_cast<UINT>(std::atoi(c.text.c_str())), 32, 32)) {
        label->setPixmap(icon->icon.pixmap(32, 32));
      }
      return label;
    }
    case ControlKind::kComboBox: {
      auto* combo = new QComboBox(parent);
      // The low two bits are a type number: CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3, so a
      // plain bit test would make both editable. NoInsert keeps Enter from adding the typed text
      // to the list.
      if ((c.style & 0x03) == CBS_DROPDOWN) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
      }
      return combo;
    }
    case ControlKind::kListBox: {
      auto* list = new QListWidget(parent);
      if (c.style & LBS_MULTIPLESEL) list->setSelectionMode(QAbstractItemView::MultiSelection);
      if (!framed) list->setFrameShape(QFrame::NoFrame);
      return list;
    }
    case ControlKind::kListView: {
      auto* table = new QTreeWidget(parent);
      // The tree serves as a flat table: no expand handles, and a focus mark across the whole row.
      // Uniform row heights let Qt measure one row for all, so rows must not differ in height.
      table->setRootIsDecorated(false);
      table->setItemsExpandable(false);
      table->setUniformRowHeights(true);
      table->setAllColumnsShowFocus(true);
      table->header()->setStretchLastSection(false);
      table->header()->setSectionsMovable(false);
      table->setSelectionMode(QAbstractItemView::SingleSelection);
      if (!framed) table->setFrameShape(QFrame::NoFrame);
      return table;
    }
    case ControlKind::kRichEdit: {
      auto* text_view = new QPlainTextEdit(parent);
      text_view->setReadOnly(true);
      // Must follow setReadOnly, which sets interaction flags of its own. The keyboard flag is
      // what allows moving and selecting with the keys, and with both scroll bars off that matters
      // for reaching text outside the view.
      text_view->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
      text_view->setLineWrapMode(QPlainTextEdit::NoWrap);
      text_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      text_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      if (!framed) text_view->setFrameShape(QFrame::NoFrame);
      return text_view;
    }
    case ControlKind::kProgress: {
      auto* bar = new QProgressBar(parent);
      bar->setRange(0, 100);
      bar->setValue(0);
      bar->setTextVisible(false);
      return bar;
    }
    case ControlKind::kDrawingArea: {
      // Only its rectangle counts: it never shows, so it covers none of the
      // window's painting and takes none of its clicks.
      auto* area = new QWidget(parent);
      area->setAttribute(Qt::WA_TransparentForMouseEvents);
      return area;
    }
  }
  return new QWidget(parent);
}

// Edits, statics, icons and drawing areas get a plain CWnd. The object has no widget until
// BuildDialogWindow hands it to BindControl.
std::unique_ptr<CWnd> CreateControlObject(ControlKind kind) {
  switch (kind) {
    case ControlKind::kPushButton:
    case ControlKind::kRadioButton:
    case ControlKind::kGroupBox:
      return std::make_unique<CButton>();
    case ControlKind::kComboBox:
      return std::make_unique<CComboBox>();
    case ControlKind::kListBox:
      return std::make_unique<CListBox>();
    case ControlKind::kRichEdit:
      return std::make_unique<CRichEditCtrl>();
    case ControlKind::kListView:
      return std::make_unique<CListCtrl>();
    case ControlKind::kProgress:
      return std::make_unique<CProgressCtrl>();
    default:
      return std::make_unique<CWnd>();
  }
}

// Decides the focus policy by kind alone. WS_TABSTOP plays no part, so a control that Tab should
// skip still gets StrongFocus.
bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::kGroupBox && kind != ControlKind::kStatic &&
         kind != ControlKind::kIcon && kind != ControlKind::kProgress &&
         kind != ControlKind::kDrawingArea;
}

// Radio buttons form exclusive groups: a run of consecutive radio buttons,
// a new one starting at each WS_GROUP.
void GroupRadioButtons(WindowParts& parts, QWidget* owner) {
  // Null means that no run is open. Any other control ends a run: for radio, radio, edit, radio
  // the first two share a group and the last gets its own, even without WS_GROUP.
  QButtonGroup* group = nullptr;
  for (ControlSlot& slot : parts.controls) {
    if (slot.tmpl->kind != ControlKind::kRadioButton) {
      group = nullptr;
      continue;
    }
    if (group == nullptr || (slot.tmpl->style & WS_GROUP)) group = new QButtonGroup(owner);
    group->addButton(static_cast<QAbstractButton*>(slot.widget));
    slot.radioGroup = group;
  }
}

// Returns the top left corner that centres the window on the screen's available area, or on the
// owner's frame when there is an owner and `onScreen` is false. A 400 by 300 window on the
// fallback area, whose centre is (511, 383), goes to (311, 233).
QPoint CentredPosition(QWidget* window, QWidget* ownerWidget, bool onScreen) {
  QScreen* screen = ownerWidget ? ownerWidget->screen() : QGuiApplication::primaryScreen();
  QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  if (!onScreen && ownerWidget != nullptr) area = ownerWidget->window()->frameGeometry();
  return area.center() - QPoint(window->width() / 2, window->height() / 2);
}

}  // namespace

// Each slot points into `tmpl.controls`, so the template must stay alive and its vector unchanged
// for as long as the slots are used.
void BuildDialogWindow(CWnd& dialog, const DialogTemplate& tmpl, CWnd* owner) {
  QWidget* ownerWidget = owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr;
  // An owned dialog is a dialog to the desktop, but one that may be
  // maximised is an ordinary window (desktops do not maximise dialogs).
  const bool dialogType = ownerWidget != nullptr && !(tmpl.style & WS_MAXIMIZEBOX);
  // CustomizeWindowHint switches off Qt's default title bar buttons, leaving the style bits below
  // to add each one.
  Qt::WindowFlags flags =
      (dialogType ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (tmpl.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (tmpl.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (tmpl.style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  auto* window = new DialogWidget(&dialog, ownerWidget, flags);
  window->setWindowTitle(ToQString(tmpl.caption.c_str()));
  // The font comes first because the base units are measured from it and the children made later
  // inherit it. With base units of 6 by 13, a 120 by 60 template gives a client area of 180 by 98
  // pixels (97.5 rounded up).
  QFont font = DialogFont(tmpl);
  window->setFont(font);
  CSize base = DialogBaseUnits(font);
  CRect client = MapDialogRect(0, 0, tmpl.cx, tmpl.cy, base);
  if (tmpl.style & WS_THICKFRAME) {
    // The user may make it larger, never smaller than the template.
    window->setMinimumSize(client.Width(), client.Height());
    window->resize(client.Width(), client.Height());
  } else {
    window->setFixedSize(client.Width(), client.Height());
  }

  auto parts = std::make_unique<WindowParts>();
  parts->controls.reserve(tmpl.controls.size());
  for (const DialogControl& c : tmpl.controls) {
    ControlSlot slot;
    slot.tmpl = &c;
    slot.widget = CreateControlWidget(c, window);
    CRect r = MapDialogRect(c.x, c.y, c.cx, c.cy, base);
    int height = r.Height();
    // A combo box's height in the template includes its dropped-down list.
    if (c.kind == ControlKind::kComboBox) height = slot.widget->sizeHint().height();
    slot.widget->setGeometry(r.left, r.top, r.Width(), height);
    slot.widget->setFocusPolicy(TakesFocus(c.kind) ? Qt::StrongFocus : Qt::NoFocus);
    slot.widget->setEnabled(!(c.style & WS_DISABLED));
    slot.widget->setHidden(!(c.style & WS_VISIBLE) || c.kind == ControlKind::kDrawingArea);
    // A control without an id gets no CWnd, but its slot still takes part in stacking, grouping
    // and text fitting.
    if (c.id != IDC_STATIC) {
      slot.own = CreateControlObject(c.kind);
      WindowParts::BindControl(*slot.own, slot.widget, &dialog, c.id, c.style);
      // Points at the object rather than the slot, so it survives the move into the vector.
      slot.bound = slot.own.get();
    }
    parts->controls.push_back(std::move(slot));
  }
  // Frames lie behind the controls they surround.
  for (ControlSlot& slot : parts->controls) {
    if (slot.tmpl->kind == ControlKind::kGroupBox) slot.widget->lower();
  }
  // Needs the complete list, still in template order; lowering the frames changed only their
  // stacking.
  GroupRadioButtons(*parts, window);
  // Controls that grow for their text keep two dialog units clear of their
  // neighbours where they can.
  FitControlTexts(parts->controls, QRect(0, 0, client.Width(), client.Height()),
                  MapDialogRect(0, 0, 2, 0, base).Width());
  for (const ControlSlot& slot : parts->controls) window->WatchControl(slot);
  // Comes after FitControlTexts, so it sees the controls where the fitting left them rather than
  // at their template rectangles.
  KeepLayout(*parts, window->size());

  window->move(CentredPosition(window, ownerWidget, tmpl.style & DS_CENTER));
  // The owner's list holds plain pointers and does not keep the dialog alive.
  if (owner != nullptr && WindowParts::Of(*owner) != nullptr) {
    WindowParts::Of(*owner)->owned.push_back(&dialog);
  }
  // Gives up `parts`, so everything that uses the slots has to come before this call.
  WindowParts::Attach(dialog, std::move(parts), window, owner, tmpl.style);
}

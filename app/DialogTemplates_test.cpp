// Every dialog template of the program, built as the window layer builds
// it with this machine's fonts: each control's text shows whole in the
// control's final rectangle, and growing a control to make room moved it
// onto no other control and out of no frame or window.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AboutDlgTemplate.h"
#include "app/AppStrings.h"
#include "app/DalkDlgTemplate.h"
#include "app/DataDlgTemplate.h"
#include "app/FileViewTemplate.h"
#include "app/LayerDlgTemplate.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/testing/TextRoom.h"
#include "plot/DrawDlgTemplate.h"
#include "plot/ModelDlgTemplate.h"

namespace {

struct NamedTemplate {
  const char* name;
  std::function<DialogTemplate()> make;
};

// The progress dialog with the texts the main window's analysis shows in it:
// what it does, and `status` under the bar.
DialogTemplate ProgressWith(const char* status, const char* text = kGoingThroughPairs) {
  DialogTemplate tmpl = ProgressDlgTemplate("Dalk");
  for (DialogControl& control : tmpl.controls) {
    if (control.id == CProgressDlg::kTextId) control.text = text;
    if (control.id == CProgressDlg::kStatusId) control.text = status;
  }
  return tmpl;
}

const NamedTemplate kTemplates[] = {
    {"about box", AboutDlgTemplate},
    {"main window", DalkDlgTemplate},
    {"data settings", DataDlgTemplate},
    {"data settings of a GIS layer with notes",
     [] { return DataDlgTemplateWithFooter({true, 6}); }},
    {"layer question", LayerDlgTemplate},
    {"file viewer", FileViewTemplate},
    {"plot window", DrawDlgTemplate},
    {"model parameters", ModelDlgTemplate},
    {"progress, estimating", [] { return ProgressWith("99% done, estimating the time left"); }},
    {"progress, hours left", [] { return ProgressWith("99% done, about 99 h 59 min left"); }},
    {"progress, every pair",
     [] { return ProgressWith("99% done, about 99 h 59 min left", kComparingEveryPair); }},
};

TEST(DialogTemplates, EveryTextShowsWholeInItsControl) {
  for (const NamedTemplate& named : kTemplates) {
    const DialogTemplate tmpl = named.make();
    CDialog dialog(tmpl);
    ASSERT_TRUE(dialog.Create(tmpl)) << named.name;
    int texts = 0;
    for (QWidget* widget : dialog.GetWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const std::optional<TextRoom> fit = RoomForText(widget);
      if (!fit) continue;
      ++texts;
      const std::string what = std::string(named.name) + ": " + widget->metaObject()->className() +
                               " \"" + widget->property("text").toString().toStdString() +
                               widget->property("title").toString().toStdString() + "\"";
      EXPECT_LE(fit->text.width(), fit->room.width()) << what;
      EXPECT_LE(fit->text.height(), fit->room.height()) << what;
    }
    EXPECT_GT(texts, 0) << named.name;
    dialog.DestroyWindow();
  }
}

// Controls that grew for their text stay in the window, inside or outside
// each frame as the template has them, and clear of each other.
TEST(DialogTemplates, ControlsStayInTheWindowAndOffEachOther) {
  for (const NamedTemplate& named : kTemplates) {
    const DialogTemplate tmpl = named.make();
    CDialog dialog(tmpl);
    ASSERT_TRUE(dialog.Create(tmpl)) << named.name;
    QWidget* window = dialog.GetWidget();
    std::vector<QWidget*> frames, controls;
    for (QWidget* widget : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (widget->isHidden()) continue;
      EXPECT_TRUE(window->rect().contains(widget->geometry())) << named.name;
      (qobject_cast<QGroupBox*>(widget) ? frames : controls).push_back(widget);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
      const QRect r = controls[i]->geometry();
      for (const QWidget* frame : frames) {
        const QRect f = frame->geometry();
        EXPECT_TRUE(f.contains(r) || !f.intersects(r))
            << named.name << ": control at " << r.x() << "," << r.y() << " crosses a frame";
      }
      for (size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(r.intersects(controls[j]->geometry()))
            << named.name << ": controls at " << r.x() << "," << r.y() << " and "
            << controls[j]->x() << "," << controls[j]->y() << " overlap";
      }
    }
    dialog.DestroyWindow();
  }
}

}  // namespace

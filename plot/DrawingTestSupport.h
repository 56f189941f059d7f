// Test support for the windows that draw maps and plots from the sizes of
// their texts (the directions and kriging windows): recorded calls picked
// by kind, the texts of a drawing with their boxes, ticks at round numbers,
// the check that a saved picture puts every text where the window does,
// a run's points read from a planar point file, and a window found among
// the top-level widgets.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/input/LagParameters.h"
#include "analysis/input/RunPoints.h"
#include "analysis/run/RunChecks.h"
#include "core/DataFile.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/TextBoundsDC.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/testing/ImageInk.h"
#include "platform/ui/testing/PdfPages.h"

inline std::vector<DrawCall> Only(const std::vector<DrawCall>& calls, const std::string& op) {
  std::vector<DrawCall> out;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
               [&](const DrawCall& c) { return c.op == op; });
  return out;
}

inline bool HasText(const std::vector<DrawCall>& calls, const std::string& text) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const DrawCall& c) { return c.op == "TextOut" && c.text == text; });
}

inline QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// A text of a drawing and the box of client pixels its cell covers.
struct Placed {
  std::string text;
  QRect box;
};

inline std::vector<Placed> PlacedTexts(const CTextBoundsDC& dc) {
  std::vector<Placed> texts;
  for (const CTextBoundsDC::Text& t : dc.GetTexts())
    texts.push_back({t.text.str(), ToQRect(t.bounds)});
  return texts;
}

// At least three ticks, equally spaced by 1, 2 or 5 times a power of ten,
// each a multiple of the step.
inline bool AreRoundTicks(const std::vector<double>& ticks) {
  if (ticks.size() < 3) return false;
  const double step = ticks[1] - ticks[0];
  if (!(step > 0)) return false;
  const double magnitude = std::pow(10, std::floor(std::log10(step)));
  const double factor = step / magnitude;
  if (std::fabs(factor - 1) > 1e-9 && std::fabs(factor - 2) > 1e-9 &&
      std::fabs(factor - 5) > 1e-9) {
    return false;
  }
  for (size_t i = 0; i < ticks.size(); ++i) {
    if (std::fabs(ticks[i] - ticks[0] - static_cast<double>(i) * step) > 1e-9 * step) return false;
    if (std::fabs(ticks[i] / step - std::round(ticks[i] / step)) > 1e-9) return false;
  }
  return true;
}

// A picture of `area` (client pixels) looks like the window: each of the
// window's `texts` lies in the area with its ink centred in its box, in the
// window as `painted` and in the PNG `picture` at `scale` times, as high
// and as far left; each word of the PDF `page` (at 96 dpi) lies in the box
// of a text it belongs to, as high as it, on the page.
inline void ExpectPictureShowsTexts(const QRect& area, const std::vector<Placed>& texts,
                                    const QImage& painted, const QImage& picture, int scale,
                                    const PdfPage& page) {
  const int s = scale;
  for (const Placed& t : texts) {
    SCOPED_TRACE(t.text);
    EXPECT_TRUE(area.contains(t.box));
    const QRect windowInk = DarkInk(painted, t.box);
    ASSERT_FALSE(windowInk.isEmpty());
    EXPECT_LE(std::abs(windowInk.center().y() - t.box.center().y()), t.box.height() / 4);
    const QRect scaled(s * (t.box.left() - area.left()), s * (t.box.top() - area.top()),
                       s * t.box.width(), s * t.box.height());
    const QRect pictureInk = DarkInk(picture, scaled);
    ASSERT_FALSE(pictureInk.isEmpty());
    EXPECT_GE(pictureInk.height(), 0.8 * s * windowInk.height());
    EXPECT_LE(std::abs(pictureInk.center().y() - scaled.center().y()), scaled.height() / 4);
    EXPECT_NEAR(pictureInk.left(), s * (windowInk.left() - area.left()), 2 * s);
  }
  int words = 0;
  for (const PdfWord& word : page.words) {
    SCOPED_TRACE(word.text.toStdString());
    const QRectF box = word.box.translated(area.topLeft());
    EXPECT_TRUE(QRectF(area).adjusted(-0.5, -0.5, 0.5, 0.5).contains(box));
    const auto owner = std::find_if(texts.begin(), texts.end(), [&](const Placed& t) {
      return QRectF(t.box).contains(box.center()) &&
             t.text.find(word.text.toStdString()) != std::string::npos;
    });
    ASSERT_NE(owner, texts.end());
    EXPECT_NEAR(box.center().y(), QRectF(owner->box).center().y(), 2);
    EXPECT_NEAR(box.height(), owner->box.height(), 2);
    ++words;
  }
  EXPECT_GE(words, static_cast<int>(texts.size()));
}

// Saves the window's picture of `area` (client pixels) through `save` (its
// Save Picture by name) as a PDF document and as a PNG at `scale` times in
// `folder`, and checks that both show the window's `texts` where the window,
// painted as `painted`, shows them (ExpectPictureShowsTexts).
template <class Save>
void ExpectSavedPicturesShowTexts(Save save, const QString& folder, const QRect& area,
                                  const std::vector<Placed>& texts, const QImage& painted,
                                  int scale) {
  const QString pdf = folder + "/picture.pdf";
  ASSERT_TRUE(save(CString(pdf.toStdString())));
  const PdfPage page = ReadPdfPage(pdf);
  ASSERT_TRUE(page.read);
  EXPECT_EQ(page.image.size(), area.size());
  const QString png = folder + "/picture.png";
  ASSERT_TRUE(save(CString(png.toStdString())));
  const QImage picture(png);
  ASSERT_EQ(picture.size(), area.size() * scale);
  ExpectPictureShowsTexts(area, texts, painted, picture, scale, page);
}

// Grows the shown `window` by a `widen`th of its width and a `heighten`th of
// its height and saves what it shows as a PNG at `path`: the README's
// pictures of the windows.
inline bool SaveGrownWindow(CWnd& window, int widen, int heighten, const QString& path) {
  CRect frame;
  window.GetWindowRect(&frame);
  frame.right += frame.Width() / widen;
  frame.bottom += frame.Height() / heighten;
  window.MoveWindow(&frame);
  QApplication::processEvents();
  return window.GetWidget()->grab().save(path, "PNG");
}

// The run's points of the point file at `path` with planar coordinates in
// columns 0 and 1 and every other column chosen, checked as a run checks
// them with `lags`; false when the file cannot be read or the run refuses.
inline bool PlanarRunPointsOf(const std::string& path, const LagParameters& lags,
                              RunPoints& points) {
  CDataFile table;
  if (table.Load(path.c_str()) <= 0) return false;
  table.SetCoordType(CDataFile::kPlanar);
  table.SetCoordCols(0, 1);
  for (int col = 0; col < table.GetCols(); ++col) {
    table.SetSelect(col, col >= 2 ? CDataFile::kChosen : CDataFile::kNotChosen);
  }
  LagRule rule;
  return !CheckRun(table, lags, 1, points, rule);
}

// The top-level window of class `Window` (the last one found), or null.
template <class Window>
Window* TopLevelWindowOf() {
  Window* window = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<Window*>(CWnd::FromWidget(widget))) window = found;
  }
  return window;
}

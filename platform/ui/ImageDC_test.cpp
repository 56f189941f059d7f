#include "platform/ui/ImageDC.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <string>

#include "platform/ui/Icon.h"
#include "platform/ui/TextBoundsDC.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// Logical box of 100 x 50, y upward, on the device rectangle (20, 10) -
// (220, 110): two pixels per unit.
void MapBox(CDC& dc) {
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetViewportExt(200, 100);
  dc.SetViewportOrg(20, 110);
  dc.SetWindowExt(100, -50);
  dc.SetWindowOrg(0, 0);
}

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
};

// Bounding box of the pixels of `image` inside `area` that are not white.
Ink FindInk(const QImage& image, const QRect& area) {
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) == kWhite) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      ++ink.count;
    }
  }
  return ink;
}

}  // namespace

TEST(ImageDCTest, FrameAndFillsFollowTheMapping) {
  // The image shows device space from (10, 5) on.
  CImageDC dc(CRect(10, 5, 240, 125));
  MapBox(dc);
  dc.Rectangle(0, 0, 100, 50);
  CBrush blue(RGB(0, 0, 255));
  CRect bar(10, 0, 20, 25);  // device x 40..59, y 60..109 (exclusive edges)
  dc.FillRect(&bar, &blue);
  const QImage& image = dc.GetImage();
  ASSERT_EQ(image.size(), QSize(230, 120));

  // Frame: device (20, 10) to (219, 109), image coordinates 10, 5 less.
  EXPECT_EQ(image.pixel(10, 5), kBlack);
  EXPECT_EQ(image.pixel(209, 104), kBlack);
  EXPECT_EQ(image.pixel(210, 104), kWhite);  // right edge excluded
  EXPECT_EQ(image.pixel(100, 50), kWhite);   // white interior
  EXPECT_EQ(image.pixel(11, 50), kWhite);    // the default pen is one pixel wide
  // The bar stands on the lower edge, its right and top device edges excluded.
  EXPECT_EQ(image.pixel(30, 55), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(49, 103), qRgb(0, 0, 255));
  EXPECT_NE(image.pixel(50, 80), qRgb(0, 0, 255));
  EXPECT_NE(image.pixel(35, 54), qRgb(0, 0, 255));
}

TEST(ImageDCTest, HatchRisesToTheRightAndItsGapsTakeTheBackground) {
  CImageDC dc(CRect(0, 0, 100, 100));
  CBrush blue(RGB(0, 0, 255));
  CBrush hatch(HS_BDIAGONAL, RGB(0, 10, 0));
  CRect all(0, 0, 100, 100);
  dc.FillRect(&all, &blue);
  CRect left(0, 0, 50, 100);
  CRect right(50, 0, 100, 100);
  dc.FillRect(&left, &hatch);  // opaque: gaps white
  dc.SetBkMode(TRANSPARENT);
  dc.FillRect(&right, &hatch);  // transparent: gaps keep the blue
  const QImage& image = dc.GetImage();

  int lines = 0;
  for (int y = 1; y < 99; ++y) {
    for (int x = 0; x < 98; ++x) {
      const QRgb p = image.pixel(x, y);
      if (x < 50) {
        EXPECT_TRUE(p == qRgb(0, 10, 0) || p == kWhite) << x << ", " << y;
      } else {
        EXPECT_TRUE(p == qRgb(0, 10, 0) || p == qRgb(0, 0, 255)) << x << ", " << y;
      }
      if (p == qRgb(0, 10, 0) && x != 49) {
        ++lines;
        EXPECT_EQ(image.pixel(x + 1, y - 1), qRgb(0, 10, 0)) << "hatch '/' at " << x << ", " << y;
      }
    }
  }
  EXPECT_GT(lines, 100);
}

TEST(ImageDCTest, DottedLineLeavesOutItsLastPixel) {
  CImageDC dc(CRect(0, 0, 60, 20));
  CPen dots(PS_DOT, 0, RGB(255, 0, 0));
  dc.SelectObject(&dots);
  dc.MoveTo(0, 10);
  dc.LineTo(50, 10);
  const QImage& image = dc.GetImage();
  int red = 0, white = 0;
  for (int x = 0; x < 50; ++x) {
    if (image.pixel(x, 10) == qRgb(255, 0, 0)) ++red;
    if (image.pixel(x, 10) == kWhite) ++white;
  }
  EXPECT_GT(red, 10);
  EXPECT_GT(white, 10);
  EXPECT_EQ(red + white, 50);
  EXPECT_EQ(image.pixel(50, 10), kWhite);
  EXPECT_EQ(image.pixel(25, 9), kWhite);
}

TEST(ImageDCTest, TextIsPlacedByTheMappingButNeverMirrored) {
  CImageDC dc(CRect(0, 0, 240, 240));
  MapBox(dc);
  CFont font;
  font.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
  dc.SelectObject(&font);
  dc.TextOut(10, 40, "L");  // upper left corner at device (40, 30)
  const QImage& image = dc.GetImage();
  const Ink ink = FindInk(image, QRect(0, 0, 240, 240));
  ASSERT_GT(ink.count, 20);
  EXPECT_GE(ink.left, 40);
  EXPECT_GE(ink.top, 30);
  // A cell of 20 units is 40 pixels high; the glyph stays inside it.
  EXPECT_LE(ink.bottom, 70);
  // Upright "L": the foot (the widest row) is at the bottom of the glyph.
  const Ink top = FindInk(image, QRect(ink.left, ink.top, ink.right - ink.left + 1, 4));
  const Ink foot = FindInk(image, QRect(ink.left, ink.bottom - 3, ink.right - ink.left + 1, 4));
  EXPECT_GT(foot.right - foot.left, 2 * (top.right - top.left));
}

TEST(ImageDCTest, EscapementTurnsTheBaselineCounterClockwise) {
  struct Case {
    int escapement;
    bool runsDown;  // else runs to the right
  } cases[] = {{0, false}, {2700, true}};
  for (const Case& c : cases) {
    CImageDC dc(CRect(0, 0, 300, 300));
    CFont font;
    font.CreateFont(16, 0, c.escapement, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Arial");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(150, 150, "Properties");
    const Ink ink = FindInk(dc.GetImage(), QRect(0, 0, 300, 300));
    ASSERT_GT(ink.count, 20) << c.escapement;
    if (c.runsDown) {
      // Turned a quarter clockwise on screen: the text hangs below the point,
      // its tops facing right, so the ink lies to the left of it.
      EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));
      EXPECT_GE(ink.top, 150);
      EXPECT_LE(ink.right, 150);
    } else {
      EXPECT_GT(ink.right - ink.left, 3 * (ink.bottom - ink.top));
      EXPECT_GE(ink.left, 150);
      EXPECT_GE(ink.top, 150);
    }
  }
}

// A text surface measures where a text lands: the ink an image surface
// draws for the same call lies inside the measured rectangle, which is no
// more than a line's height larger on each side.
TEST(TextBoundsDCTest, BoundsHoldTheInkOfTheSameText) {
  for (int escapement : {0, 350, 900, 2700}) {
    for (const char* text : {"Properties", "2500", "DISTANCE (m)"}) {
      CImageDC image(CRect(0, 0, 400, 400));
      CTextBoundsDC bounds;
      CFont font;
      font.CreateFont(8, 0, escapement, 0, FW_THIN, FALSE, FALSE, FALSE, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, "Arial");
      for (CDC* dc : {static_cast<CDC*>(&image), static_cast<CDC*>(&bounds)}) {
        MapBox(*dc);
        dc->SetViewportOrg(100, 250);  // (50, 25) at the middle of the image
        dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(50, 25, text);
      }
      const std::string what = std::string(text) + " at " + std::to_string(escapement);
      const Ink ink = FindInk(image.GetImage(), QRect(0, 0, 400, 400));
      ASSERT_GT(ink.count, 20) << what;
      ASSERT_EQ(bounds.GetTexts().size(), 1u);
      const CRect r = bounds.GetTexts()[0].bounds;
      EXPECT_EQ(bounds.GetTexts()[0].text, text);
      EXPECT_EQ(bounds.GetBounds(), r);
      EXPECT_LE(r.left, ink.left) << what;
      EXPECT_LE(r.top, ink.top) << what;
      EXPECT_GT(r.right, ink.right) << what;
      EXPECT_GT(r.bottom, ink.bottom) << what;
      const int line = 16;  // 8 units of 2 pixels
      EXPECT_GE(r.left, ink.left - line) << what;
      EXPECT_GE(r.top, ink.top - line) << what;
      EXPECT_LE(r.right, ink.right + line) << what;
      EXPECT_LE(r.bottom, ink.bottom + line) << what;
    }
  }
}

TEST(ImageDCTest, MissingFaceFallsBackInNormalOrBoldWeight) {
  // No system has this face: a thin request draws as a normal one does.
  auto draw = [](int weight, const char* face) {
    CImageDC dc(CRect(0, 0, 200, 40));
    CFont font;
    font.CreateFont(20, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
    dc.SelectObject(&font);
    dc.TextOut(2, 2, "DISTANCE (m)");
    return dc.GetImage();
  };
  EXPECT_EQ(draw(FW_THIN, "No Such Face Dalk"), draw(FW_NORMAL, "No Such Face Dalk"));
  EXPECT_NE(draw(FW_NORMAL, "No Such Face Dalk"), draw(700, "No Such Face Dalk"));
}

TEST(ImageDCTest, OpaqueTextHasABackgroundBox) {
  CImageDC dc(CRect(0, 0, 100, 40));
  CBrush blue(RGB(0, 0, 255));
  CRect all(0, 0, 100, 40);
  dc.FillRect(&all, &blue);
  dc.TextOut(5, 5, "x");
  // Next to the glyph, inside its cell, the background colour shows.
  EXPECT_EQ(dc.GetImage().pixel(5, 5), kWhite);
}

TEST(ImageDCTest, IconIsDrawnAtItsSizeFromTheMappedCorner) {
  QPixmap red(16, 16);
  red.fill(Qt::red);
  IconResource icon{QIcon(red), QSize(16, 16)};
  CImageDC dc(CRect(0, 0, 60, 60));
  dc.SetViewportOrg(10, 20);
  EXPECT_TRUE(dc.DrawIcon(0, 0, &icon));
  EXPECT_FALSE(dc.DrawIcon(0, 0, nullptr));
  const QImage& image = dc.GetImage();
  EXPECT_EQ(image.pixel(10, 20), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(25, 35), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(26, 36), kWhite);
  EXPECT_EQ(image.pixel(9, 19), kWhite);
}

TEST(ImageDCTest, SavesAPictureAndNeverAHalfWrittenOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CImageDC dc(CRect(0, 0, 64, 32));
  dc.Rectangle(0, 0, 64, 32);
  const QString path = dir.filePath("picture.png");
  ASSERT_TRUE(dc.SaveAs(CString(path.toStdString()), "PNG"));
  QImage back(path, "PNG");
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.size(), QSize(64, 32));
  EXPECT_EQ(back.pixel(0, 0), kBlack);
  EXPECT_EQ(back.pixel(30, 15), kWhite);

  const QString missing = dir.filePath("no/such/folder/picture.png");
  EXPECT_FALSE(dc.SaveAs(CString(missing.toStdString()), "PNG"));
  EXPECT_FALSE(QFile::exists(missing));
  // A format without a writer leaves no file either.
  const QString unknown = dir.filePath("picture.xyz");
  EXPECT_FALSE(dc.SaveAs(CString(unknown.toStdString()), "XYZ"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.png"});
}

// Everything but text (lines, dotted and dashed ones, frames, fills and
// hatches), at three times the resolution: each pixel of the
// picture at scale 1 becomes a block of 3 x 3 pixels of the same colour.
TEST(ImageDCTest, ScaledImageIsTheSameDrawingAtHigherResolution) {
  auto draw = [](int scale) {
    CImageDC dc(CRect(10, 5, 240, 125), RGB(255, 255, 255), scale);
    MapBox(dc);
    dc.Rectangle(0, 0, 100, 50);
    CPen dots(PS_DOT, 0, RGB(255, 0, 0));
    CPen dashes(PS_DASH, 0, RGB(200, 200, 200));
    CPen* old = dc.SelectObject(&dots);
    for (int y : {10, 20}) {
      dc.MoveTo(0, y);
      dc.LineTo(100, y);
    }
    dc.MoveTo(33, 0);
    dc.LineTo(33, 50);
    dc.SelectObject(&dashes);
    dc.MoveTo(0, 25);
    dc.LineTo(100, 25);
    dc.SelectObject(old);
    dc.MoveTo(5, 5);
    dc.LineTo(60, 5);
    CBrush blue(RGB(0, 0, 255));
    CRect bar(10, 0, 20, 25);
    dc.FillRect(&bar, &blue);
    CBrush hatch(HS_BDIAGONAL, RGB(0, 10, 0));
    CRect hatched(40, 0, 55, 40);
    dc.FillRect(&hatched, &hatch);
    return dc.GetImage();
  };
  const QImage one = draw(1);
  const QImage three = draw(3);
  ASSERT_EQ(three.size(), one.size() * 3);
  int different = 0;
  for (int y = 0; y < three.height(); ++y) {
    for (int x = 0; x < three.width(); ++x) {
      if (three.pixel(x, y) != one.pixel(x / 3, y / 3) && ++different < 10) {
        ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(different, 0);
}

// Text is drawn three times as large at three times the resolution, in a
// font of the mapping's units and in the surface's own (at the size a
// window shows it).
TEST(ImageDCTest, ScaledTextIsDrawnAtTheScaledSize) {
  for (const bool ownFont : {false, true}) {
    auto ink = [ownFont](int scale) {
      CImageDC dc(CRect(0, 0, 240, 240), RGB(255, 255, 255), scale);
      MapBox(dc);
      CFont font;
      font.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, "Arial");
      if (!ownFont) dc.SelectObject(&font);
      dc.TextOut(10, 40, "Lg");
      return FindInk(dc.GetImage(), QRect(0, 0, 240 * scale, 240 * scale));
    };
    const Ink one = ink(1);
    const Ink three = ink(3);
    ASSERT_GT(one.count, 20) << ownFont;
    EXPECT_NEAR(three.left, 3 * one.left, 3) << ownFont;
    EXPECT_NEAR(three.top, 3 * one.top, 3) << ownFont;
    EXPECT_NEAR(three.bottom - three.top, 3 * (one.bottom - one.top), 4) << ownFont;
    EXPECT_NEAR(three.right - three.left, 3 * (one.right - one.left), 6) << ownFont;
  }
}

// Every surface measures a text (GetTextExtent) as large as a window shows
// it, the cell a text surface bounds, whatever its resolution.
TEST(ImageDCTest, TextExtentIsTheWindowsOnEverySurface) {
  CImageDC single(CRect(0, 0, 10, 10)), triple(CRect(0, 0, 10, 10), RGB(255, 255, 255), 3);
  CTextBoundsDC bounds;
  bounds.TextOut(0, 0, "Hg 45");
  const CRect cell = bounds.GetTexts()[0].bounds;
  EXPECT_EQ(single.GetTextExtent("Hg 45"), triple.GetTextExtent("Hg 45"));
  EXPECT_NEAR(single.GetTextExtent("Hg 45").cx, cell.Width(), 1);
  EXPECT_NEAR(single.GetTextExtent("Hg 45").cy, cell.Height(), 1);
  // In logical units of a mapping of two pixels per unit: half as many.
  MapBox(single);
  EXPECT_NEAR(single.GetTextExtent("Hg 45").cx, cell.Width() / 2.0, 1);
}

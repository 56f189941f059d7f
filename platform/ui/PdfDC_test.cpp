#include "platform/ui/PdfDC.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/ui/TextBoundsDC.h"
#include "platform/ui/testing/PdfPages.h"

namespace {

// A file that cannot be opened reads as empty, which then fails the header check.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PdfDCTest, OnePageOfTheAreaInPoints) {
  QTemporaryDir dir;
  CPdfDC dc(CRect(50, 20, 450, 320));  // 400 x 300 pixels: 300 x 225 points
  dc.Rectangle(60, 30, 440, 310);
  dc.MoveTo(60, 30);
  dc.LineTo(440, 310);
  dc.TextOut(100, 100, "DALK PLOT");
  const QString path = dir.filePath("plot.pdf");
  ASSERT_TRUE(dc.SaveAsPdf(CString(path.toStdString())));
  const QByteArray pdf = ReadAll(path);
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  // The character after the name keeps the page tree's "/Type /Pages" out of the count.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1) << pdf.left(2000).data();
  const QRegularExpressionMatch box = QRegularExpression(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")
                                          .match(QString::fromLatin1(pdf));
  ASSERT_TRUE(box.hasMatch());
  EXPECT_NEAR(box.captured(1).toDouble(), 300, 0.5);
  EXPECT_NEAR(box.captured(2).toDouble(), 225, 0.5);
  // The text is embedded as a font, not drawn as a picture.
  EXPECT_TRUE(pdf.contains("/FontFile") || pdf.contains("/Font")) << "no font";
}

// Read back, a text stands where a text surface says the same call puts
// it, at its height: in the surface's own font and in a font of the
// mapping's units alike.
TEST(PdfDCTest, TextLandsWhereItsBoundsSay) {
  QTemporaryDir dir;
  const CRect area(50, 20, 450, 320);
  CPdfDC pdf(area);
  CTextBoundsDC bounds;
  CFont font;
  font.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
  for (CDC* dc : {static_cast<CDC*>(&pdf), static_cast<CDC*>(&bounds)}) {
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(70, 40, "Semivariogram");
    dc->SelectObject(&font);
    dc->TextOut(100, 200, "DALK");
  }
  const QString path = dir.filePath("text.pdf");
  ASSERT_TRUE(pdf.SaveAsPdf(CString(path.toStdString())));
  const PdfPage page = ReadPdfPage(path);
  ASSERT_TRUE(page.read);
  ASSERT_EQ(page.words.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const CRect& cell = bounds.GetTexts()[i].bounds;
    const QRectF& word = page.words[i].box;  // from the page's corner, the area's
    EXPECT_EQ(page.words[i].text.toStdString(), bounds.GetTexts()[i].text.str());
    EXPECT_NEAR(word.left(), cell.left - area.left, 2) << i;
    EXPECT_NEAR(word.top(), cell.top - area.top, 2) << i;
    EXPECT_NEAR(word.height(), cell.Height(), 2) << i;
    EXPECT_NEAR(word.width(), cell.Width(), 3) << i;
  }
}

TEST(PdfDCTest, UnwritablePathKeepsNothing) {
  QTemporaryDir dir;
  CPdfDC dc(CRect(0, 0, 100, 100));
  dc.Rectangle(10, 10, 90, 90);
  // The subdirectory was never created, so opening the file fails.
  EXPECT_FALSE(dc.SaveAsPdf(CString(dir.filePath("missing/plot.pdf").toStdString())));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

}  // namespace

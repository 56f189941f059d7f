/*
 * Tests the PDF surface by saving into a temporary directory and looking at the bytes and files
 * that result. One test checks the page count, page size and font of a good document, the other a
 * path that cannot be opened.
 */
#include "platform/ui/PdfDC.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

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

TEST(PdfDCTest, UnwritablePathKeepsNothing) {
  QTemporaryDir dir;
  CPdfDC dc(CRect(0, 0, 100, 100));
  dc.Rectangle(10, 10, 90, 90);
  // The subdirectory was never created, so opening the file fails.
  EXPECT_FALSE(dc.SaveAsPdf(CString(dir.filePath("missing/plot.pdf").toStdString())));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

}  // namespace

/*
 * Fills a plain-text view from a caller's callback and reads it back. StreamIn collects every
 * chunk before DecodeText runs, so a character split between two chunks still decodes whole.
 */
#include "platform/ui/RichEditCtrl.h"

#include <QPlainTextEdit>
#include <QStringDecoder>
#include <string>

#include "platform/ui/WindowParts.h"

namespace {

QPlainTextEdit* ViewOf(const CWnd& wnd) { return qobject_cast<QPlainTextEdit*>(wnd.GetWidget()); }

QString DecodeText(const std::string& bytes) {
  QByteArray raw = QByteArray::fromStdString(bytes);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(raw);
  if (utf8.hasError()) text = QString::fromLatin1(raw);
  // CR LF goes first: replacing single CRs first would turn "a\r\nb" into two line ends.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

long CRichEditCtrl::StreamIn(int /*nFormat*/, EDITSTREAM& es) {
  QPlainTextEdit* view = ViewOf(*this);
  es.dwError = 0;
  if (view == nullptr || es.pfnCallback == nullptr) return 0;
  std::string bytes;
  unsigned char buffer[4096];
  for (;;) {
    LONG count = 0;
    DWORD error = es.pfnCallback(es.dwCookie, buffer, sizeof buffer, &count);
    // An error ends the reading, but the bytes of earlier calls are still shown and counted.
    if (error != 0) {
      es.dwError = error;
      break;
    }
    if (count <= 0) break;
    // A reported count above 4096 is cut to the buffer's size.
    bytes.append(reinterpret_cast<const char*>(buffer),
                 static_cast<size_t>(std::min<LONG>(count, sizeof buffer)));
  }
  view->setPlainText(DecodeText(bytes));
  view->moveCursor(QTextCursor::Start);
  return static_cast<long>(bytes.size());
}

CString CRichEditCtrl::GetText() const {
  QPlainTextEdit* view = ViewOf(*this);
  return view ? FromQString(view->toPlainText()) : CString();
}

BOOL AfxInitRichEdit() { return TRUE; }

/*
 * Serves string resources from a table filled at run time, and icons from Qt resources through a
 * cache keyed by id and size. A string has to be registered before it can be loaded, while an icon
 * is read on its first request. The two style-dependent metrics need a running QApplication.
 */
#include "platform/ui/Resources.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <map>
#include <memory>
#include <tuple>

#include "platform/ui/Icon.h"

namespace {

// Built on first use, so static initializers elsewhere can register strings whatever their order.
std::map<UINT, CString>& StringTable() {
  static std::map<UINT, CString> table;
  return table;
}

}  // namespace

void AfxRegisterString(UINT nID, const char* lpszText) { StringTable()[nID] = lpszText; }

BOOL AfxLoadString(UINT nID, CString& rString) {
  auto it = StringTable().find(nID);
  rString = it == StringTable().end() ? CString() : it->second;
  return it == StringTable().end() ? FALSE : TRUE;
}

HICON LoadIconImage(UINT nID, int cx, int cy) {
  // Owns the icons; callers share the raw pointers and must not delete them.
  static std::map<std::tuple<UINT, int, int>, std::unique_ptr<IconResource>> cache;
  auto key = std::make_tuple(nID, cx, cy);
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();

  QString base = QStringLiteral(":/icons/%1").arg(nID);
  QIcon pictures;
  for (const QString& file : {base + QStringLiteral(".png"), base + QStringLiteral("_16.png")}) {
    if (QFile::exists(file)) pictures.addFile(file);
  }
  // Leaves before the cache is touched, so a missing icon is looked up again on every request.
  if (pictures.isNull()) return nullptr;
  auto icon = std::make_unique<IconResource>();
  icon->size = QSize(cx, cy);
  // At the standard size the icon keeps every picture (the window uses the
  // small one in its title bar); other sizes hold the one best picture,
  // scaled down when it is larger.
  icon->icon = (cx == 32 && cy == 32) ? pictures : QIcon(pictures.pixmap(QSize(cx, cy)));
  // Taken before the move below, which leaves `icon` null.
  HICON result = icon.get();
  cache.emplace(key, std::move(icon));
  return result;
}

int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXVSCROLL:
      return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SM_CXEDGE:
      return QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    default:
      return 0;
  }
}

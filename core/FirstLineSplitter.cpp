#include "core/FirstLineSplitter.h"

namespace {

bool IsSeparator(char ch) {
  return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\n';
}

}  // namespace

std::size_t FirstLineSplitter::Feed(std::string_view piece) {
  const char* const begin = piece.data();
  const char* const end = begin + piece.size();
  const char* p = begin;
  while (p < end && !m_bDone) {
    if (*p == '\n') {
      EndField();
      m_bDone = true;
      ++p;
    } else if (IsSeparator(*p)) {
      EndField();
      ++p;
    } else {
      if (!m_bInField) StartField();
      const char* q = p;
      while (q < end && !IsSeparator(*q)) ++q;
      AddToField(p, q);
      p = q;
    }
  }
  const std::size_t used = static_cast<std::size_t>(p - begin);
  m_nBytes += static_cast<int64_t>(used) - (m_bDone ? 1 : 0);
  return used;
}

void FirstLineSplitter::StartField() {
  m_bInField = true;
  ++m_nFields;
  // The first field is kept until it is known not to begin with a number.
  if (m_nFields == 1 || (m_bHeader && m_nFields <= kMaxFields)) m_names.emplace_back();
}

void FirstLineSplitter::AddToField(const char* begin, const char* end) {
  if (m_nFields == 1 && !m_bDecided) {
    m_firstField.Feed(begin, end);
    if (m_firstField.has_number()) {
      m_bDecided = true;
      m_names.clear();
      m_names.shrink_to_fit();
      return;
    }
    if (m_firstField.done()) {
      m_bDecided = true;
      m_bHeader = true;
    }
  }
  if ((m_bHeader || !m_bDecided) && m_nFields <= kMaxFields) m_names.back().append(begin, end);
}

void FirstLineSplitter::EndField() {
  if (!m_bInField) return;
  m_bInField = false;
  if (m_nFields == 1 && !m_bDecided) {
    m_bDecided = true;
    m_bHeader = !m_firstField.has_number();
    if (!m_bHeader) m_names.clear();
  }
}

// CTextBoundsDC: a surface that draws nothing and keeps, for every TextOut,
// the text and the rectangle of device pixels its cell covers, exactly
// where a painting surface with the same mapping would draw it. Device
// pixels are the client pixels of the mapping (a device scale of 1). For
// finding out where a drawing's texts fall before drawing it.
#pragma once

#include <vector>

#include "platform/ui/DC.h"

class CTextBoundsDC : public CDC {
 public:
  struct Text {
    CString text;
    CRect bounds;  // device pixels, right and bottom exclusive
  };

  // Every text put out so far, in order.
  const std::vector<Text>& GetTexts() const { return m_texts; }
  // The rectangle around all of them; empty when there are none.
  CRect GetBounds() const;

  BOOL TextOut(int x, int y, const CString& text) override;

 private:
  std::vector<Text> m_texts;
};

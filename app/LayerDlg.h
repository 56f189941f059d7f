// CLayerDlg: asks which layer of a GIS file to read when it holds several
// layers of points. The first is chosen to begin with; OK (or Enter) takes
// the chosen one, Cancel, Escape and the close box none.
#pragma once

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class CLayerDlg : public CDialog {
 public:
  CLayerDlg(CWnd* pParent, std::vector<std::string> layers);

  CListBox m_lstLayers;  // IDC_LAYER_LIST, entry i is layers[i]
  CString m_strLayer;    // after IDOK: the chosen layer

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  std::vector<std::string> m_layers;
};

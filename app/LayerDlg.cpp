/*
 * Lists the given layer names with the first selected, and on OK copies the chosen one to
 * m_strLayer, using its list index to look it up in m_layers.
 */
#include "app/LayerDlg.h"

#include <utility>

#include "app/LayerDlgTemplate.h"
#include "platform/ui/DataExchange.h"

CLayerDlg::CLayerDlg(CWnd* pParent, std::vector<std::string> layers)
    : CDialog(LayerDlgTemplate(), pParent), m_layers(std::move(layers)) {}

void CLayerDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LAYER_LIST, m_lstLayers);
}

BOOL CLayerDlg::OnInitDialog() {
  // Must come first: it runs the data exchange that binds m_lstLayers.
  CDialog::OnInitDialog();
  GetDlgItem(IDC_LAYER_QUESTION)->SetWindowText(kLayerQuestion);
  // Index -1 appends, so list positions match m_layers.
  for (const std::string& layer : m_layers) m_lstLayers.InsertString(-1, layer.c_str());
  if (!m_layers.empty()) m_lstLayers.SetSel(0, TRUE);
  return TRUE;
}

void CLayerDlg::OnOK() {
  int chosen = -1;
  if (m_lstLayers.GetSelItems(1, &chosen) != 1 || chosen < 0) return;  // none chosen: stays open
  m_strLayer = m_layers[static_cast<std::size_t>(chosen)];
  CDialog::OnOK();
}

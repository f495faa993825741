#include "app/DocDatenDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "model/Daten.h"

CDocDatenDlg::CDocDatenDlg(const CDaten& data, wxWindow* parent)
    : KestrelDialog(parent, IDD, "Doc-Daten-Anzeige"), m_data(std::make_unique<CDaten>())
{
    m_data->CopyFrom(data);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxSize(320, 200),
                            wxLC_REPORT | wxBORDER_SUNKEN),
             1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Abbrechen"));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    FitToSizer(top);
}

CDocDatenDlg::~CDocDatenDlg() = default;

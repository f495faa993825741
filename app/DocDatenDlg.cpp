/*
 * Copies the given data into the dialog's own object before any control is made, then lays out an
 * empty report list above OK and a relabelled Cancel button.
 */
#include "app/DocDatenDlg.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "model/Daten.h"

CDocDatenDlg::CDocDatenDlg(const CDaten& data, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Doc-Daten-Anzeige"), m_data(std::make_unique<CDaten>())
{
    m_data->CopyFrom(data);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(
        new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(320, 200), wxLC_REPORT | wxBORDER_SUNKEN), 1,
        wxEXPAND | wxALL, 8);
    FitWithButtons(top, wxOK | wxCANCEL, {{wxID_CANCEL, "Abbrechen"}});
}

CDocDatenDlg::~CDocDatenDlg() = default;

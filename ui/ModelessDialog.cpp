/*
 * Creates the window with a caption and system menu, then lets the derived class build its
 * controls; Create() without arguments uses the template title and the constructor's parent.
 */
#include "ui/ModelessDialog.h"

CModelessDialog::CModelessDialog(unsigned templateId, wxWindow* parent)
    : m_parentWindow(parent), m_templateId(templateId)
{
}

CModelessDialog::~CModelessDialog() = default;

bool CModelessDialog::Create(const wxString& title, wxWindow* parent)
{
    if (!KestrelDialog::Create(parent, wxID_ANY, title, wxCAPTION | wxSYSTEM_MENU))
        return false;
    CreateControls();
    return true;
}

bool CModelessDialog::Create()
{
    return Create(TemplateTitle(), m_parentWindow);
}

#pragma once
// Base of the dialogs that are shown modeless (the transfer progress dialog,
// the display previews). The owner creates the window, shows it and destroys
// it with Destroy().

#include "ui/KestrelDialog.h"

class CModelessDialog : public KestrelDialog {
public:
    CModelessDialog(unsigned templateId, wxWindow* parent);
    ~CModelessDialog() override;

    // Creates the modeless window with this title; the derived dialog builds
    // its controls in CreateControls.
    virtual bool Create(const wxString& title, wxWindow* parent);
    // Creates it by its template, with the parent given at construction.
    bool Create();

    unsigned GetTemplateId() const { return m_templateId; }
    wxWindow* GetParentWindow() const { return m_parentWindow; }

protected:
    // Title of the template; used by Create().
    virtual wxString TemplateTitle() const { return wxString(); }
    virtual void CreateControls() {}

private:
    wxWindow* m_parentWindow;
    unsigned m_templateId;
};

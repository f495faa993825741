#pragma once
// A text control's text as a native file path. Required(message) refuses
// an empty entry with that message while the control is enabled: a path
// that only some choice of the dialog asks for sits in a control that the
// choice enables.

#include <string>

#include <wx/validate.h>

class wxTextCtrl;

class PathTextValidator : public wxValidator {
public:
    explicit PathTextValidator(std::string* path) : m_path(path) {}
    PathTextValidator(const PathTextValidator& other) = default;

    PathTextValidator& Required(const wxString& message)
    {
        m_required = message;
        return *this;
    }

    wxObject* Clone() const override { return new PathTextValidator(*this); }
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    wxTextCtrl* Edit() const;

    std::string* m_path;
    wxString m_required;  // empty: an empty path is taken
};

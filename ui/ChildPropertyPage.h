#pragma once
// A property page that hosts a nested sheet of child pages, inside a
// placeholder control of the page or filling the page. OK, Cancel, saving
// and the sheet's query reach the child pages through it.

#include <functional>
#include <vector>

#include <wx/notebook.h>

#include "ui/PropertyPage.h"

class CChildPropertyPage : public CPropertyPage {
public:
    // Builds a child page with the nested sheet as its parent.
    using PageFactory = std::function<wxWindow*(wxWindow* sheet)>;

    CChildPropertyPage() = default;
    CChildPropertyPage(wxWindow* parent, unsigned templateId, const wxString& caption,
                       int startPage = 0, int placeholderId = 0);
    bool Create(wxWindow* parent, unsigned templateId, const wxString& caption,
                int startPage = 0, int placeholderId = 0);

    // The owner adds the child pages before InitPage.
    void AddChildPage(PageFactory make, const wxString& title);
    // Builds the nested sheet: call once the page's own controls (with the
    // placeholder) exist. Without child pages nothing happens.
    void InitPage();

    wxNotebook* GetNestedSheet() const { return m_sheet; }
    const wxString& GetCaption() const { return m_caption; }
    unsigned GetTemplateId() const { return m_templateId; }

    // Saving also saves the active child page; its refusal keeps the page.
    bool Validate() override;
    bool TransferDataFromWindow() override;
    void OnOK() override;
    void OnCancel() override;
    long QuerySiblings(long wParam, long lParam) override;

private:
    void PlaceSheet();
    wxWindow* ActiveChild() const;

    wxNotebook* m_sheet = nullptr;
    int m_startPage = 0;
    int m_placeholderId = 0;
    unsigned m_templateId = 0;
    wxString m_caption;
    std::vector<std::pair<PageFactory, wxString>> m_childPages;
};

#pragma once
// A property page that hosts a nested sheet of child pages, inside a
// placeholder control of the page or filling the page. The sheet's OK
// reaches the child pages through it as through any window: every child
// page is validated and gives its data. The sheet's query goes to the
// active child page.

#include <functional>
#include <vector>

#include <wx/notebook.h>

#include "ui/PropertyPage.h"

class CChildPropertyPage : public CPropertyPage {
public:
    // Builds a child page with the nested sheet as its parent.
    using PageFactory = std::function<wxWindow*(wxWindow* sheet)>;

    CChildPropertyPage() = default;
    CChildPropertyPage(wxWindow* parent, const wxString& caption, int startPage = 0);
    bool Create(wxWindow* parent, const wxString& caption, int startPage = 0);

    // The nested sheet goes inside `placeholder`, a control of this page;
    // without one it fills the page. Set before InitPage.
    void SetPlaceholder(wxWindow* placeholder) { m_placeholder = placeholder; }
    // The owner adds the child pages before InitPage.
    void AddChildPage(PageFactory make, const wxString& title);
    // Builds the nested sheet: call once the page's own controls (with the
    // placeholder) exist. Without child pages nothing happens.
    void InitPage();

    wxNotebook* GetNestedSheet() const { return m_sheet; }
    const wxString& GetCaption() const { return m_caption; }

    long QuerySiblings(long wParam, long lParam) override;

private:
    void PlaceSheet();
    wxWindow* ActiveChild() const;

    wxNotebook* m_sheet = nullptr;
    wxWindow* m_placeholder = nullptr;
    int m_startPage = 0;
    wxString m_caption;
    std::vector<std::pair<PageFactory, wxString>> m_childPages;
};

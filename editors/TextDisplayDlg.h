#pragma once
// The display previews of the text table editor: a small panel inside the
// editor that shows the entry being edited as the device's display shows it
// and lets the operator type the display texts into it. One variant for the
// normal two-line display (line 1 = zone/detector part + text part, line 2 =
// text) and one for the three-line display (line 1 = automatic zone/detector
// part, lines 2 and 3 = text). The preview owns no data: it reports every
// edit, focus change and key to its host, the editor.

#include <cstdint>

#include <wx/panel.h>

#include "contract/DlgInfo.h"

class wxCheckBox;
class wxButton;
class wxFont;
class wxTextCtrl;

// Implemented by the editor.
class ITextDisplayHost {
public:
    virtual ~ITextDisplayHost() = default;
    // A key went down in the preview: the window it was meant for, the
    // preview's zone/detector edit, the key code and the raw key data.
    virtual void OnDisplayKeyDown(wxWindow* focus, wxWindow* zoneDetEdit, uint16_t key, uint32_t keyData) = 0;
    virtual void OnLine1TextChange() = 0;      // Line1Edit changed
    virtual void OnLine2Change() = 0;          // Line2Edit changed
    virtual void OnAddressPartChange() = 0;    // ZoneDetEdit changed
    virtual void OnLine1TextKillFocus() = 0;   // Line1Edit lost the focus
    virtual void OnAddressPartSetFocus() = 0;  // ZoneDetEdit got the focus
    virtual void OnAddressEditToggle() = 0;    // "Z/D >>" clicked
};

// Implemented by a preview.
class ITextDisplayDlg {
public:
    explicit ITextDisplayDlg(ITextDisplayHost* host) : m_host(host) {}
    virtual ~ITextDisplayDlg() = default;
    virtual void* GetExtra() { return m_extra; }
    virtual void SetExtra(void* extra) { m_extra = extra; }
    // Destroys the preview's window.
    virtual bool Destroy() = 0;
    // Shows or hides the "import text..." button when the preview has one.
    virtual void ShowImportButton(bool show) = 0;
    // The preview's control with this id, or null.
    virtual wxWindow* GetItem(int id) = 0;
    // Font and character limits of the zone/detector and line edits.
    virtual void SetupEdits(const DlgInfo* info, const wxFont& font) = 0;
    // Characters of the entry's line-1 text that Line1Edit holds.
    virtual int GetLine1TextLength(const DlgInfo* info) = 0;
    // Characters of the hand-typed zone/detector part; 0 when the device
    // always writes it itself.
    virtual int GetAddressPartLength(const DlgInfo* info) = 0;

protected:
    ITextDisplayHost* m_host;
    void* m_extra = nullptr;
};

// Control ids of the previews.
namespace TextDisplayId {
constexpr int Line2Edit = 6013;      // the last text line
constexpr int ZoneDetEdit = 6014;    // zone/detector part of line 1
constexpr int Line1Edit = 6015;      // first text line (line 1 text part, or line 2)
constexpr int ZoneDetCheck = 6022;   // "Z/D >>"
constexpr int ImportButton = 26000;  // "import text..." (neither preview has it)
}

// The common part: the controls, the forwarding of their notifications and
// keys to the host. A child panel, since a dialog cannot sit inside another
// dialog here.
class TextDisplayDlgBase : public wxPanel, public ITextDisplayDlg {
public:
    TextDisplayDlgBase(ITextDisplayHost* host, wxWindow* parent);

    wxWindow* GetParentWindow() const { return m_parentWindow; }

    // Builds the controls as a child of the parent given at construction.
    bool Create();

    bool Destroy() override;
    void ShowImportButton(bool show) override;
    wxWindow* GetItem(int id) override;

    // The controls the host edits through (null before Create).
    wxTextCtrl* ZoneDetEdit() const { return m_zoneDet; }
    wxTextCtrl* Line1Edit() const { return m_line1; }
    wxTextCtrl* Line2Edit() const { return m_line2; }
    wxCheckBox* ZoneDetCheck() const { return m_zoneDetCheck; }

protected:
    virtual bool IsThreeLine() const = 0;

    wxCheckBox* m_zoneDetCheck = nullptr;
    wxButton* m_importButton = nullptr;  // stays null: neither layout has it
    wxTextCtrl* m_line2 = nullptr;
    wxTextCtrl* m_line1 = nullptr;
    wxTextCtrl* m_zoneDet = nullptr;

private:
    void OnKeyDown(wxKeyEvent& event);

    wxWindow* m_parentWindow;
};

// The normal two-line display.
class CTextDisplayNormalDlg : public TextDisplayDlgBase {
public:
    CTextDisplayNormalDlg(ITextDisplayHost* host, wxWindow* parent) : TextDisplayDlgBase(host, parent) {}
    void SetupEdits(const DlgInfo* info, const wxFont& font) override;
    int GetLine1TextLength(const DlgInfo* info) override;
    int GetAddressPartLength(const DlgInfo* info) override;

protected:
    bool IsThreeLine() const override { return false; }
};

// The three-line display.
class CTextDisplay3Z2Fat : public TextDisplayDlgBase {
public:
    CTextDisplay3Z2Fat(ITextDisplayHost* host, wxWindow* parent) : TextDisplayDlgBase(host, parent) {}
    void SetupEdits(const DlgInfo* info, const wxFont& font) override;
    int GetLine1TextLength(const DlgInfo* info) override;
    int GetAddressPartLength(const DlgInfo* info) override;

protected:
    bool IsThreeLine() const override { return true; }
};

#pragma once
// The text import dialog: the operator picks customer files and chooses
// where the texts go on the display; OK reads every file through its
// text-reader plug-in and adds one row per entry to the text table editor.

#include <string>
#include <vector>

#include "editors/model/TextImport.h"
#include "ui/KestrelDialog.h"

class CDaten;
class CLinkStatic;
class IPrompt;
class TextDlgInterface;
class wxCheckBox;
class wxListBox;
class wxRadioButton;

class CReadTextDlg : public KestrelDialog {
public:
    static constexpr unsigned IDD = 23000;
    enum : int {
        IdFiles = 23001, IdAdd = 23002, IdRemove = 23003, IdHint = 1222, IdImportEmpty = 26001,
        IdRemoveExisting = 26002, IdFirstPosition = 1073,
    };

    // Holds pointers to the descriptor, the readers and the target; owns
    // none of them. Its messages go through `prompt`.
    CReadTextDlg(const DlgInfo* info, const std::vector<TextReader*>& readers, TextDlgInterface* target,
                 CDaten* data, wxWindow* parent, IPrompt& prompt);

    // Adds files to the list unless it holds them already (letter case
    // aside).
    void AddFiles(const std::vector<std::string>& paths);
    void RemoveSelected();
    std::vector<std::string> Files() const;
    // The text position, 0 to 3, and the two check boxes.
    TextImportOptions Options() const;
    void SetPosition(int index);
    // The import of OK; returns the number of rows added (shown to the
    // operator as well).
    int Import();
    // The hint link's click.
    void ShowHint();

private:
    void OnAdd(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    const DlgInfo* m_info;
    std::vector<TextReader*> m_readers;
    TextDlgInterface* m_target;
    CDaten* m_data;
    IPrompt& m_prompt;
    wxListBox* m_files = nullptr;
    CLinkStatic* m_hint = nullptr;
    wxCheckBox* m_importEmpty = nullptr;
    wxCheckBox* m_removeExisting = nullptr;
    wxRadioButton* m_positions[4]{};
};

#pragma once
// The text import dialog: the operator picks customer files and chooses
// where the texts go on the display; OK takes the choices and reads every
// file through its text-reader plug-in, adding one row per entry to the
// text table editor.

#include <string>
#include <vector>

#include "editors/model/TextImport.h"
#include "ui/KestrelDialog.h"

class CDaten;
class CLinkStatic;
class IPrompt;
class TextDlgInterface;
class wxListBox;

class CReadTextDlg : public KestrelDialog {
public:
    // Holds pointers to the descriptor, the readers and the target; owns
    // none of them. Its messages go through `prompt`.
    CReadTextDlg(const DlgInfo* info, const std::vector<TextReader*>& readers, TextDlgInterface* target,
                 CDaten* data, wxWindow* parent, IPrompt& prompt);

    // Adds files to the list unless it holds them already (letter case
    // aside).
    void AddFiles(const std::vector<std::string>& paths);
    void RemoveSelected();
    const std::vector<std::string>& Files() const { return m_paths; }
    // The text position, 0 to 3, and the two check boxes, as last taken
    // from the window.
    const TextImportOptions& Options() const { return m_options; }
    // The import of OK, with the files and the options; returns the number
    // of rows added (shown to the operator as well).
    int Import();
    // The hint link's click.
    void ShowHint();

    // OK: takes the options and imports.
    bool TransferDataFromWindow() override;

private:
    void OnAdd(wxCommandEvent& event);

    const DlgInfo* m_info;
    std::vector<TextReader*> m_readers;
    TextDlgInterface* m_target;
    CDaten* m_data;
    IPrompt& m_prompt;
    std::vector<std::string> m_paths;
    TextImportOptions m_options;
    wxListBox* m_files = nullptr;
    CLinkStatic* m_hint = nullptr;
};

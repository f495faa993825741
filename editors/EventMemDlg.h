#pragma once
// The "Event history" dialog: reads the event memory of a connected device,
// shows the events in a sortable list, opens and saves event files, prints
// the list and shows one event in detail on a double-click.

#include <memory>
#include <string>

#include "editors/EventWrapper.h"
#include "link/DeviceInfo.h"
#include "link/EventTrace.h"
#include "ui/KestrelDialog.h"
#include "ui/ObjectList.h"
#include "ui/ResizeManager.h"

class CIHex;
class CKestrelDoc;
class EreignisSpeicher;
class wxButton;

class CEventMemDlg : public KestrelDialog {
public:
    enum {
        IdList = 1068,
        IdRead = 1147,
        IdPrint = 1184,
        // The icons of the list rows and the file buttons, by resource id.
        IconComing = 153,
        IconGoing = 154,
        IconOpen = 157,
        IconSave = 158,
    };
    static constexpr int kMinTrackWidth = 200;
    static constexpr int kMinTrackHeight = 200;

    // `link` replaces the document's link (tests).
    CEventMemDlg(CKestrelDoc& doc, wxWindow* parent, CIHex* link = nullptr);
    ~CEventMemDlg() override;

    // The button handlers; the file ones take the path the file dialog gave.
    void ReadDevice();
    void OnOpen();
    void OnSave();
    void OnPrint();
    // Reads an event file into the list; false when it was refused.
    bool OpenEventFile(const std::string& path);
    // Writes the list as an event file (nothing with an empty list).
    bool SaveEventFile(const std::string& path);
    // Opens the detail dialog of a row (modal).
    void ShowDetail(int row);
    // The hidden Print button appears (Alt+D).
    void RevealPrint();

    ObjectList_T<EventWrapper>* GetList() const { return m_list.get(); }
    EventTrace& GetTrace() { return *m_trace; }
    // Trace files go to the current folder unless a folder is set here.
    void SetTraceDirectory(const std::string& directory);
    bool IsDeviceIdentified() const { return m_deviceIdentified; }
    const DeviceInfo& GetDeviceInfo() const { return m_deviceInfo; }
    wxButton* GetPrintButton() const { return m_print; }
    ResizeManager& GetResizeManager() { return m_resize; }

    // The filter of the event file dialogs.
    static wxString FileFilter();

protected:
    // The file dialog of Open and Save; false when it was cancelled.
    virtual bool ChooseEventFile(bool save, std::string& path);

private:
    void CreateControls();
    void FillList(const EreignisSpeicher& memory);
    void RemoveRows();
    CIHex& Link();

    void OnColumnClick(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);

    CKestrelDoc& m_doc;
    CIHex* m_linkOverride;
    std::unique_ptr<ObjectList_T<EventWrapper>> m_list;
    std::unique_ptr<EventTrace> m_trace;
    ResizeManager m_resize;
    DeviceInfo m_deviceInfo;
    bool m_deviceIdentified = false;
    wxButton* m_print = nullptr;
    wxButton* m_save = nullptr;
    wxButton* m_open = nullptr;
};

// The document's event memory command (CommandIds::EventMemory): runs the
// dialog modally on the document.
int RunEventMemDialog(CKestrelDoc& doc, wxWindow* parent);

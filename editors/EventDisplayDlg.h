#pragma once
// The "Event" dialog: every field of one event record as a name/value list,
// and the record's raw bytes as a hexadecimal and character dump.

#include <memory>
#include <string>

#include <wx/font.h>

#include "link/EventRecord.h"
#include "ui/KestrelDialog.h"
#include "ui/ListObject.h"
#include "ui/ObjectList.h"

class wxTextCtrl;

// One name/value row of the field list.
class ParamObject : public ListObject {
public:
    ParamObject(std::string name, std::string value);
    ~ParamObject() override;

    wxString GetText(int column) const override;
    int Compare(const ListObject* other, int column) const override;
    int GetColumnCount() const override { return 2; }
    wxString GetColumnTitle(int column) const override;
    // Rows show no image.
    int GetImageIndex() const override { return -1; }

    const std::string& GetName() const { return m_name; }
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_name;
    std::string m_value;
};

class CEventDisplayDlg : public KestrelDialog {
public:
    // `record` stays the caller's; `titleSuffix` (the event's number) follows
    // the title.
    CEventDisplayDlg(const EventRecord* record, std::string titleSuffix, wxWindow* parent);
    ~CEventDisplayDlg() override;

    // Lines of 8 bytes: "%.2X " each, filled to 24 characters, "| ", the
    // printable bytes as themselves and others as '.', CR LF.
    static std::string DumpText(const EventRecord& record);
    // The name/value pairs of the field list, in their order.
    static std::vector<std::pair<std::string, std::string>> Fields(const EventRecord& record);

    ObjectList_T<ParamObject>* GetFieldList() const { return m_list.get(); }
    wxTextCtrl* GetDumpCtrl() const { return m_dump; }
    const std::string& GetDump() const { return m_dumpText; }

private:
    void CreateControls();
    void RemoveRows();

    const EventRecord* m_record;
    std::string m_titleSuffix;
    std::unique_ptr<ObjectList_T<ParamObject>> m_list;
    wxTextCtrl* m_dump = nullptr;
    std::string m_dumpText;
    wxFont m_dumpFont;
};

/*
 * Builds a dialog that shows one event record in two forms: a two-column name/value list filled
 * from Fields, and a hexadecimal and character dump from DumpText. The constructor computes the
 * dump before any control exists, and CreateControls then builds the list, the read-only text box
 * and the fixed-pitch font. ParamObject supplies each row's cell texts, column titles and
 * per-column ordering to the list. A null record gives an empty list and an empty dump.
 */
#include "editors/EventDisplayDlg.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "link/EreignisSpeicher.h"
#include "res/ResString.h"
#include "ui/WxText.h"

namespace {

// Each byte takes three characters ("XX "), so 8 bytes fill exactly kHexWidth = 24 characters.
constexpr size_t kBytesPerLine = 8;
constexpr size_t kHexWidth = 24;

// A text field of the record up to its first 0 byte, as it is.
std::string RawText(const uint8_t* bytes, size_t size)
{
    // Stops at the first zero byte or at `size`, so a field with no zero yields all of its bytes.
    size_t n = 0;
    while (n < size && bytes[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

}

// --- ParamObject ---------------------------------------------------------

ParamObject::ParamObject(std::string name, std::string value)
    : m_name(std::move(name)), m_value(std::move(value))
{
}

ParamObject::~ParamObject() = default;

// Names and values are kept as CP-1252 bytes and are converted only when the list asks for a cell.
wxString ParamObject::GetText(int column) const
{
    switch (column) {
    case 0: return FromCp1252(m_name);
    case 1: return FromCp1252(m_value);
    default: return FromCp1252(LoadResString(StrId::Unknown));
    }
}

// Rows of another type compare as equal; byte-wise std::string order is used, with no locale.
int ParamObject::Compare(const ListObject* other, int column) const
{
    const auto* o = dynamic_cast<const ParamObject*>(other);
    if (!o)
        return 0;
    switch (column) {
    case 0: return m_name.compare(o->m_name);
    case 1: return m_value.compare(o->m_value);
    default: return 0;
    }
}

// Columns other than 0 and 1 get the "unknown" title, as GetText does.
wxString ParamObject::GetColumnTitle(int column) const
{
    switch (column) {
    case 0: return FromCp1252(LoadResString(StrId::Name33100));
    case 1: return FromCp1252(LoadResString(StrId::Value));
    default: return FromCp1252(LoadResString(StrId::Unknown));
    }
}

// --- CEventDisplayDlg ----------------------------------------------------

CEventDisplayDlg::CEventDisplayDlg(const EventRecord* record, std::string titleSuffix, wxWindow* parent)
    : m_record(record), m_titleSuffix(std::move(titleSuffix))
{
    // The dump must exist before CreateControls, which puts m_dumpText into the text box.
    if (m_record)
        m_dumpText = DumpText(*m_record);
    Create(parent, wxID_ANY, "Event " + FromCp1252(m_titleSuffix));
    CreateControls();
}

// The list object is destroyed here, while the dialog's windows still exist.
CEventDisplayDlg::~CEventDisplayDlg()
{
    // The window goes with this object: its rows and their records go here.
    RemoveRows();
}

// Each output line covers up to kBytesPerLine bytes of the kEventRecordSize-byte record.
std::string CEventDisplayDlg::DumpText(const EventRecord& record)
{
    const uint8_t* bytes = record.Bytes();
    std::string dump;
    for (size_t start = 0; start < kEventRecordSize; start += kBytesPerLine) {
        // Clamps the last line when the record size is not a multiple of 8; a 20-byte record would
        // give a third line of 4 bytes.
        const size_t end = std::min(start + kBytesPerLine, kEventRecordSize);
        std::string hex, chars;
        for (size_t i = start; i < end; ++i) {
            hex += FormatNewString("%.2X ", bytes[i]);
            // Only printable ASCII, 0x20 to 0x7E, is shown as itself.
            chars += bytes[i] >= 0x20 && bytes[i] <= 0x7E ? static_cast<char>(bytes[i]) : '.';
        }
        // Pads a short last line so that "| " stays in one column: 4 bytes give 12 characters plus
        // 12 spaces.
        hex.resize(kHexWidth, ' ');
        dump += hex + "| " + chars + "\r\n";
    }
    return dump;
}

// Time appears as text and as a signed number. T, M and Next are read through uint16_t, so they
// show as 0 to 65535. G is shown as a signed 32-bit value.
std::vector<std::pair<std::string, std::string>> CEventDisplayDlg::Fields(const EventRecord& r)
{
    const uint32_t time = r.Time;
    return {
        {"Flag", FormatNewString("0x%.2X", r.Flag)},
        {"Status", FormatNewString("0x%.2X", r.Status)},
        {"Code", FormatNewString("0x%.2X (%d)", r.Code, r.Code)},
        {"Level", FormatNewString("%d", r.Level)},
        {"Time", FormatNewString("%s (%d)", EreignisSpeicher::EventTimeText(time).c_str(),
                                 static_cast<int32_t>(time))},
        {"Object", FormatNewString("T:%d Z:%d G:%d M:%d", int(uint16_t(r.T)), int(r.Z),
                                   static_cast<int32_t>(uint32_t(r.G)), int(uint16_t(r.M)))},
        {"TxtIndex 1", FormatNewString("%d", r.TxtIndex1)},
        {"TxtIndex 2", FormatNewString("%d", r.TxtIndex2)},
        {"Text 1", RawText(r.Text1, sizeof r.Text1)},
        {"Text 2", RawText(r.Text2, sizeof r.Text2)},
        {"Next", FormatNewString("0x%.2X (%d)", unsigned(uint16_t(r.Next)), int(uint16_t(r.Next)))},
    };
}

void CEventDisplayDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* fieldsBox = new wxStaticBoxSizer(wxVERTICAL, this, "Fields");
    m_list = std::make_unique<ObjectList_T<ParamObject>>(
        fieldsBox->GetStaticBox(), wxID_ANY, false, wxDefaultPosition, wxSize(360, 220), wxLC_SINGLE_SEL);
    fieldsBox->Add(m_list->GetListCtrl(), 1, wxEXPAND | wxALL, 4);
    top->Add(fieldsBox, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    auto* rawBox = new wxStaticBoxSizer(wxVERTICAL, this, "Raw data");
    // wx keeps "\n" in the control and gives each platform its own line end.
    wxString shown = FromCp1252(m_dumpText);
    shown.Replace("\r\n", "\n");
    m_dump = new wxTextCtrl(rawBox->GetStaticBox(), wxID_ANY, shown, wxDefaultPosition, wxSize(360, 140),
                            wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxTE_DONTWRAP);
    rawBox->Add(m_dump, 1, wxEXPAND | wxALL, 4);
    top->Add(rawBox, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    FitWithButtons(top, wxOK);

    // The dump lines up only in a fixed-pitch face; where "Courier New" is
    // missing, the platform's fixed-pitch font takes its place.
    m_dumpFont = m_dump->GetFont();
    // The size is read before the face change, so the fallback teletype font keeps the same point
    // size.
    const int points = m_dumpFont.GetPointSize();
    if (!m_dumpFont.SetFaceName("Courier New") || !m_dumpFont.IsOk())
        m_dumpFont = wxFont(wxFontInfo(points).Family(wxFONTFAMILY_TELETYPE));
    m_dump->SetFont(m_dumpFont);

    m_list->SetFullRowSelect();
    // Rows are added after the list is fully set up, in the order Fields returns them.
    if (m_record)
        for (auto& [name, value] : Fields(*m_record))
            m_list->Add(std::make_unique<ParamObject>(name, value));
    CentreOnParent();
}

void CEventDisplayDlg::RemoveRows()
{
    // The guard lets RemoveRows run more than once; later calls do nothing.
    if (!m_list)
        return;
    m_list.reset();
}

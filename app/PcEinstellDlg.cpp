#include "app/PcEinstellDlg.h"

#include <cstdint>
#include <cstdio>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/KestrelDoc.h"
#include "platform/Prompt.h"
#include "platform/Serial.h"
#include "res/ResString.h"
#include "ui/WxText.h"

namespace {

const int kBauds[] = {9600, 14400, 19200, 57600};
const char kParities[] = {'e', 'o', 'n'};
const unsigned kParityTexts[] = {31502, 31501, 31500};

}  // namespace

CPcEinstellDlg::CPcEinstellDlg(CKestrelDoc& doc, wxWindow* parent,
                               std::optional<std::vector<SerialDevice>> devices)
    : KestrelDialog(parent, IDD, "PC settings"), m_doc(doc), m_port(doc.GetActivePort()),
      m_baud(doc.GetActiveBaud()), m_parity(doc.GetActiveParity()),
      m_devices(devices ? std::move(*devices) : ListSerialDevices()),
      m_portName(doc.GetPortName())
{
    CreateControls();
    FillControls();
    Bind(wxEVT_CHOICE, &CPcEinstellDlg::OnPort, this, IDC_PORT);
    Bind(wxEVT_CHOICE, &CPcEinstellDlg::OnBaud, this, IDC_BAUD);
    Bind(wxEVT_CHOICE, &CPcEinstellDlg::OnParity, this, IDC_PARITY);
    Bind(wxEVT_RIGHT_DCLICK, &CPcEinstellDlg::OnRightDouble, this);
}

void CPcEinstellDlg::CreateControls()
{
    auto* grid = new wxFlexGridSizer(2, wxSize(10, 6));
    m_portCombo = new wxChoice(this, IDC_PORT, wxDefaultPosition, wxSize(220, -1));
    m_baudCombo = new wxChoice(this, IDC_BAUD);
    for (int baud : kBauds)
        m_baudCombo->Append(wxString::Format("%d", baud));
    m_parityCombo = new wxChoice(this, IDC_PARITY);
    m_activePort = new wxStaticText(this, IDC_ACTIVE_PORT, wxEmptyString);
    grid->Add(new wxStaticText(this, wxID_ANY, "COM port"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_portCombo, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "In use"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_activePort, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Baud rate"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_baudCombo, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Parity"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_parityCombo, 1, wxEXPAND);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    FitWithOkCancelHelp(top);
}

void CPcEinstellDlg::FillControls()
{
    const wxString baudText = wxString::Format("%d", m_baud);
    for (unsigned i = 0; i < m_baudCombo->GetCount(); ++i)
        if (m_baudCombo->GetString(i).StartsWith(baudText)) {
            m_baudCombo->SetSelection(static_cast<int>(i));
            break;
        }

    // Every port is named by the device file it opens, as the transfers and
    // their messages name it, with the adapter's description where the
    // list has one. The entry of the port in use is selected: it is
    // compared by that device file.
    const std::string inUse = PortInUse();
    std::string inUseText = inUse;
    if (m_devices.empty()) {
        for (int n = 1; n <= kFallbackPorts; ++n) {
            m_portCombo->Append(FromNativePath(SioComDevicePath(n)));
            if (SioComDevicePath(n) == inUse)
                m_portCombo->SetSelection(n - 1);
        }
    } else {
        for (const SerialDevice& d : m_devices) {
            const std::string path = SioDevicePath(d.port);
            const int index = m_portCombo->Append(FromNativePath(path) + ": " + FromNativePath(d.device));
            if (path == inUse && m_portCombo->GetSelection() == wxNOT_FOUND) {
                m_portCombo->SetSelection(index);
                inUseText = path + " (" + d.device + ")";
            }
        }
    }
    // A long path (one under /dev/serial/by-id/) is wrapped, not cut.
    m_activePort->SetLabel(WrapToWidth(*m_activePort, FromNativePath(inUseText), m_portCombo->GetMinSize().x));
    GetSizer()->SetSizeHints(this);

    for (size_t i = 0; i < std::size(kParities); ++i) {
        m_parityCombo->Append(FromCp1252(LoadResString(kParityTexts[i])));
        if (m_parity == kParities[i])
            m_parityCombo->SetSelection(static_cast<int>(i));
    }
}

std::string CPcEinstellDlg::PortInUse() const
{
    return m_portName.empty() ? SioComDevicePath(m_port) : SioDevicePath(m_portName);
}

void CPcEinstellDlg::OnPort(wxCommandEvent&)
{
    const int sel = m_portCombo->GetSelection();
    if (sel < 0)
        return;
    if (m_devices.empty()) {
        // A numbered entry: the link opens it by its number.
        m_port = sel + 1;
        m_portName.clear();
    } else {
        // A device is kept by its path. One that a COM number stands for is
        // kept as that number, which every version of the settings file
        // reads; the number of any other stays as it was.
        const std::string path = SioDevicePath(m_devices[static_cast<size_t>(sel)].port);
        m_portName = path;
        for (int n = 1; n <= UINT8_MAX; ++n)
            if (SioComDevicePath(n) == path) {
                m_port = n;
                m_portName.clear();
                break;
            }
    }
}

void CPcEinstellDlg::OnBaud(wxCommandEvent&)
{
    const int sel = m_baudCombo->GetSelection();
    if (sel >= 0 && sel < static_cast<int>(std::size(kBauds)))
        m_baud = kBauds[sel];
}

void CPcEinstellDlg::OnParity(wxCommandEvent&)
{
    const int sel = m_parityCombo->GetSelection();
    if (sel >= 0 && sel < static_cast<int>(std::size(kParities)))
        m_parity = kParities[sel];
}

void CPcEinstellDlg::ToggleTrace()
{
    CIHex* link = m_doc.GetLink();
    link->ToggleLogging();
    m_doc.Prompt().Show(LoadResString(StrId::SioLogging) + LoadResString(link->IsLogging() ? StrId::SwitchedOn : StrId::SwitchedOff),
               Box::Ok | Box::IconInformation);
}

void CPcEinstellDlg::OnRightDouble(wxMouseEvent&)
{
    ToggleTrace();
}

bool CPcEinstellDlg::Validate()
{
    if (!KestrelDialog::Validate())
        return false;
    return (m_baud == 57600 && m_parity == 'n') ||
           m_doc.Prompt().Show(LoadResString(StrId::Attention), Box::YesNo | Box::IconQuestion) == Answer::Yes;
}

bool CPcEinstellDlg::TransferDataFromWindow()
{
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    ProgramSettings& settings = m_doc.Settings();
    settings.Dirty = true;
    settings.Port = static_cast<uint8_t>(m_port);
    settings.PortPath = m_portName;
    settings.Baud = m_baud;
    settings.Parity = m_parity;
    m_doc.SetActiveSerial(m_port, m_baud, m_parity);
    m_doc.SetPortName(m_portName);
    return true;
}

int RunPcSettingsDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CPcEinstellDlg dlg(doc, parent);
    const int answer = dlg.ShowModal();
    doc.ApplyCommSettings();
    return answer;
}

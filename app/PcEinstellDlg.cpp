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
#include "ui/ChoiceValidator.h"
#include "ui/WxText.h"

namespace {

const int kBauds[] = {9600, 14400, 19200, 57600};
const char kParities[] = {'e', 'o', 'n'};
const StrId kParityTexts[] = {StrId::Even, StrId::Odd, StrId::None31500};

}  // namespace

CPcEinstellDlg::CPcEinstellDlg(CKestrelDoc& doc, wxWindow* parent,
                               std::optional<std::vector<SerialDevice>> devices)
    : KestrelDialog(parent, wxID_ANY, "PC settings"), m_doc(doc), m_port(doc.GetActivePort()),
      m_baud(doc.GetActiveBaud()), m_parity(doc.GetActiveParity()),
      m_devices(devices ? std::move(*devices) : ListSerialDevices()), m_portName(doc.GetPortName())
{
    CreateControls();
    FillControls();
    TransferDataToWindow();
    // The settings follow every choice as it is made: the getters, the
    // trace and the question before other than the standard settings see
    // them so.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { KestrelDialog::TransferDataFromWindow(); });
    Bind(wxEVT_RIGHT_DCLICK, &CPcEinstellDlg::OnRightDouble, this);
}

void CPcEinstellDlg::CreateControls()
{
    auto* grid = new wxFlexGridSizer(2, wxSize(10, 6));
    m_portCombo = new wxChoice(
        this, IdPort, wxDefaultPosition, wxSize(220, -1), wxArrayString(), 0,
        ChoiceValidator([this] { return PortEntry(); }, [this](int e) { TakePort(e); }));
    m_baudCombo = new wxChoice(
        this, IdBaud, wxDefaultPosition, wxDefaultSize, wxArrayString(), 0,
        ChoiceValidator([this] { return BaudEntry(); }, [this](int e) { m_baud = kBauds[e]; }));
    for (int baud : kBauds)
        m_baudCombo->Append(wxString::Format("%d", baud));
    m_parityCombo = new wxChoice(
        this, IdParity, wxDefaultPosition, wxDefaultSize, wxArrayString(), 0,
        ChoiceValidator([this] { return ParityEntry(); }, [this](int e) { m_parity = kParities[e]; }));
    m_activePort = new wxStaticText(this, IdActivePort, wxEmptyString);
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
    FitWithButtons(top, wxOK | wxCANCEL | wxHELP);
}

void CPcEinstellDlg::FillControls()
{
    // Every port is named as the transfers and their messages name it (on
    // Windows "COM7", elsewhere its device file), followed by the
    // description the list has for it.
    auto shown = [](const std::string& path) { return FromNativePath(SerialPortDisplayName(path)); };
    if (m_devices.empty()) {
        for (int n = 1; n <= kFallbackPorts; ++n)
            m_portCombo->Append(shown(SioComDevicePath(n)));
    } else {
        for (const SerialDevice& d : m_devices)
            m_portCombo->Append(shown(SioDevicePath(d.port)) + ": " + FromNativePath(d.device));
    }
    std::string inUseText = SerialPortDisplayName(PortInUse());
    if (const int entry = PortEntry(); entry != wxNOT_FOUND && !m_devices.empty())
        inUseText += " (" + m_devices[static_cast<size_t>(entry)].device + ")";
    // A long path (one under /dev/serial/by-id/) is wrapped, not cut.
    m_activePort->SetLabel(
        WrapToWidth(*m_activePort, FromNativePath(inUseText), m_portCombo->GetMinSize().x));
    GetSizer()->SetSizeHints(this);

    for (StrId text : kParityTexts)
        m_parityCombo->Append(FromCp1252(LoadResString(text)));
}

std::string CPcEinstellDlg::PortInUse() const
{
    return m_portName.empty() ? SioComDevicePath(m_port) : SioDevicePath(m_portName);
}

int CPcEinstellDlg::PortEntry() const
{
    // The port in use is compared by the device file it opens; the first
    // entry that opens it shows it.
    const std::string inUse = PortInUse();
    if (m_devices.empty()) {
        for (int n = 1; n <= kFallbackPorts; ++n)
            if (SioComDevicePath(n) == inUse)
                return n - 1;
    } else {
        for (size_t i = 0; i < m_devices.size(); ++i)
            if (SioDevicePath(m_devices[i].port) == inUse)
                return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

int CPcEinstellDlg::BaudEntry() const
{
    const wxString baudText = wxString::Format("%d", m_baud);
    for (size_t i = 0; i < std::size(kBauds); ++i)
        if (wxString::Format("%d", kBauds[i]).StartsWith(baudText))
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

int CPcEinstellDlg::ParityEntry() const
{
    for (size_t i = 0; i < std::size(kParities); ++i)
        if (m_parity == kParities[i])
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

void CPcEinstellDlg::TakePort(int sel)
{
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

void CPcEinstellDlg::ToggleTrace()
{
    CIHex* link = m_doc.GetLink();
    link->ToggleLogging();
    m_doc.Prompt().Show(LoadResString(StrId::SioLogging) +
                            LoadResString(link->IsLogging() ? StrId::SwitchedOn : StrId::SwitchedOff),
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
           m_doc.Prompt().Show(LoadResString(StrId::Attention), Box::YesNo | Box::IconQuestion) ==
               Answer::Yes;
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

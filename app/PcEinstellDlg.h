#pragma once
// "PC settings": the serial port, baud rate and parity of the device link.
// A right-button double-click on the dialog switches the link's serial trace
// on and off.

#include <optional>
#include <string>
#include <vector>

#include "platform/SerialDeviceList.h"
#include "ui/KestrelDialog.h"

class CKestrelDoc;
class wxChoice;
class wxStaticText;
class wxMouseEvent;

class CPcEinstellDlg : public KestrelDialog {
public:
    enum { IdPort = 1036, IdActivePort = 1037, IdBaud = 1038, IdParity = 1039 };
    static constexpr int kFallbackPorts = 30;

    // `devices`: the machine's serial devices; none: they are looked up.
    CPcEinstellDlg(CKestrelDoc& doc, wxWindow* parent,
                   std::optional<std::vector<SerialDevice>> devices = std::nullopt);

    int GetPort() const { return m_port; }
    int GetBaud() const { return m_baud; }
    char GetParity() const { return m_parity; }
    // The device file of the chosen port; empty when it is opened by number.
    const std::string& GetPortName() const { return m_portName; }

    // The trace switch of the right-button double-click.
    void ToggleTrace();

    // Other than the standard settings are taken only when the operator
    // confirms them.
    bool Validate() override;
    // Stores the chosen settings and makes them the document's active ones.
    bool TransferDataFromWindow() override;

private:
    void CreateControls();
    void FillControls();
    // The device file the port opens: its path, or that of its number.
    std::string PortInUse() const;
    // The entries that show the port, baud rate and parity (wxNOT_FOUND:
    // none), and what choosing an entry makes of them.
    int PortEntry() const;
    void TakePort(int entry);
    int BaudEntry() const;
    int ParityEntry() const;
    void OnRightDouble(wxMouseEvent& event);

    CKestrelDoc& m_doc;
    int m_port;
    int m_baud;
    char m_parity;
    std::vector<SerialDevice> m_devices;
    std::string m_portName;
    wxChoice* m_portCombo = nullptr;
    wxChoice* m_baudCombo = nullptr;
    wxChoice* m_parityCombo = nullptr;
    wxStaticText* m_activePort = nullptr;
};

// The "PC settings" command: the dialog, then the document's active settings
// go to its link whatever the dialog ended with.
int RunPcSettingsDialog(CKestrelDoc& doc, wxWindow* parent);

#pragma once
// The edited copy behind the system settings dialog: the 64-byte settings
// record, the display and selective-mode choices, and the four lists of the
// panel interface. The extended dialog edits the same copy byte by byte.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/Config.h"
#include "model/Sio.h"

class DatenInterface;

// Item lists shared with the serial interface page; each ends with "".
extern const char* const BaudRateList[];
extern const char* const DataBitList[];
extern const char* const StopBitList[];

class SystemSettingsModel {
public:
    struct Item {
        std::string text;
        int value;
    };

    // Takes the record and the panel interface of `data`.
    void Load(DatenInterface& data);
    // After the extended dialog ended with OK: the flag is set and the spins,
    // the two option checks and the lists are taken from the copy again. The
    // display and selective-mode choices keep what they showed.
    void ExtendedDialogAccepted(const CSio& sio);

    ConfigRecord& Record() { return m_record; }
    const ConfigRecord& Record() const { return m_record; }

    // Lists, filled at every refill.
    static std::vector<Item> BaudItems();
    static std::vector<Item> ParityItems();
    static std::vector<Item> DataBitItems();
    static std::vector<Item> StopBitItems();
    // Stop bits are stored in the serial layer's code: 0 one, 1 one and a
    // half, 2 two. The lists offer "1" (code 0) and "2" (code 2); code 1,
    // which earlier versions stored for one stop bit, shows as "1" in both
    // dialogs, and OK stores the code of the item shown. The index of the
    // item `code` shows as, else `fallback`.
    static int StopBitsIndexOf(int code, int fallback);

    // Field edits, written at once into the copy.
    void SetTestDuration(int value);    // byte 52, 0..99
    void SetFapAddress(int value);      // word at byte 2, 0..255
    void SetNetworkAddress(int value);  // byte 32, 0..255
    void SetDual485(bool on);           // byte 8 bit 7
    void SetSelectiveMode(bool on);     // byte 8 bit 6
    void SetGsmModule(bool on);         // byte 50 bit 0
    void SelectBaud(int index);         // also the word at byte 4
    void SelectParity(int index);       // also byte 6
    void SelectDataBits(int index) { m_dataBitsIndex = index; }
    void SelectStopBits(int index) { m_stopBitsIndex = index; }

    int TestDuration() const { return m_record.SelfChkLen; }
    int FapAddress() const { return m_record.ZetaAddress; }
    int NetworkAddress() const { return m_record.Norvikadr; }
    bool Dual485() const { return (m_record.ZetaCtrl & 0x80) != 0; }
    bool GsmModule() const { return (m_record.lkgdisp & 0x01) != 0; }
    int BaudIndex() const { return m_baudIndex; }
    int ParityIndex() const { return m_parityIndex; }
    int DataBitsIndex() const { return m_dataBitsIndex; }
    int StopBitsIndex() const { return m_stopBitsIndex; }

    // Choices that only OK folds into byte 14.
    int displayRows = 0;       // 0 two rows, 1 three rows
    bool selective = false;    // check "Active"
    bool panelEvents = false;  // "Still show system events from the panel"
    bool fatEvents = false;    // "Still show internal system events from the FAT"
    bool longIdents = false;

    bool ExtendedDialogUsed() const { return m_extended; }

    // Writes back what changed; true when the document is to be marked
    // modified.
    bool Commit(DatenInterface& data);

private:
    void Refill(const CSio& sio);

    ConfigRecord m_record{};
    bool m_extended = false;
    int m_baudIndex = -1;
    int m_parityIndex = -1;
    int m_dataBitsIndex = -1;
    int m_stopBitsIndex = -1;
};

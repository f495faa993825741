/*
 * Holds every section of a project as a member and serves DatenInterface, mostly by forwarding
 * each call to the one section that owns the data. The section map built here pairs each SectionId
 * with a pointer to its member. The device-image calls here look sections up through that map, and
 * so do the load and save. The descriptor is kept as this object's own byte copy, whose address
 * goes to the text section. Whole sections such as system, ESPA and logo are also handed out, by
 * copy or by pointer.
 */
#include "model/Daten.h"

#include <cstring>

CDaten::CDaten()
{
    // Fills the map before any load, save or image call can look a section up; with an empty map
    // every lookup misses.
    BuildSectionMap();
}

CDaten::~CDaten()
{
    // CloseProjectFile swallows a close that fails, so destruction does not throw on a file error.
    CloseProjectFile();
}

void CDaten::BuildSectionMap()
{
    // Clearing first makes this a reset: each entry is written anew with its ok flag false. The
    // pointers go to this object's own members, which stay put because copying is deleted.
    m_sectionMap.clear();
    m_sectionMap[SectionId::Comment] = {&m_comment, false};
    m_sectionMap[SectionId::Led] = {&m_led, false};
    m_sectionMap[SectionId::Config] = {&m_config, false};
    m_sectionMap[SectionId::Permled] = {&m_permled, false};
    m_sectionMap[SectionId::TypClass] = {&m_class, false};
    m_sectionMap[SectionId::Code] = {&m_code, false};
    m_sectionMap[SectionId::Event] = {&m_event, false};
    m_sectionMap[SectionId::Text] = {&m_text, false};
    m_sectionMap[SectionId::DNet] = {&m_dnet, false};
    m_sectionMap[SectionId::SystemOnyx] = {&m_systemOnyx, false};
    m_sectionMap[SectionId::Ueberwachung] = {&m_supervision, false};
    m_sectionMap[SectionId::OutputOnyx] = {&m_outputs, false};
    m_sectionMap[SectionId::Sio] = {&m_sio, false};
    m_sectionMap[SectionId::Espa] = {&m_espa, false};
    m_sectionMap[SectionId::LogoImage] = {&m_logo, false};
    // The version section has an entry, so it is loaded and saved with the rest, though CopyFrom
    // leaves it alone.
    m_sectionMap[SectionId::Version] = {&m_version, false};
}

CDaten& CDaten::CopyFrom(const CDaten& other)
{
    // Self-copy returns at once, so no section is assigned onto itself.
    if (&other == this)
        return *this;
    m_text = other.m_text;
    m_config = other.m_config;
    m_code = other.m_code;
    m_event = other.m_event;
    m_led = other.m_led;
    m_permled = other.m_permled;
    m_class = other.m_class;
    // The comment comes over as its text only, through getter and setter, and not by assigning the
    // section object.
    m_comment.SetComment(other.m_comment.GetComment());
    m_dnet = other.m_dnet;
    m_systemOnyx = other.m_systemOnyx;
    m_supervision = other.m_supervision;
    m_outputs = other.m_outputs;
    m_sio = other.m_sio;
    m_espa = other.m_espa;
    m_logo = other.m_logo;
    // Rebuilt last so that every ok flag reads false, since the flags described this object's
    // content before the copy.
    BuildSectionMap();
    return *this;
}

// --- DatenInterface: descriptor and device images --------------------------

bool CDaten::IsProtocolConsistent()
{
    // True when the protocol in the config record equals the code section's protocol; config 1
    // against code 3 gives false.
    return m_config.GetConfigRecord()->Protocol == m_code.GetCodeProtocol();
}

void CDaten::SetDescriptor(const DlgInfo* info)
{
    // A null descriptor leaves the stored one and the text section untouched.
    if (!info)
        return;
    // A byte copy of the whole DlgInfo, so the caller's object need not outlive the call.
    std::memcpy(&m_descriptor, info, sizeof m_descriptor);
    // The text section is handed this member's address, which stays valid for this object's life.
    m_text.SetDescriptor(&m_descriptor);
}

const DlgInfo* CDaten::GetDescriptor()
{
    // The content behind this address changes with each SetDescriptor, and with each
    // ApplyDescriptor that gets a non-null descriptor.
    return &m_descriptor;
}

bool CDaten::ApplyDescriptor(const DlgInfo* info)
{
    // Unlike SetDescriptor, a null here still applies the stored descriptor to the texts,
    // unchanged.
    if (info)
        std::memcpy(&m_descriptor, info, sizeof m_descriptor);
    m_text.ApplyDescriptor(&m_descriptor);
    // Reports success in every case, because the text section's call gives no result here.
    return true;
}

bool CDaten::SetSectionImage(SectionId id, const uint8_t* data, uint32_t length)
{
    // An unknown id finds no entry and answers false without touching any section.
    auto it = m_sectionMap.find(id);
    if (it == m_sectionMap.end())
        return false;
    return it->second.section->SetDeviceImage(data, length);
}

void CDaten::GetSectionImage(SectionId id, uint8_t* buffer, uint32_t* length)
{
    auto it = m_sectionMap.find(id);
    // With an unknown id or a null length nothing is written, so *length keeps the capacity the
    // caller passed in. A 256-byte buffer then still reads 256, not a written count.
    if (it == m_sectionMap.end() || !length)
        return;
    it->second.section->GetDeviceImage(buffer, *length);
}

// --- DatenInterface: sections ----------------------------------------------

// clang-format off
ConfigRecord* CDaten::GetConfigRecord() { return m_config.GetConfigRecord(); }
ConfigRecord* CDaten::GetConfigRecordForUpdate() { return m_config.GetConfigRecordForUpdate(); }
void CDaten::ResetConfig() { m_config.ResetConfig(); }

// These forwarders add no checks: index ranges, and what each reset does, are the section's own
// rules.
CodeEntry CDaten::GetCodeEntry(uint8_t index) { return m_code.GetCodeEntry(index); }
void CDaten::SetCodeEntry(uint8_t index, CodeEntry entry) { m_code.SetCodeEntry(index, entry); }
uint8_t CDaten::CountUsedCodes() { return m_code.CountUsedCodes(); }
void CDaten::ResetCodes() { m_code.ResetCodes(); }
uint8_t CDaten::GetCodeProtocol() { return m_code.GetCodeProtocol(); }
void CDaten::SetCodeProtocol(uint8_t protocol) { m_code.SetCodeProtocol(protocol); }

std::string* CDaten::GetCommentPtr() { return m_comment.GetCommentPtr(); }
std::string CDaten::GetComment() { return m_comment.GetComment(); }
void CDaten::SetComment(std::string text) { m_comment.SetComment(std::move(text)); }

DetectorRow CDaten::GetDetectorRow(uint16_t index) { return m_event.GetDetectorRow(index); }

void CDaten::SetDetectorRow(uint16_t index, uint32_t f0, uint32_t f1, uint32_t f2, uint32_t f3,
                            uint32_t f4, uint32_t f5, uint32_t f6, uint32_t f7, uint32_t f8,
                            uint32_t f9, uint32_t f10, uint32_t f11)
{
    // The twelve values fill the row's array in argument order, f0 first and f11 last.
    DetectorRow row{{f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11}};
    m_event.SetDetectorRow(index, row);
}

uint16_t CDaten::CountDetectorRows() { return m_event.CountDetectorRows(); }
void CDaten::ClearDetectorRow(uint16_t index) { m_event.ClearDetectorRow(index); }
void CDaten::ResetDetectorTable() { m_event.ResetDetectorTable(); }

LedEntry CDaten::GetLedEntry(uint16_t number) { return m_led.GetLedEntry(number); }
int32_t CDaten::FindUsedLed(uint16_t base, int32_t* step) { return m_led.FindUsedLed(base, step); }
void CDaten::SetLedEntry(uint16_t number, LedEntry entry) { m_led.SetLedEntry(number, entry); }
uint16_t CDaten::FindLed(uint8_t code1, uint8_t code2) { return m_led.FindLed(code1, code2); }
uint32_t CDaten::CountUsedLeds() { return m_led.CountUsedLeds(); }
void CDaten::ResetLeds() { m_led.ResetLeds(); }

PermLedEntry CDaten::GetPermLedEntry(uint8_t index) { return m_permled.GetPermLedEntry(index); }
void CDaten::SetPermLedEntry(uint8_t index, PermLedEntry entry) { m_permled.SetPermLedEntry(index, entry); }
uint8_t CDaten::GetPermLedCount() { return m_permled.GetPermLedCount(); }
void CDaten::ResetPermLeds() { m_permled.ResetPermLeds(); }

ClassRecord CDaten::GetClassRecord(uint8_t index) { return m_class.GetClassRecord(index); }
void CDaten::SetClassRecord(uint8_t index, ClassRecord record) { m_class.SetClassRecord(index, record); }
uint8_t CDaten::FindClass(std::string name) { return m_class.FindClass(std::move(name)); }
uint8_t CDaten::GetClassCount() { return m_class.GetClassCount(); }
void CDaten::ResetClasses() { m_class.ResetClasses(); }

TextItem CDaten::GetTextItem(uint32_t index) { return m_text.GetTextItem(index); }
TextItem* CDaten::GetTextItemPtr(uint32_t index) { return m_text.GetTextItemPtr(index); }
void CDaten::SetTextItem(uint32_t index, TextItem item) { m_text.SetTextItem(index, std::move(item)); }
void CDaten::RemoveLastTextItem() { m_text.RemoveLastTextItem(); }
void CDaten::GetDefaultTextRecord(DeviceTextRecord* record) { m_text.GetDefaultTextRecord(record); }
void CDaten::ResetTexts() { m_text.ResetTexts(); }
std::string* CDaten::GetIdleLine1Ptr() { return m_text.GetIdleLine1Ptr(); }
std::string CDaten::GetIdleLine1() { return m_text.GetIdleLine1(); }
std::string* CDaten::GetIdleLine2Ptr() { return m_text.GetIdleLine2Ptr(); }
std::string CDaten::GetIdleLine2() { return m_text.GetIdleLine2(); }
void CDaten::SetIdleLine1(std::string text) { m_text.SetIdleLine1(std::move(text)); }
void CDaten::SetIdleLine2(std::string text) { m_text.SetIdleLine2(std::move(text)); }
uint32_t CDaten::GetTextCount() { return m_text.GetTextCount(); }

GsmEntry CDaten::GetGsmEntry(uint8_t index) { return m_dnet.GetGsmEntry(index); }
void CDaten::SetGsmEntry(uint8_t index, GsmEntry entry) { m_dnet.SetGsmEntry(index, std::move(entry)); }
uint32_t CDaten::GetGsmEntryCount() { return m_dnet.GetGsmEntryCount(); }
void CDaten::ResetGsm() { m_dnet.ResetGsm(); }
void CDaten::SetGsmPin(std::string pin) { m_dnet.SetGsmPin(std::move(pin)); }
std::string CDaten::GetGsmPin() { return m_dnet.GetGsmPin(); }
const char* CDaten::GetGsmPinText() { return m_dnet.GetGsmPinText(); }
std::string CDaten::GetSmsCentre() { return m_dnet.GetSmsCentre(); }
const char* CDaten::GetSmsCentreText() { return m_dnet.GetSmsCentreText(); }
void CDaten::SetSmsCentre(std::string number) { m_dnet.SetSmsCentre(std::move(number)); }

// Returns a copy, so edits to it reach the project only through SetSystemOnyx; GetSystemOnyxPtr
// edits the member in place.
CSystemOnyx CDaten::GetSystemOnyx() { return m_systemOnyx; }
CSystemOnyx* CDaten::GetSystemOnyxPtr() { return &m_systemOnyx; }
void CDaten::SetSystemOnyx(const CSystemOnyx& data) { m_systemOnyx = data; }
void CDaten::ResetSystemOnyx() { m_systemOnyx.ResetSystemOnyx(); }

// The supervision has no pointer accessor, so it changes only through SetSupervision or
// ResetSupervision.
CUeberwachung CDaten::GetSupervision() { return m_supervision; }
void CDaten::SetSupervision(const CUeberwachung& data) { m_supervision = data; }
void CDaten::ResetSupervision() { m_supervision.ResetSupervision(); }

COutputOnyx CDaten::GetOutputs() { return m_outputs; }
void CDaten::SetOutputs(COutputOnyx data) { m_outputs = data; }
void CDaten::ResetOutputs() { m_outputs.ResetOutputs(); }

CSio CDaten::GetSio() { return m_sio; }
void CDaten::SetSio(CSio data) { m_sio = data; }
void CDaten::ResetSio() { m_sio.ResetSio(); }

CEspaKonfig CDaten::GetEspa() { return m_espa; }
// Like the system pointer, this gives direct access to the member, and edits through it change the
// project at once.
CEspaKonfig* CDaten::GetEspaPtr() { return &m_espa; }
void CDaten::SetEspa(const CEspaKonfig& data) { m_espa = data; }
void CDaten::ResetEspa() { m_espa.Reset(); }

CLogoImage CDaten::GetLogo() { return m_logo; }
CLogoImage* CDaten::GetLogoPtr() { return &m_logo; }
// Replaces the image only: the logo file name is a separate field that neither this call nor
// ClearLogo touches.
void CDaten::SetLogo(const CLogoImage& data) { m_logo = data; }
void CDaten::ClearLogo() { m_logo.Clear(); }
// clang-format on

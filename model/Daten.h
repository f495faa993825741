#pragma once
// The whole configuration of one project in memory: one object per section
// of the project file, the project file while it is open, and the map that
// orders the sections for loading and saving.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contract/DlgInfo.h"
#include "model/ClassTable.h"
#include "model/Code.h"
#include "model/Comment.h"
#include "model/Config.h"
#include "model/DNet.h"
#include "model/DatenInterface.h"
#include "model/EspaKonfig.h"
#include "model/FatEvent.h"
#include "model/FatText.h"
#include "model/Led.h"
#include "model/LogoImage.h"
#include "model/OutputOnyx.h"
#include "model/Permled.h"
#include "model/SectionId.h"
#include "model/Sio.h"
#include "model/SystemOnyx.h"
#include "model/Ueberwachung.h"
#include "model/VersionData.h"
#include "platform/File.h"
#include "platform/Prompt.h"

struct SectionEntry {
    CDataPool* section = nullptr;  // owned by the CDaten, not by the map
    bool ok = false;               // result of the section's last load or save
};

// Sections by number; iterating in key order gives the file order.
using SectionMap = std::map<SectionId, SectionEntry>;

class CDaten final : public DatenInterface {
public:
    CDaten();
    virtual ~CDaten();
    CDaten(const CDaten&) = delete;
    CDaten& operator=(const CDaten&) = delete;

    // Copies the content of every section (not the version record, the logo
    // file name, the project file, its name or the descriptor copy).
    virtual CDaten& CopyFrom(const CDaten& other);
    // Finds the section's header and reads its body; file errors pass to the
    // caller (LoadAllSections reports them).
    virtual bool LoadSection(CDataPool& section);
    virtual bool SaveSection(CDataPool& section);

    // Positions the open project file just after the first line that
    // begins with `key`: searched from the current position, then from the
    // start. File errors pass to the caller.
    bool FindSectionLine(const std::string& key);

    std::string GetLogoFileName() const { return m_logoFileName; }
    void SetLogoFileName(std::string name) { m_logoFileName = std::move(name); }

    const SectionMap& GetSectionMap() const { return m_sectionMap; }
    // Why the last SaveProject failed: a FileCause number (None after a
    // save that succeeded).
    int GetSaveFailureCause() const { return m_saveFailureCause; }
    // What the last LoadAllSections or SaveProject has to tell the user, in
    // the order it arose (a failure, or a backup that could not be made):
    // the caller shows it through its prompt.
    const std::vector<PromptMessage>& GetFileMessages() const { return m_fileMessages; }

    // DatenInterface, in slot order.
    bool OpenProjectFile(std::string path, ProjectOpenMode mode) override;
    void CloseProjectFile() override;
    std::string GetProjectFileName() override;
    bool IsProtocolConsistent() override;
    void SetDescriptor(const DlgInfo* info) override;
    const DlgInfo* GetDescriptor() override;
    bool LoadAllSections() override;
    bool ApplyDescriptor(const DlgInfo* info) override;
    bool SaveProject(std::string path) override;
    bool SetSectionImage(SectionId id, const uint8_t* data, uint32_t length) override;
    void GetSectionImage(SectionId id, uint8_t* buffer, uint32_t* length) override;
    ConfigRecord* GetConfigRecord() override;
    ConfigRecord* GetConfigRecordForUpdate() override;
    void ResetConfig() override;
    CodeEntry GetCodeEntry(uint8_t index) override;
    void SetCodeEntry(uint8_t index, CodeEntry entry) override;
    uint8_t CountUsedCodes() override;
    void ResetCodes() override;
    uint8_t GetCodeProtocol() override;
    void SetCodeProtocol(uint8_t protocol) override;
    std::string* GetCommentPtr() override;
    std::string GetComment() override;
    void SetComment(std::string text) override;
    DetectorRow GetDetectorRow(uint16_t index) override;
    void SetDetectorRow(uint16_t index, uint32_t f0, uint32_t f1, uint32_t f2, uint32_t f3, uint32_t f4,
                        uint32_t f5, uint32_t f6, uint32_t f7, uint32_t f8, uint32_t f9, uint32_t f10,
                        uint32_t f11) override;
    uint16_t CountDetectorRows() override;
    void ClearDetectorRow(uint16_t index) override;
    void ResetDetectorTable() override;
    LedEntry GetLedEntry(uint16_t number) override;
    int32_t FindUsedLed(uint16_t base, int32_t* step) override;
    void SetLedEntry(uint16_t number, LedEntry entry) override;
    uint16_t FindLed(uint8_t code1, uint8_t code2) override;
    uint32_t CountUsedLeds() override;
    void ResetLeds() override;
    PermLedEntry GetPermLedEntry(uint8_t index) override;
    void SetPermLedEntry(uint8_t index, PermLedEntry entry) override;
    uint8_t GetPermLedCount() override;
    void ResetPermLeds() override;
    ClassRecord GetClassRecord(uint8_t index) override;
    void SetClassRecord(uint8_t index, ClassRecord record) override;
    uint8_t FindClass(std::string name) override;
    uint8_t GetClassCount() override;
    void ResetClasses() override;
    TextItem GetTextItem(uint32_t index) override;
    TextItem* GetTextItemPtr(uint32_t index) override;
    void SetTextItem(uint32_t index, TextItem item) override;
    void RemoveLastTextItem() override;
    void GetDefaultTextRecord(DeviceTextRecord* record) override;
    void ResetTexts() override;
    std::string* GetIdleLine1Ptr() override;
    std::string GetIdleLine1() override;
    std::string* GetIdleLine2Ptr() override;
    std::string GetIdleLine2() override;
    void SetIdleLine1(std::string text) override;
    void SetIdleLine2(std::string text) override;
    uint32_t GetTextCount() override;
    GsmEntry GetGsmEntry(uint8_t index) override;
    void SetGsmEntry(uint8_t index, GsmEntry entry) override;
    uint32_t GetGsmEntryCount() override;
    void ResetGsm() override;
    void SetGsmPin(std::string pin) override;
    std::string GetGsmPin() override;
    const char* GetGsmPinText() override;
    std::string GetSmsCentre() override;
    const char* GetSmsCentreText() override;
    void SetSmsCentre(std::string number) override;
    CSystemOnyx GetSystemOnyx() override;
    CSystemOnyx* GetSystemOnyxPtr() override;
    void SetSystemOnyx(const CSystemOnyx& data) override;
    void ResetSystemOnyx() override;
    CUeberwachung GetSupervision() override;
    void SetSupervision(const CUeberwachung& data) override;
    void ResetSupervision() override;
    COutputOnyx GetOutputs() override;
    void SetOutputs(COutputOnyx data) override;
    void ResetOutputs() override;
    CSio GetSio() override;
    void SetSio(CSio data) override;
    void ResetSio() override;
    CEspaKonfig GetEspa() override;
    CEspaKonfig* GetEspaPtr() override;
    void SetEspa(const CEspaKonfig& data) override;
    void ResetEspa() override;
    CLogoImage GetLogo() override;
    CLogoImage* GetLogoPtr() override;
    void SetLogo(const CLogoImage& data) override;
    void ClearLogo() override;

private:
    void BuildSectionMap();
    bool SaveAllSections(const std::string& path, const std::string& tempName);
    void CloseFileOrThrow();

    // Construction order is declaration order; destruction runs in reverse.
    CFatText m_text;
    CConfig m_config;
    CCode m_code;
    CFatEvent m_event;
    CLed m_led;
    CClass m_class;
    CPermled m_permled;
    CComment m_comment;
    CDNet m_dnet;
    CSystemOnyx m_systemOnyx;
    CUeberwachung m_supervision;
    COutputOnyx m_outputs;
    CSio m_sio;
    CEspaKonfig m_espa;
    VersionData m_version;
    std::string m_logoFileName;
    CLogoImage m_logo;
    std::unique_ptr<CFile> m_file;  // null while no project file is open
    std::string m_projectFileName;
    int m_saveFailureCause = 0;
    std::vector<PromptMessage> m_fileMessages;
    DlgInfo m_descriptor{};
    SectionMap m_sectionMap;
};

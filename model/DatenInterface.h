/*
 * Declares the abstract operation table through which a project's configuration is opened, loaded,
 * edited section by section and saved. The table has 87 pure virtual operations in slots 0 to 86.
 * The sections include the config record, access codes, detector rows, LEDs, permanent LEDs,
 * classes, texts, GSM, system, supervision, outputs, SIO, ESPA and logo. Most sections pair a
 * by-value getter with a setter and a reset, and some also declare a pointer getter. The file
 * operations come first: open, load all sections, apply a descriptor, save and close. Raw section
 * images are moved through slots 9 and 10 with an explicit byte length.
 */
#pragma once
// The one door to a project's configuration data. The interpreter plug-in
// calls these operations by their slot in the virtual table, so their order is
// a fixed contract: never insert, remove or move one. No destructor, no data.

#include <cstdint>
#include <string>

#include "model/SectionId.h"

// These types are only declared here. A pure virtual declaration may name an incomplete type as a
// parameter or return type, so this header pulls in no section headers. Any code that calls or
// implements these by-value operations needs the full definitions.
struct DlgInfo;
struct ConfigRecord;
struct CodeEntry;
struct DetectorRow;
struct LedEntry;
struct PermLedEntry;
struct ClassRecord;
struct TextItem;
struct DeviceTextRecord;
struct GsmEntry;
// The section classes are declared with the class-key of their definitions, as the text and
// detector types above are declared with struct. A mismatch changes how some compilers mangle the
// names.
class CSystemOnyx;
class CUeberwachung;
class COutputOnyx;
class CSio;
class CEspaKonfig;
class CLogoImage;

// The fixed int32_t underlying type keeps the mode four bytes wide, whatever the compiler would
// pick. OpenProjectFile receives its value across the slot-called boundary.
enum class ProjectOpenMode : int32_t {
    ReadWrite = 0,    // an existing file, for reading and writing
    ReadOnly = 1,     // an existing file, for reading
    CreateWrite = 2,  // create or truncate, for writing
};

// This class has no data members, so an object seen through it holds only its table pointer. Index
// widths bound what a caller can reach: uint8_t for codes, permanent LEDs, classes and GSM
// entries; uint16_t for detector rows and LEDs; uint32_t for text items.
class DatenInterface {
public:
    /*  0 */ virtual bool OpenProjectFile(std::string path, ProjectOpenMode mode) = 0;
    /*  1 */ virtual void CloseProjectFile() = 0;
    /*  2 */ virtual std::string GetProjectFileName() = 0;
    /*  3 */ virtual bool IsProtocolConsistent() = 0;
    /*  4 */ virtual void SetDescriptor(const DlgInfo* info) = 0;
    /*  5 */ virtual const DlgInfo* GetDescriptor() = 0;
    /*  6 */ virtual bool LoadAllSections() = 0;
    /*  7 */ virtual bool ApplyDescriptor(const DlgInfo* info) = 0;
    /*  8 */ virtual bool SaveProject(std::string path) = 0;
    /*  9 */ virtual bool SetSectionImage(SectionId id, const uint8_t* data, uint32_t length) = 0;
    /* 10 */ virtual void GetSectionImage(SectionId id, uint8_t* buffer, uint32_t* length) = 0;
    /* 11 */ virtual ConfigRecord* GetConfigRecord() = 0;
    /* 12 */ virtual ConfigRecord* GetConfigRecordForUpdate() = 0;
    /* 13 */ virtual void ResetConfig() = 0;
    /* 14 */ virtual CodeEntry GetCodeEntry(uint8_t index) = 0;
    /* 15 */ virtual void SetCodeEntry(uint8_t index, CodeEntry entry) = 0;
    /* 16 */ virtual uint8_t CountUsedCodes() = 0;
    /* 17 */ virtual void ResetCodes() = 0;
    /* 18 */ virtual uint8_t GetCodeProtocol() = 0;
    /* 19 */ virtual void SetCodeProtocol(uint8_t protocol) = 0;
    /* 20 */ virtual std::string* GetCommentPtr() = 0;
    /* 21 */ virtual std::string GetComment() = 0;
    /* 22 */ virtual void SetComment(std::string text) = 0;
    /* 23 */ virtual DetectorRow GetDetectorRow(uint16_t index) = 0;
    /* 24 */ virtual void SetDetectorRow(uint16_t index, uint32_t f0, uint32_t f1, uint32_t f2, uint32_t f3,
                                         uint32_t f4, uint32_t f5, uint32_t f6, uint32_t f7, uint32_t f8,
                                         uint32_t f9, uint32_t f10, uint32_t f11) = 0;
    /* 25 */ virtual uint16_t CountDetectorRows() = 0;
    /* 26 */ virtual void ClearDetectorRow(uint16_t index) = 0;
    /* 27 */ virtual void ResetDetectorTable() = 0;
    /* 28 */ virtual LedEntry GetLedEntry(uint16_t number) = 0;
    /* 29 */ virtual int32_t FindUsedLed(uint16_t base, int32_t* step) = 0;
    /* 30 */ virtual void SetLedEntry(uint16_t number, LedEntry entry) = 0;
    /* 31 */ virtual uint16_t FindLed(uint8_t code1, uint8_t code2) = 0;
    /* 32 */ virtual uint32_t CountUsedLeds() = 0;
    /* 33 */ virtual void ResetLeds() = 0;
    /* 34 */ virtual PermLedEntry GetPermLedEntry(uint8_t index) = 0;
    /* 35 */ virtual void SetPermLedEntry(uint8_t index, PermLedEntry entry) = 0;
    /* 36 */ virtual uint8_t GetPermLedCount() = 0;
    /* 37 */ virtual void ResetPermLeds() = 0;
    /* 38 */ virtual ClassRecord GetClassRecord(uint8_t index) = 0;
    /* 39 */ virtual void SetClassRecord(uint8_t index, ClassRecord record) = 0;
    /* 40 */ virtual uint8_t FindClass(std::string name) = 0;
    /* 41 */ virtual uint8_t GetClassCount() = 0;
    /* 42 */ virtual void ResetClasses() = 0;
    /* 43 */ virtual TextItem GetTextItem(uint32_t index) = 0;
    /* 44 */ virtual TextItem* GetTextItemPtr(uint32_t index) = 0;
    /* 45 */ virtual void SetTextItem(uint32_t index, TextItem item) = 0;
    /* 46 */ virtual void RemoveLastTextItem() = 0;
    /* 47 */ virtual void GetDefaultTextRecord(DeviceTextRecord* record) = 0;
    /* 48 */ virtual void ResetTexts() = 0;
    /* 49 */ virtual std::string* GetIdleLine1Ptr() = 0;
    /* 50 */ virtual std::string GetIdleLine1() = 0;
    /* 51 */ virtual std::string* GetIdleLine2Ptr() = 0;
    /* 52 */ virtual std::string GetIdleLine2() = 0;
    /* 53 */ virtual void SetIdleLine1(std::string text) = 0;
    /* 54 */ virtual void SetIdleLine2(std::string text) = 0;
    /* 55 */ virtual uint32_t GetTextCount() = 0;
    /* 56 */ virtual GsmEntry GetGsmEntry(uint8_t index) = 0;
    /* 57 */ virtual void SetGsmEntry(uint8_t index, GsmEntry entry) = 0;
    /* 58 */ virtual uint32_t GetGsmEntryCount() = 0;
    /* 59 */ virtual void ResetGsm() = 0;
    /* 60 */ virtual void SetGsmPin(std::string pin) = 0;
    /* 61 */ virtual std::string GetGsmPin() = 0;
    /* 62 */ virtual const char* GetGsmPinText() = 0;
    /* 63 */ virtual std::string GetSmsCentre() = 0;
    /* 64 */ virtual const char* GetSmsCentreText() = 0;
    /* 65 */ virtual void SetSmsCentre(std::string number) = 0;
    /* 66 */ virtual CSystemOnyx GetSystemOnyx() = 0;
    /* 67 */ virtual CSystemOnyx* GetSystemOnyxPtr() = 0;
    /* 68 */ virtual void SetSystemOnyx(const CSystemOnyx& data) = 0;
    /* 69 */ virtual void ResetSystemOnyx() = 0;
    /* 70 */ virtual CUeberwachung GetSupervision() = 0;
    /* 71 */ virtual void SetSupervision(const CUeberwachung& data) = 0;
    /* 72 */ virtual void ResetSupervision() = 0;
    /* 73 */ virtual COutputOnyx GetOutputs() = 0;
    /* 74 */ virtual void SetOutputs(COutputOnyx data) = 0;
    /* 75 */ virtual void ResetOutputs() = 0;
    /* 76 */ virtual CSio GetSio() = 0;
    /* 77 */ virtual void SetSio(CSio data) = 0;
    /* 78 */ virtual void ResetSio() = 0;
    /* 79 */ virtual CEspaKonfig GetEspa() = 0;
    /* 80 */ virtual CEspaKonfig* GetEspaPtr() = 0;
    /* 81 */ virtual void SetEspa(const CEspaKonfig& data) = 0;
    /* 82 */ virtual void ResetEspa() = 0;
    /* 83 */ virtual CLogoImage GetLogo() = 0;
    /* 84 */ virtual CLogoImage* GetLogoPtr() = 0;
    /* 85 */ virtual void SetLogo(const CLogoImage& data) = 0;
    /* 86 */ virtual void ClearLogo() = 0;

protected:
    // Not virtual: a virtual destructor would take slots, and the plug-ins call
    // by slot. Nobody deletes a project through this interface.
    ~DatenInterface() = default;
};

#pragma once
// A row of the event history list: one event record (owned) with its number
// in the order read. Its cells name the event, the object and the two texts
// the way the panel shows them, in the document's language.

#include <memory>
#include <string>

#include "link/EventRecord.h"
#include "ui/ListObject.h"

class CKestrelDoc;

class EventWrapper : public ListObject {
public:
    static constexpr int kColumnCount = 7;

    EventWrapper(CKestrelDoc& doc, std::unique_ptr<EventRecord> record, int number);
    ~EventWrapper() override;

    wxString GetText(int column) const override;
    int Compare(const ListObject* other, int column) const override;
    int GetColumnCount() const override { return kColumnCount; }
    wxString GetColumnTitle(int column) const override;
    // Image 0 coming, 1 going (the icons the dialog appends first).
    int GetImageIndex() const override;

    // The cell text as Windows-1252 bytes.
    std::string CellText(int column) const;
    const EventRecord* GetRecord() const { return m_record.get(); }
    int GetNumber() const { return m_number; }

    // The pieces of the cells, for a record.
    std::string EventText(const EventRecord& r) const;
    std::string ObjectText(const EventRecord& r) const;
    std::string Text1(const EventRecord& r) const;
    std::string Text2(const EventRecord& r) const;
    static std::string SystemErrorName(unsigned number);
    // `base` with the device text laid over it from 1-based position
    // `position`, display codes converted to PC characters.
    static std::string LayOver(const std::string& base, unsigned position, const uint8_t* text);
    // A language text used as a printf format for one number. Only integer
    // conversions take the number; the text cannot make the program read
    // arguments that are not there.
    static std::string FormatNumber(const std::string& format, long long value);

private:
    std::string Plain(unsigned number) const;

    CKestrelDoc& m_doc;
    std::unique_ptr<EventRecord> m_record;
    int m_number;
};

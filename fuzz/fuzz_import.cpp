// The interpreter's import of a customer-data image that a device returned:
// parsed as the read-back parses it, then taken into a fresh configuration
// by the read-back's own import steps.

#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "fuzz/KdfInput.h"
#include "model/Daten.h"
#include "model/FatText.h"
#include "model/TextLineChars.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "plugins/interpreter/ExportImportInterpreter.h"
#include "transfer/KdfImage.h"
#include "transfer/ReadBack.h"

namespace {

// The interpreter, watched: it fills the buffers the read-back gives it and
// leaves their sizes as they are.
class WatchedInterpreter final : public IExportImport {
public:
    explicit WatchedInterpreter(IExportImport& inner) : m_inner(inner) {}
    bool Import(DatenInterface* data, KdfImage* image) override
    {
        const bool imported = m_inner.Import(data, image);
        FUZZ_CHECK(data->GetIdleLine1Ptr()->size() == 20);
        FUZZ_CHECK(data->GetIdleLine2Ptr()->size() == 20);
        FUZZ_CHECK(data->GetCommentPtr()->size() == 80 * image->m_infos.size());
        return imported;
    }
    bool Export(KdfImage* image, DatenInterface* data) override { return m_inner.Export(image, data); }
    TKDTextBytes* ToKdfTextRecord(TKDTextBytes* record, const TextItem* item, DatenInterface* data) override
    {
        return m_inner.ToKdfTextRecord(record, item, data);
    }
    TextItem* FromKdfTextRecord(TextItem* item, const TKDTextBytes* record, DatenInterface* data) override
    {
        return m_inner.FromKdfTextRecord(item, record, data);
    }

private:
    IExportImport& m_inner;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietPrompt prompt;
    static const DlgInfo info = DescriptorOf(37);
    std::unique_ptr<KdfImage> image = fuzz::ParseKdf(data, size, prompt);
    if (!image)
        return 0;

    CDaten read;
    read.SetDescriptor(&info);
    WatchedInterpreter interpreter(*ExportImportInterpreter::Exemplar());
    FUZZ_CHECK(ReadBack::ImportImage(interpreter, read, *image));
    FUZZ_CHECK(read.GetIdleLine1Ptr()->find('\0') == std::string::npos);
    FUZZ_CHECK(read.GetIdleLine2Ptr()->find('\0') == std::string::npos);
    FUZZ_CHECK(read.GetCommentPtr()->find('\0') == std::string::npos);
    // Fitted as the read-back fits them before it saves, the display lines
    // of every imported text entry (as the file holds them) and both idle
    // lines hold no character that the text section's line form cuts or loses.
    ReplaceUnfitTexts(read);
    for (uint32_t i = 0; i < read.GetTextCount(); ++i) {
        const TextItem* item = read.GetTextItemPtr(i);
        FUZZ_CHECK(item != nullptr);
        const DeviceTextRecord& record = item->Record;
        FUZZ_CHECK(FitsTextLine(std::string_view(record.Line1, sizeof record.Line1), DisplayLine::Line1));
        FUZZ_CHECK(FitsTextLine(std::string_view(record.Line2, sizeof record.Line2), DisplayLine::Line2));
    }
    FUZZ_CHECK(FitsTextLine(*read.GetIdleLine1Ptr(), DisplayLine::Line1));
    FUZZ_CHECK(FitsTextLine(*read.GetIdleLine2Ptr(), DisplayLine::Line2));
    return 0;
}

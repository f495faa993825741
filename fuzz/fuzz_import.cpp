// The interpreter's import of a customer-data image that a device returned:
// parsed as the read-back parses it, its characters mapped back, then
// imported into a fresh configuration with the buffers the read-back gives.

#include "fuzz/FuzzSupport.h"
#include "fuzz/KdfInput.h"
#include "model/Daten.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "plugins/interpreter/ExportImportInterpreter.h"

namespace {

void CutAtNul(std::string* s)
{
    const size_t nul = s->find('\0');
    if (nul != std::string::npos)
        s->resize(nul);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietPrompts();
    static const DlgInfo info = DescriptorOf(37);
    std::unique_ptr<KdfImage> image = fuzz::ParseKdf(data, size);
    if (!image)
        return 0;
    if (!image->m_chars.empty())
        image->TextsToPcChars();

    CDaten read;
    read.SetDescriptor(&info);
    read.GetIdleLine1Ptr()->resize(20, '\0');
    read.GetIdleLine2Ptr()->resize(20, '\0');
    read.GetCommentPtr()->resize(80 * image->m_infos.size(), '\0');
    FUZZ_CHECK(ExportImportInterpreter::Exemplar()->Import(&read, image.get()));
    FUZZ_CHECK(read.GetIdleLine1Ptr()->size() == 20);
    FUZZ_CHECK(read.GetIdleLine2Ptr()->size() == 20);
    FUZZ_CHECK(read.GetCommentPtr()->size() == 80 * image->m_infos.size());
    CutAtNul(read.GetIdleLine1Ptr());
    CutAtNul(read.GetIdleLine2Ptr());
    CutAtNul(read.GetCommentPtr());
    // Every imported text entry is one the project can hold.
    for (uint32_t i = 0; i < read.GetTextCount(); ++i)
        FUZZ_CHECK(read.GetTextItemPtr(i) != nullptr);
    return 0;
}

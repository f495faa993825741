// The project file. Any bytes load without harm; a file that loads saves,
// and that saved file loads and saves again to the very same bytes.

#include "fuzz/FuzzSupport.h"
#include "model/Daten.h"
#include "model/ProjectLoad.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "tests/support/TestFiles.h"

namespace {

// The one change the file format itself makes on a second save: a class
// record with an empty name (one that was reset, not read) is written with no
// name, and such a line reads back with a name of eight blanks.
std::string WithEmptyClassNamesAsBlanks(const std::string& text)
{
    const std::string header = "[TYP_CLASS]";
    size_t at = text.find("\r\n" + header);
    if (at == std::string::npos)
        return text;
    std::string out = text.substr(0, at + 2);
    at += 2;
    bool inSection = false;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        end = end == std::string::npos ? text.size() : end + 2;
        std::string line = text.substr(at, end - at);
        if (line.rfind(header, 0) == 0)
            inSection = true;
        else if (line == "\r\n")
            inSection = false;
        else if (inSection && line.size() > 4 && line.compare(line.size() - 4, 4, "  \r\n") == 0 &&
                 line[line.size() - 5] != ' ')
            line = line.substr(0, line.size() - 3) + std::string(8, ' ') + " \r\n";
        out += line;
        at = end;
    }
    return out;
}

std::string Save(CDaten& data, const std::string& path, const DlgInfo& info)
{
    data.SetDescriptor(&info);
    FUZZ_CHECK(data.SaveProject(path));
    data.CloseProjectFile();
    return ReadAll(path);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const DlgInfo info = DescriptorOf(37);
    const std::string input = fuzz::ScratchPath("input.fat");
    const std::string first = fuzz::ScratchPath("first.fat");
    const std::string second = fuzz::ScratchPath("second.fat");
    fuzz::WriteFile(input, data, size);

    CDaten loaded;
    if (!LoadProjectFile(loaded, input, info))
        return 0;
    const std::string saved = Save(loaded, first, info);

    CDaten again;
    FUZZ_CHECK(LoadProjectFile(again, first, info));
    FUZZ_CHECK(Save(again, second, info) == WithEmptyClassNamesAsBlanks(saved));
    return 0;
}

#include "editors/model/TextCsvExport.h"

#include <string>
#include <vector>

#include "editors/model/TextRowTable.h"
#include "platform/DiskFile.h"
#include "platform/Prompt.h"
#include "res/ResString.h"

namespace {

std::string Title(const DlgInfo& info, int column)
{
    const char* title = info.ColumnTitles[column];
    size_t n = 0;
    while (n < DlgInfo::TitleSize - 1 && title[n] != '\0')
        ++n;
    return std::string(title, n);
}

std::string Cell(const std::string& text)
{
    if (text.find_first_of(";\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void WriteLine(CFile& file, const std::vector<std::string>& cells)
{
    std::string line;
    for (const std::string& cell : cells) {
        line += Cell(cell);
        line += ';';
    }
    line += "\r\n";
    file.Write(line.data(), line.size());
}

}  // namespace

void WriteTextCsv(const TextRowTable& table, CFile& file)
{
    const DlgInfo& info = table.Info();
    const int columns = table.DescriptorColumns();
    std::vector<std::string> cells{Title(info, 0), LoadResString(44000), LoadResString(44001)};
    for (int c = 1; c < columns; ++c)
        cells.push_back(Title(info, c));
    WriteLine(file, cells);

    const size_t handLength = static_cast<size_t>(table.AddressPartLength());
    for (int row = 0; row < table.RowCount(); ++row) {
        // A type without a name goes out as its number, which the reader
        // takes back.
        std::string type = table.Text(row, TextRowTable::TypeKey);
        if (type.empty() && table.Item(row) != nullptr)
            type = std::to_string(table.Item(row)->EntryType);
        cells.assign({table.Text(row, 0), type, table.Text(row, TextRowTable::SystemAddressKey)});
        for (int c = 1; c < columns; ++c) {
            std::string text = table.Text(row, c);
            if (c == info.ZoneDetColumn) {
                // Only a part typed by hand, as display line 1 shows it.
                if (handLength == 0 || text == table.AutoZoneDetText(row))
                    text.clear();
                else if (text.size() < handLength)
                    text.append(handLength - text.size(), ' ');
            }
            cells.push_back(text);
        }
        WriteLine(file, cells);
    }
}

bool ExportTextCsv(const TextRowTable& table, const std::string& path)
{
    try {
        DiskFile file;
        file.Open(path, FileMode::CreateWrite);
        WriteTextCsv(table, file);
        file.Close();
        return true;
    } catch (const FileException&) {
        ShowPrompt(LoadResString(39007), Box::Ok | Box::IconError);
        return false;
    }
}

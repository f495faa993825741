#include "editors/model/TextCsvExport.h"

#include <string>
#include <vector>

#include "editors/model/TextRowTable.h"
#include "platform/DiskFile.h"
#include "platform/PathText.h"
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

void AddLine(std::string& text, const std::vector<std::string>& cells)
{
    for (const std::string& cell : cells) {
        text += Cell(cell);
        text += ';';
    }
    text += "\r\n";
}

std::string TextCsvBytes(const TextRowTable& table)
{
    const DlgInfo& info = table.Info();
    const int columns = table.DescriptorColumns();
    // The descriptor's columns in their order, the zone/detector part last:
    // what takes the columns by position finds them where they always stood.
    std::vector<int> order;
    for (int c = 1; c < columns; ++c)
        if (c != info.ZoneDetColumn)
            order.push_back(c);
    if (info.ZoneDetColumn > 0 && info.ZoneDetColumn < columns)
        order.push_back(info.ZoneDetColumn);

    std::string text;
    std::vector<std::string> cells{Title(info, 0), LoadResString(StrId::Type), LoadResString(StrId::SysAdr)};
    for (int c : order)
        cells.push_back(Title(info, c));
    AddLine(text, cells);

    for (int row = 0; row < table.RowCount(); ++row) {
        // A type or message kind without a name goes out as its number,
        // which the import takes back.
        std::string type = table.Text(row, TextRowTable::TypeKey);
        if (type.empty() && table.Item(row) != nullptr)
            type = std::to_string(table.Item(row)->EntryType);
        cells.assign({TextRowTable::MessageKindText(table.MessageKind(row)), type,
                      table.Text(row, TextRowTable::SystemAddressKey)});
        // Only a zone/detector part typed by hand, as display line 1 holds
        // it: an empty one is blanks, which the import keeps, while an
        // empty cell stands for the automatic part.
        for (int c : order)
            cells.push_back(c == info.ZoneDetColumn ? table.HandZoneDetText(row) : table.Text(row, c));
        AddLine(text, cells);
    }

    // Bytes that would also read as UTF-8 (a text such as "\xC3\xA4") go out
    // as UTF-8 with a byte-order mark, so that they read back unchanged.
    Utf8Check check;
    check.Add(text);
    if (check.IsUtf8())
        return "\xEF\xBB\xBF" + Cp1252ToUtf8(text);
    return text;
}

}  // namespace

void WriteTextCsv(const TextRowTable& table, CFile& file)
{
    const std::string bytes = TextCsvBytes(table);
    file.Write(bytes.data(), bytes.size());
}

bool ExportTextCsv(const TextRowTable& table, const std::string& path, PromptMessage& failure)
{
    try {
        DiskFile file;
        file.Open(path, FileMode::CreateWrite);
        WriteTextCsv(table, file);
        file.Close();
        return true;
    } catch (const FileException&) {
        failure = {LoadResString(StrId::SavingTextEntriesAsCsvData), Box::Ok | Box::IconError};
        return false;
    }
}

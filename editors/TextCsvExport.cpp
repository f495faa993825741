/*
 * Writes the text table as a semicolon-separated file. WriteTextCsv builds a heading from the
 * descriptor's column titles plus two resource strings placed where each row holds its type and
 * system address. It then writes one line per row in the same column order, leaving out the
 * zone/detector column in both. The first text line of each row is rebuilt by the table, which
 * changes its line-1 mode, so the mode is saved first and set back at the end. ExportTextCsv wraps
 * this in file creation and turns a FileException into an error prompt.
 */
#include "editors/TextCsvExport.h"

#include <algorithm>
#include <vector>

#include "editors/TextRowTable.h"
#include "platform/DiskFile.h"
#include "platform/Prompt.h"
#include "res/ResString.h"

namespace {

std::string Title(const DlgInfo& info, int column)
{
    const char* title = info.ColumnTitles[column];
    size_t n = 0;
    // A title may fill its whole array without a terminator, so at most TitleSize - 1 characters
    // are taken. If TitleSize were 20, a 30-character title would give 19 characters.
    while (n < DlgInfo::TitleSize - 1 && title[n] != '\0')
        ++n;
    return std::string(title, n);
}

void WriteLine(CFile& file, const std::vector<std::string>& cells)
{
    std::string line;
    // Each cell is copied, so the replacement does not alter the caller's vector.
    for (std::string cell : cells) {
        std::replace(cell.begin(), cell.end(), ';', ',');
        line += cell;
        line += ';';
    }
    line += "\r\n";
    file.Write(line.data(), line.size());
}

}  // namespace

void WriteTextCsv(TextRowTable& table, CFile& file)
{
    const DlgInfo& info = table.Info();
    const int columns = table.DescriptorColumns();
    // Column 0 comes first, then type and system address, then the other descriptor columns. Every
    // row below uses the same order, so cells line up with their titles.
    std::vector<std::string> cells{Title(info, 0), LoadResString(44000), LoadResString(44001)};
    for (int c = 1; c < columns; ++c)
        if (c != info.ZoneDetColumn)
            cells.push_back(Title(info, c));
    WriteLine(file, cells);

    // Building line 1 sets the editor's line-1 mode; the export leaves the
    // mode of the row being edited as it was.
    const uint8_t mode = table.Line1Mode();
    for (int row = 0; row < table.RowCount(); ++row) {
        cells.assign({table.Text(row, 0), table.Text(row, TextRowTable::TypeKey),
                      table.Text(row, TextRowTable::SystemAddressKey)});
        for (int c = 1; c < columns; ++c) {
            if (c == info.ZoneDetColumn)
                continue;
            // The Text1 column is built through BuildLine1Text instead of being read as stored.
            cells.push_back(c == info.Text1Column ? table.BuildLine1Text(row) : table.Text(row, c));
        }
        WriteLine(file, cells);
    }
    table.SetLine1Mode(mode);
}

bool ExportTextCsv(TextRowTable& table, const std::string& path)
{
    try {
        DiskFile file;
        file.Open(path, FileMode::CreateWrite);
        WriteTextCsv(table, file);
        file.Close();
        return true;
    } catch (const FileException&) {
        // Any FileException from opening, writing or closing ends here: the user sees the prompt
        // and the caller gets false.
        ShowPrompt(LoadResString(39007), Box::Ok | Box::IconError);
        return false;
    }
}

#pragma once
// The text table as a ";"-separated file for spreadsheets: a heading line
// with the descriptor's column titles, then one line per row in list order.
// Every cell is followed by ";" (a ";" inside a cell becomes ","), lines end
// in CR LF, texts are written as they are (Windows-1252), without quoting.

#include <string>

class CFile;
class TextRowTable;

// Writes the heading line and the rows. Throws FileException when writing fails.
void WriteTextCsv(TextRowTable& table, CFile& file);

// Creates (or truncates) `path` and writes the table into it. A failure is
// reported with "Saving text entries as CSV data failed!"; false then.
bool ExportTextCsv(TextRowTable& table, const std::string& path);

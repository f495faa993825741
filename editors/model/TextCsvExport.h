#pragma once
// The text table as a ";"-separated file for spreadsheets: a heading line
// with the descriptor's column titles, then one line per row in list order.
// Every cell is followed by ";", lines end in CR LF, texts are written as
// they are (Windows-1252). A cell holding ";" or a quote is quoted (inner
// quotes doubled), so that the text reader takes it back unchanged. The
// zone/detector part has a column of its own, filled only where it was
// typed by hand, and "Text line 1" holds the text part: importing the file
// gives every row back as it was.

#include <string>

class CFile;
class TextRowTable;

// Writes the heading line and the rows. Throws FileException when writing fails.
void WriteTextCsv(const TextRowTable& table, CFile& file);

// Creates (or truncates) `path` and writes the table into it. A failure is
// reported with "Saving text entries as CSV data failed!"; false then.
bool ExportTextCsv(const TextRowTable& table, const std::string& path);

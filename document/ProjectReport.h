#pragma once
// The project report: a title page with the project and customer data, then
// the text table, one row per text entry (address, both display lines, the
// message kind). The same routines print it on a canvas (the printer or the
// preview, in units of 0.1 mm) or write it as plain text with CR LF line
// ends; which one is decided by whether a canvas is given.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contract/DlgInfo.h"
#include "res/StrId.h"

class DatenInterface;

// What the project-data dialog collects for the title page and the footer.
struct ProjectReportData {
    std::string projectName, projectAddress, projectCity;
    std::string customerName, customerAddress, customerCity;
    std::string panelBrand, panelType, saveDate;
};

// The file's last-modification date, "%d.%m.%Y" in local time; empty when the
// file cannot be read (an empty name included).
std::string GetFileDateText(const std::string& path);

// Where a printed report is drawn. Units are 0.1 mm; y grows downwards from
// the top of the page.
class IReportCanvas {
public:
    enum class Font { Courier40, Arial60, Courier45 };
    virtual ~IReportCanvas() = default;
    // False when the font cannot be made: the current font stays.
    virtual bool SelectFont(Font font) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    // Height + external leading of the current font.
    virtual int TextHeight() = 0;
    virtual void DrawText(int x, int y, const std::string& text) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // The printable area of the page.
    virtual int PageLeft() = 0;
    virtual int PageTop() = 0;
    virtual int PageRight() = 0;
    virtual int PageBottom() = 0;
};

class ProjectReport {
public:
    static constexpr int kMargin = 3;  // character units
    static constexpr int kRowsPerPageGuess = 44;
    static constexpr int kLabelWidth = 20;
    static constexpr int kTextRuleWidth = 79;

    // `projectFile`: the project file's path (the page header names its file).
    ProjectReport(DatenInterface& data, const DlgInfo& info, std::string projectFile,
                  ProjectReportData projectData);
    // The report keeps `owned` alive (the data it reads, for a print run that
    // outlives its caller).
    ProjectReport(std::shared_ptr<DatenInterface> owned, const DlgInfo& info, std::string projectFile,
                  ProjectReportData projectData);

    // The page range the printer is offered before the pages are laid out.
    int GuessedLastPage() const;

    // The whole report as text (title page, one header, the headings, all
    // rows, the footer with page 1).
    std::string TextReport();

    // Prints page `page` (from 1). False when the report has no such page.
    // After the page that holds the last row, IsLastPage() is true.
    bool PrintPage(IReportCanvas& canvas, int page);
    bool IsLastPage() const { return m_lastPage; }
    // Lines of the text table on each page after the title pages: the rows
    // a page holds when every entry takes one line.
    int RowsPerPage(IReportCanvas& canvas);
    // Lays the pages out on the canvas and gives their number: the title
    // page, continued on further pages where its fields need them, and the
    // pages of the text table, whose rows are as tall as their longest cell.
    int LayOutPages(IReportCanvas& canvas);
    // Pages of the report with `rowsPerPage` one-line rows a page and one
    // title page: the count before the pages were laid out.
    int PageCount(int rowsPerPage) const;

    // --- Pieces, for the tests.
    static std::string PadBlanks(const std::string& text, size_t width);
    // Zone cell, detector cell and note of text entry `index`.
    std::string ZoneText(uint32_t index);
    std::string DetectorText(uint32_t index);
    std::string NoteText(uint32_t index);
    // The sample texts that size the five columns.
    std::vector<std::string> ColumnSamples();
    // Whether display line 2 stands under display line 1 (each entry takes
    // two lines), as it does on paper too narrow for the five columns side
    // by side. Set by the last laid-out page.
    bool IsWrapped() const { return m_wrapped; }
    // What the last printed page drew: each text with its place and width.
    struct DrawnText {
        int x, y, right, bottom;
        std::string text;
    };
    const std::vector<DrawnText>& LastPageTexts() const { return m_drawn; }

private:
    // Basic operations: the canvas when there is one, else the text.
    void PutText(int x, int line, const std::string& text, bool endOfLine);
    void PutRule(int line, int x1 = 0, int x2 = 0);
    void SkipLines(int n);
    void Select(IReportCanvas::Font font);

    void LayoutColumns();
    // Lines of the text table on a page after the title pages, with the
    // columns laid out.
    int TableLines();
    // The lines of a text at most `width` wide on the canvas: broken after
    // its last word that fits, a word longer than the width after its last
    // character that fits. Nothing of the text is left out.
    std::vector<std::string> WrapText(const std::string& text, int width);
    // The lines of cell k in its column on the canvas; in text mode the cell
    // itself.
    std::vector<std::string> CellLines(int k, const std::string& cell);
    // Draws the cells of a row from the current line, each wrapped in its
    // column, and moves below the row.
    void PutCells(const std::string (&cells)[5], bool endOfLine);
    // The lines of each cell of a row on the canvas, and in `first` the line
    // within the row on which each starts.
    std::array<std::vector<std::string>, 5> RowLines(const std::string (&cells)[5], int (&first)[5]);
    // Lines the row of the cells takes on the canvas.
    int CellsHeight(const std::string (&cells)[5]);
    int LinesPerEntry() const { return m_wrapped ? 2 : 1; }
    void EntryCells(uint32_t index, std::string (&cells)[5]);
    void HeadingCells(std::string (&cells)[5]);
    void PrintTitlePage();
    void PrintPageHeader();
    void PrintColumnHeadings();
    void PrintEntryRow(uint32_t index);
    void PrintFooter(int page);
    void PrintTitleBlock(StrId labelId, int fieldX, const std::string& name, const std::string& address,
                         const std::string& city);
    // Where the fields of the project and customer blocks start on the
    // canvas, given where the title starts.
    int TitleFieldX(int titleX);
    // Where the value of a title-page field at `x` starts on the canvas:
    // after the widest label and a blank, never further than after a label
    // padded to 20 characters.
    int ValueX(int x);
    // The lines of a title-page field's value at `x`; on the canvas a value
    // that would run past the right margin goes on under itself.
    std::vector<std::string> FieldLines(int x, const std::string& value);
    void PutField(int x, StrId label, const std::string& value);
    // Draws a rule across the title page at `y` from its top.
    void PutTitleRule(int x1, int y, int x2);
    // The page header's line at `x`: its label and the project file's name
    // as the user knows it; on the canvas a name longer than the line is
    // cut at the right margin.
    std::string HeaderLine(int x);
    std::vector<int> ZoneParams() const;
    int DetectorParam() const;

    std::shared_ptr<DatenInterface> m_owned;
    DatenInterface& m_data;
    DlgInfo m_info;
    std::string m_projectFile;
    ProjectReportData m_pd;

    IReportCanvas* m_canvas = nullptr;  // none: text mode
    std::string m_text;
    int m_lineHeight = 1;
    int m_charUnit = 1;
    int m_line = 0;  // current line from the top of the page
    std::vector<int> m_tabStops;
    std::vector<size_t> m_widths;
    std::vector<int> m_limits;  // right edge of each column on the canvas
    bool m_wrapped = false;
    std::vector<DrawnText> m_drawn;
    bool m_lastPage = false;

    // The title page runs over as many pages as it needs: while it is laid
    // out nothing is drawn and the tops and bottoms of its texts are kept;
    // then each of its pages draws the part of it from `m_sliceFrom` to
    // `m_sliceTo` (from the top of the whole title).
    bool m_measuring = false;
    std::vector<std::pair<int, int>> m_titleBoxes;
    int m_sliceFrom = 0;
    int m_sliceTo = INT32_MAX;
    // The laid-out pages: where each title page starts, the first entry of
    // each table page, and what they were laid out for.
    std::vector<int> m_titleStarts;
    std::vector<uint32_t> m_tableFirst;
    std::vector<int> m_layoutKey;
};

#include "document/ProjectReport.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/AddressText.h"
#include "model/Code.h"
#include "model/Config.h"
#include "model/DateText.h"
#include "model/DatenInterface.h"
#include "platform/PathText.h"
#include "platform/VersionInfo.h"
#include "res/ResString.h"

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr uint8_t kNoMessageKind = 0xFE;

// The display lines are fixed 20-character arrays that need not end with a null, so the copy stops
// at the first null or after 20 characters.
std::string LineText(const char (&line)[20])
{
    size_t n = 0;
    while (n < sizeof line && line[n] != '\0')
        ++n;
    return std::string(line, n);
}

std::string PadLeft(const std::string& text, size_t width)
{
    // Right-aligns by padding in front; text already as wide or wider comes back unchanged.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The canvas is the caller's and lives only for one call: the report must
// not keep pointing at it afterwards.
class CanvasScope {
public:
    // The slot points at the canvas only for the scope's lifetime, and is reset to null on every
    // exit from the calling method.
    CanvasScope(IReportCanvas*& slot, IReportCanvas& canvas) : m_slot(slot) { m_slot = &canvas; }
    ~CanvasScope() { m_slot = nullptr; }
    CanvasScope(const CanvasScope&) = delete;
    CanvasScope& operator=(const CanvasScope&) = delete;

private:
    IReportCanvas*& m_slot;
};

}  // namespace

std::string GetFileDateText(const std::string& path)
{
    int64_t seconds = 0;
    // An empty path, or a modification time that cannot be read, gives an empty date text.
    if (path.empty() || !FileModificationTime(path, seconds))
        return std::string();
    return LocalDateText(seconds);
}

ProjectReport::ProjectReport(DatenInterface& data, const DlgInfo& info, std::string projectFile,
                             ProjectReportData projectData)
    : m_data(data), m_info(info), m_projectFile(std::move(projectFile)), m_pd(std::move(projectData))
{
}

ProjectReport::ProjectReport(std::shared_ptr<DatenInterface> owned, const DlgInfo& info,
                             std::string projectFile, ProjectReportData projectData)
    : m_owned(std::move(owned)), m_data(*m_owned), m_info(info), m_projectFile(std::move(projectFile)),
      m_pd(std::move(projectData))
{
}

int ProjectReport::GuessedLastPage() const
{
    const uint32_t count = m_data.GetTextCount();
    // A rough page count before any layout: the texts rounded up to whole guessed pages, plus 3.
    // With no texts this gives 3.
    return static_cast<int>((count + kRowsPerPageGuess - 1) / kRowsPerPageGuess) + 3;
}

std::string ProjectReport::PadBlanks(const std::string& text, size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::vector<int> ProjectReport::ZoneParams() const
{
    std::vector<int> params;
    // For each column in the zone range, the first usable address parameter placed in that column
    // is taken. Columns without one are skipped, so the result follows column order.
    for (int c = m_info.ZoneFirstColumn; c < m_info.ZoneEndColumn; ++c)
        for (int i = 0; i < DlgInfo::ParamCount; ++i)
            if (m_info.AddressParams[i].Column == c && IsAddressParamUsable(m_info, i)) {
                params.push_back(i);
                break;
            }
    return params;
}

int ProjectReport::DetectorParam() const
{
    // The descriptor's detector column is 1-based, so column 1 maps to parameter 0. An unusable
    // parameter gives -1, which prints as "/ ".
    const int i = m_info.DetectorColumn - 1;
    return IsAddressParamUsable(m_info, i) ? i : -1;
}

std::string ProjectReport::ZoneText(uint32_t index)
{
    const DeviceTextRecord record = m_data.GetTextItem(index).Record;
    const std::vector<int> params = ZoneParams();
    std::string text;
    // The first zone parameter's radix decides for all parts. With radix 16 the parts follow a
    // single "0x" and have no padding. Otherwise each part has at least two decimal digits: parts
    // 3 and 12 give "0312 ".
    const bool hex = !params.empty() && m_info.SpinRanges[params.front()].Radix == 16;
    if (hex)
        text = "0x";
    for (int i : params) {
        char part[32];
        const uint64_t value = AddressPartValue(record, m_info.AddressParams[i]);
        if (hex)
            std::snprintf(part, sizeof part, "%" PRIX64, value);
        else
            std::snprintf(part, sizeof part, "%.2" PRIu64, value);
        text += part;
    }
    return text + " ";
}

std::string ProjectReport::DetectorText(uint32_t index)
{
    const int param = DetectorParam();
    if (param < 0)
        return "/ ";
    const DeviceTextRecord record = m_data.GetTextItem(index).Record;
    const uint64_t value = AddressPartValue(record, m_info.AddressParams[param]);
    // For protocol 0, a record whose byte 5 is 4 and whose detector value is 0 gets the extra
    // resource text in place of the number.
    if (m_data.GetConfigRecord()->Protocol == 0 && record.Byte(5) == 4 && value == 0)
        return "/ " + LoadResString(StrId::Ae37019);
    char part[40];
    if (m_info.SpinRanges[param].Radix == 16)
        std::snprintf(part, sizeof part, "0x%" PRIX64, value);
    else
        std::snprintf(part, sizeof part, "%" PRIu64, value);
    return std::string("/ ") + part;
}

std::string ProjectReport::NoteText(uint32_t index)
{
    const uint8_t kind = m_data.GetTextItem(index).Record.IndexByte;
    // A kind byte equal to kNoMessageKind leaves the note cell empty.
    return kind == kNoMessageKind ? std::string() : MessageKindToIndex(kind);
}

std::vector<std::string> ProjectReport::ColumnSamples()
{
    std::string zone;
    for (int i : ZoneParams()) {
        char part[16];
        std::snprintf(part, sizeof part, "%d", static_cast<int>(m_info.SpinRanges[i].Max));
        zone += part;
    }
    zone += ' ';
    const std::string gruppe = "  Gruppe ";
    // The zone sample joins each zone parameter's maximum. It replaces "  Gruppe " when it is
    // longer, in characters or, with a canvas, in drawn width. The display-line samples are 22
    // 'W's each, a wide worst case.
    bool takeZone = zone.size() > gruppe.size();
    if (m_canvas != nullptr)
        takeZone = takeZone || m_canvas->TextWidth(zone) > m_canvas->TextWidth(gruppe);
    return {takeZone ? zone : gruppe, "/ Melder  ", std::string(22, 'W'), std::string(22, 'W'),
            MessageKindToIndex(0x13)};
}

void ProjectReport::LayoutColumns()
{
    // One slot per column of the descriptor's address and text columns; the
    // report fills the first five.
    const int zoneCount = std::max(0, m_info.ZoneEndColumn - m_info.ZoneFirstColumn);
    // There are at least five slots, and more when there are many zone columns, but only the first
    // five are measured and placed.
    const size_t columns = std::max<size_t>(5, static_cast<size_t>(zoneCount) + 4);
    m_tabStops.assign(columns, 0);
    m_widths.assign(columns, 0);
    m_limits.assign(columns, INT32_MAX);
    m_wrapped = false;
    const std::vector<std::string> samples = ColumnSamples();
    for (size_t k = 0; k < samples.size(); ++k)
        m_widths[k] = samples[k].size();
    // In text mode m_charUnit is 1, so only the character counts in m_widths matter and the tab
    // stops stay 0.
    int x = (kMargin + 1) * m_charUnit;
    if (m_canvas == nullptr)
        return;  // text mode: only the character counts matter

    // The columns come from the page's printable width. When the five do
    // not fit side by side, display line 2 goes under display line 1; a
    // column that still does not fit is shortened, never left out.
    x += m_canvas->PageLeft();
    const int right = m_canvas->PageRight() - kMargin * m_charUnit;
    std::vector<int> natural;
    int total = 0;
    for (const std::string& sample : samples) {
        natural.push_back(m_canvas->TextWidth(sample));
        total += natural.back();
    }
    m_tabStops[0] = x;
    m_tabStops[1] = x + natural[0];
    m_tabStops[2] = m_tabStops[1] + natural[1];
    // When all five fit, each column is limited by the next column's stop, and the note is limited
    // by the right margin.
    if (x + total <= right) {
        m_tabStops[3] = m_tabStops[2] + natural[2];
        m_tabStops[4] = m_tabStops[3] + natural[3];
        for (size_t k = 0; k + 1 < samples.size(); ++k)
            m_limits[k] = m_tabStops[k + 1];
        m_limits[4] = right;
        return;
    }
    m_wrapped = true;
    m_tabStops[3] = m_tabStops[2];
    m_tabStops[4] = m_tabStops[2] + natural[2];
    if (m_tabStops[4] + natural[4] > right)
        m_tabStops[4] = std::max(m_tabStops[2] + 4 * m_charUnit, right - natural[4]);
    m_limits[0] = m_tabStops[1];
    m_limits[1] = m_tabStops[2];
    m_limits[2] = m_tabStops[4];
    m_limits[3] = m_tabStops[4];  // clear of a note that takes two lines
    m_limits[4] = right;
}

std::vector<std::string> ProjectReport::WrapText(const std::string& text, int width)
{
    // Text that fits is returned whole, trailing blanks included.
    if (m_canvas->TextWidth(text) <= width)
        return {text};
    // Trailing blanks only pad the columns.
    std::string rest = TrimRight(text);
    std::vector<std::string> lines;
    for (;;) {
        auto fits = [&](size_t n) { return m_canvas->TextWidth(rest.substr(0, n)) <= width; };
        if (rest.empty() || fits(rest.size())) {
            lines.push_back(rest);
            return lines;
        }
        // The longest start of the rest that fits, at least one character,
        // cut after its last word where it has one (blanks that align the
        // text are no word's end).
        size_t n = 1;
        // A binary search over prefix lengths 2 to size-1 finds the longest prefix that fits. n
        // stays 1 when none does, so every line takes at least one character and the loop always
        // moves on.
        for (size_t lo = 2, hi = rest.size() - 1; lo <= hi;) {
            const size_t mid = lo + (hi - lo) / 2;
            if (fits(mid)) {
                n = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // rfind from n finds a blank at or before the cut. It is used only when it lies after the
        // first non-blank, so leading alignment blanks never count as a word break. With "AB CD"
        // and n of 4, the cut moves to 2.
        const size_t blank = rest.rfind(' ', n);
        const size_t first = rest.find_first_not_of(' ');
        if (blank != std::string::npos && first != std::string::npos && blank > first)
            n = blank;
        lines.push_back(TrimRight(rest.substr(0, n)));
        // Blanks after the cut are dropped so the next line starts with a word; a rest of only
        // blanks becomes empty and ends the loop.
        rest.erase(0, std::min(rest.find_first_not_of(' ', n), rest.size()));
        if (rest.empty())
            return lines;
    }
}

std::vector<std::string> ProjectReport::CellLines(int k, const std::string& cell)
{
    if (m_canvas == nullptr)
        return {cell};
    const auto column = static_cast<size_t>(k);
    // Each cell may use the room between its own tab stop and its column's limit.
    return WrapText(cell, m_limits[column] - m_tabStops[column]);
}

std::array<std::vector<std::string>, 5> ProjectReport::RowLines(const std::string (&cells)[5],
                                                                int (&first)[5])
{
    std::array<std::vector<std::string>, 5> lines;
    for (int k = 0; k < 5; ++k) {
        lines[static_cast<size_t>(k)] = CellLines(k, cells[k]);
        // Display line 2 under display line 1 starts below all of its lines.
        first[k] = m_wrapped && k == 3 ? std::max<int>(1, static_cast<int>(lines[2].size())) : 0;
    }
    return lines;
}

int ProjectReport::CellsHeight(const std::string (&cells)[5])
{
    int first[5];
    const std::array<std::vector<std::string>, 5> lines = RowLines(cells, first);
    // A row is never shorter than LinesPerEntry; otherwise it is as tall as its deepest column.
    int height = LinesPerEntry();
    for (int k = 0; k < 5; ++k)
        height = std::max(height, first[k] + static_cast<int>(lines[static_cast<size_t>(k)].size()));
    return height;
}

void ProjectReport::PutCells(const std::string (&cells)[5], bool endOfLine)
{
    if (m_canvas == nullptr) {
        // In text mode the five cells run on one text line, and only the last cell ends it.
        for (int k = 0; k < 5; ++k)
            PutText(0, m_line, cells[k], endOfLine && k == 4);
        m_line += LinesPerEntry();
        return;
    }
    int first[5];
    const std::array<std::vector<std::string>, 5> lines = RowLines(cells, first);
    int height = LinesPerEntry();
    for (int k = 0; k < 5; ++k) {
        const std::vector<std::string>& cell = lines[static_cast<size_t>(k)];
        for (size_t j = 0; j < cell.size(); ++j)
            PutText(m_tabStops[static_cast<size_t>(k)], m_line + first[k] + static_cast<int>(j), cell[j],
                    false);
        height = std::max(height, first[k] + static_cast<int>(cell.size()));
    }
    m_line += height;
}

void ProjectReport::Select(IReportCanvas::Font font)
{
    if (m_canvas == nullptr)
        return;
    m_canvas->SelectFont(font);
    // The line height is the text height plus 8, and the character unit is the width of "W" plus
    // 2, each at least 1. Both change with every font selected.
    m_lineHeight = std::max(1, m_canvas->TextHeight() + 8);
    m_charUnit = std::max(1, m_canvas->TextWidth("W") + 2);
}

void ProjectReport::PutText(int x, int line, const std::string& text, bool endOfLine)
{
    if (m_canvas == nullptr) {
        m_text += text;
        if (endOfLine)
            m_text += kCrLf;
        return;
    }
    const int top = line * m_lineHeight;  // from the top of the page, or of the whole title
    // While measuring, nothing is drawn: each text's vertical box is recorded so that LayOutPages
    // can split the title.
    if (m_measuring) {
        m_titleBoxes.emplace_back(top, top + m_canvas->TextHeight());
        return;
    }
    // Text outside the slice [m_sliceFrom, m_sliceTo) is skipped. Text inside it is moved up by
    // m_sliceFrom, so a title part that starts a slice lands at PageTop. Every drawn text's
    // rectangle is kept in m_drawn.
    if (top < m_sliceFrom || top >= m_sliceTo || text.empty())
        return;
    const int y = m_canvas->PageTop() + top - m_sliceFrom;
    m_canvas->DrawText(x, y, text);
    m_drawn.push_back({x, y, x + m_canvas->TextWidth(text), y + m_canvas->TextHeight(), text});
}

void ProjectReport::PutTitleRule(int x1, int y, int x2)
{
    // Rules follow the same slice as texts, and are skipped while measuring.
    if (m_measuring || y < m_sliceFrom || y >= m_sliceTo)
        return;
    const int top = m_canvas->PageTop() + y - m_sliceFrom;
    m_canvas->DrawLine(x1, top, x2, top);
}

void ProjectReport::PutRule(int line, int x1, int x2)
{
    if (m_canvas == nullptr) {
        m_text += kCrLf + std::string(kTextRuleWidth, '-') + kCrLf;
        return;
    }
    // A span of 0 to 0 means the whole width between the margins.
    if (x1 == 0 && x2 == 0) {
        x1 = m_canvas->PageLeft() + kMargin * m_charUnit;
        x2 = m_canvas->PageRight() - kMargin * m_charUnit;
    }
    // The rule is drawn halfway down its line.
    PutTitleRule(x1, line * m_lineHeight + m_lineHeight / 2, x2);
}

void ProjectReport::SkipLines(int n)
{
    if (m_canvas == nullptr) {
        // Text mode shrinks blank lines to n/4 line ends, at least one, plus one more: 12 gives 4
        // and 6 gives 3.
        for (int i = 0; i < std::max(n / 4, 1) + 1; ++i)
            m_text += kCrLf;
        return;
    }
    m_line += n;
}

namespace {

// A field of the title page: its label and its value.
struct TitleField {
    StrId label;
    // The value refers into the ProjectReportData it was taken from, and is valid only while that
    // data lives.
    const std::string& value;
};

// The fields of the project block and of the customer block, in print order.
std::array<TitleField, 6> BlockFields(const ProjectReportData& pd)
{
    return {{{StrId::Name37012, pd.projectName},
             {StrId::Address, pd.projectAddress},
             {StrId::City, pd.projectCity},
             {StrId::Name37012, pd.customerName},
             {StrId::Address, pd.customerAddress},
             {StrId::City, pd.customerCity}}};
}

// The fields under the blocks, at the margin.
std::array<TitleField, 3> PanelFields(const ProjectReportData& pd)
{
    return {{{StrId::PanelBrand, pd.panelBrand},
             {StrId::PanelType, pd.panelType},
             {StrId::Created, pd.saveDate}}};
}

}  // namespace

int ProjectReport::ValueX(int x)
{
    int widest = 0;
    for (StrId label :
         {StrId::Name37012, StrId::Address, StrId::City, StrId::PanelBrand, StrId::PanelType, StrId::Created})
        widest = std::max(widest, m_canvas->TextWidth(LoadResString(label) + " "));
    // Values start after the widest label plus a blank, but no farther out than the width of
    // kLabelWidth blanks.
    return x + std::min(widest, m_canvas->TextWidth(std::string(kLabelWidth, ' ')));
}

std::vector<std::string> ProjectReport::FieldLines(int x, const std::string& value)
{
    const int right = m_canvas->PageRight() - kMargin * m_charUnit;
    // A value wraps between its start and the right margin.
    return WrapText(value, right - ValueX(x));
}

void ProjectReport::PutField(int x, StrId label, const std::string& value)
{
    if (m_canvas == nullptr) {
        // Text mode pads the label to kLabelWidth characters and puts the whole value on the same
        // line.
        PutText(x, m_line++, PadBlanks(LoadResString(label), kLabelWidth) + value, true);
        return;
    }
    // The label, and the value in lines of its own, all of them from where
    // the first one starts.
    PutText(x, m_line, LoadResString(label), false);
    const int valueX = ValueX(x);
    for (const std::string& line : FieldLines(x, value))
        PutText(valueX, m_line++, line, true);
}

int ProjectReport::TitleFieldX(int titleX)
{
    // Where the title starts, unless the longest field would run past the
    // right margin from there: then as far left as it needs, but clear of
    // the blocks' labels on their first line. A field too long even then is
    // wrapped.
    const int margin = m_canvas->PageLeft() + kMargin * m_charUnit;
    const int right = m_canvas->PageRight() - kMargin * m_charUnit;
    int clear = margin;
    for (StrId label : {StrId::Project, StrId::Customer})
        clear = std::max(clear, margin + m_canvas->TextWidth(LoadResString(label) + " "));
    int longest = 0;
    for (const TitleField& f : BlockFields(m_pd))
        longest = std::max(longest, ValueX(0) + m_canvas->TextWidth(f.value));
    // The clear position wins over the title's start, so a very long field may still wrap.
    return std::max(clear, std::min(titleX, right - longest));
}

void ProjectReport::PrintTitleBlock(StrId labelId, int fieldX, const std::string& name,
                                    const std::string& address, const std::string& city)
{
    const int margin = (m_canvas ? m_canvas->PageLeft() : 0) + kMargin * m_charUnit;
    const std::string label = LoadResString(labelId);
    PutText(margin, m_line, label, false);
    const int labelLine = m_line;
    PutField(fieldX, StrId::Name37012, name);
    if (m_canvas == nullptr)
        PutRule(m_line);
    else
        PutTitleRule(margin, (labelLine + 1) * m_lineHeight - 4, margin + m_canvas->TextWidth(label));
    PutField(fieldX, StrId::Address, address);
    PutField(fieldX, StrId::City, city);
}

void ProjectReport::PrintTitlePage()
{
    const std::string title = LoadResString(StrId::FatTextInformation);
    int titleX = 0;
    int titleWidth = 0;
    if (m_canvas != nullptr) {
        Select(IReportCanvas::Font::Arial60);
        titleWidth = m_canvas->TextWidth(title);
        titleX = (m_canvas->PageLeft() + m_canvas->PageRight() - titleWidth) / 2;
    }
    Select(IReportCanvas::Font::Courier45);
    const int margin = (m_canvas ? m_canvas->PageLeft() : 0) + kMargin * m_charUnit;
    const int fieldX = m_canvas != nullptr ? TitleFieldX(titleX) : margin;

    // The blank lines between the blocks shrink on a page too short for
    // them; a title longer than the page goes on on the next one.
    int skips[4] = {12, 6, 6, 6};
    if (m_canvas != nullptr) {
        int fieldLines = 0;
        for (const TitleField& f : BlockFields(m_pd))
            fieldLines += static_cast<int>(FieldLines(fieldX, f.value).size());
        for (const TitleField& f : PanelFields(m_pd))
            fieldLines += static_cast<int>(FieldLines(margin, f.value).size());
        // The room is the page's line count minus the fixed lines: two for the title, one per
        // field line and one more. When it is less than the 24 wanted blank lines, the first three
        // skips shrink in proportion and the last is dropped; a room of 12 gives 6, 3, 3 and 0.
        const int lines = (m_canvas->PageBottom() - m_canvas->PageTop()) / m_lineHeight;
        const int fixedLines = 2 + fieldLines + 1;
        const int room = std::max(0, lines - fixedLines);
        if (room < skips[0] + skips[1] + skips[2]) {
            const int wanted = skips[0] + skips[1] + skips[2];
            for (int i = 0; i < 3; ++i)
                skips[i] = skips[i] * room / wanted;
            skips[3] = 0;
        }
    }
    Select(IReportCanvas::Font::Arial60);
    // Line numbering restarts at 0 for each pass over the title, whether measuring or drawing.
    m_line = 0;
    if (m_canvas != nullptr) {
        PutText(titleX, m_line, title, false);
        PutRule(m_line + 1, titleX, titleX + titleWidth);
        m_line += 2;
    } else {
        PutText(0, 0, title, false);
        PutRule(0);
    }
    SkipLines(skips[0]);
    Select(IReportCanvas::Font::Courier45);
    PrintTitleBlock(StrId::Project, fieldX, m_pd.projectName, m_pd.projectAddress, m_pd.projectCity);
    SkipLines(skips[1]);
    PrintTitleBlock(StrId::Customer, fieldX, m_pd.customerName, m_pd.customerAddress, m_pd.customerCity);
    SkipLines(skips[2]);
    for (const TitleField& f : PanelFields(m_pd))
        PutField(margin, f.label, f.value);
    SkipLines(skips[3]);
}

std::string ProjectReport::HeaderLine(int x)
{
    const size_t slash = m_projectFile.find_last_of("/\\");
    // The name as the file system holds it, in the report's own characters.
    const std::string name = PathToMessageText(slash == std::string::npos ? m_projectFile
                                                                          : m_projectFile.substr(slash + 1));
    const std::string line = PadBlanks(LoadResString(StrId::FatTextData), kLabelWidth) + name;
    if (m_canvas == nullptr)
        return line;
    // A name longer than the line is cut where it meets the margin.
    const int width = m_canvas->PageRight() - kMargin * m_charUnit - x;
    if (m_canvas->TextWidth(line) <= width)
        return line;
    const std::string mark = "\x85";
    std::string cut = line;
    // Characters are removed from the end until the line plus the mark fits, always keeping at
    // least one character.
    while (cut.size() > 1 && m_canvas->TextWidth(cut + mark) > width)
        cut.pop_back();
    return cut + mark;
}

void ProjectReport::PrintPageHeader()
{
    Select(IReportCanvas::Font::Courier40);
    const int left = m_canvas ? m_canvas->PageLeft() : 0;
    const int x = left + kMargin * m_charUnit;
    PutText(x, m_line++, HeaderLine(x), true);
    const int inset = (kMargin - 2) * m_charUnit;
    if (m_canvas != nullptr)
        PutRule(m_line++, left + inset, m_canvas->PageRight() - inset);
    else
        PutRule(m_line);
}

void ProjectReport::HeadingCells(std::string (&cells)[5])
{
    auto title = [this](int column) {
        // A column outside the descriptor's titles gives an empty heading. strnlen bounds the
        // title, which may fill TitleSize without a null.
        if (column < 0 || column >= DlgInfo::TitleCount)
            return std::string();
        const char* t = m_info.ColumnTitles[column];
        return std::string(t, strnlen(t, DlgInfo::TitleSize));
    };
    cells[0] = PadLeft(LoadResString(StrId::Zone37002), m_widths[0]);
    cells[1] = PadBlanks("/ " + LoadResString(StrId::Det), m_widths[1]);
    cells[2] = PadBlanks(title(m_info.Text1Column), m_widths[2]);
    cells[3] = PadBlanks(title(m_info.Text2Column), m_widths[3]);
    cells[4] = PadBlanks(LoadResString(StrId::Note37004), m_widths[4]);
}

void ProjectReport::PrintColumnHeadings()
{
    std::string cells[5];
    HeadingCells(cells);
    PutCells(cells, false);
    PutRule(m_line++);
}

void ProjectReport::EntryCells(uint32_t index, std::string (&cells)[5])
{
    const TextItem item = m_data.GetTextItem(index);
    cells[0] = PadLeft(ZoneText(index), m_widths[0]);
    cells[1] = PadBlanks(DetectorText(index), m_widths[1]);
    cells[2] = PadBlanks(LineText(item.Record.Line1), m_widths[2]);
    cells[3] = PadBlanks(LineText(item.Record.Line2), m_widths[3]);
    cells[4] = PadBlanks(NoteText(index), m_widths[4]);
}

void ProjectReport::PrintEntryRow(uint32_t index)
{
    std::string cells[5];
    EntryCells(index, cells);
    PutCells(cells, true);
}

void ProjectReport::PrintFooter(int page)
{
    Select(IReportCanvas::Font::Courier40);
    char pageText[64];
    std::snprintf(pageText, sizeof pageText, "%s %d", LoadResString(StrId::Page).c_str(), page);
    const std::string date = PadBlanks(m_pd.saveDate, kLabelWidth);
    if (m_canvas == nullptr) {
        PutRule(0);
        PutText(0, 0, date, false);
        PutText(0, 0, pageText, true);
        return;
    }
    const int lines = (m_canvas->PageBottom() - m_canvas->PageTop()) / m_lineHeight;
    const int inset = (kMargin - 2) * m_charUnit;
    // The footer sits three lines above the page bottom: first the rule, then the date at the left
    // margin and the page text ending at the right margin.
    m_line = lines - 3;
    PutRule(m_line++, m_canvas->PageLeft() + inset, m_canvas->PageRight() - inset);
    PutText(m_canvas->PageLeft() + kMargin * m_charUnit, m_line, date, false);
    const int right = m_canvas->PageRight() - kMargin * m_charUnit;
    PutText(right - m_canvas->TextWidth(pageText), m_line, pageText, true);
}

std::string ProjectReport::TextReport()
{
    m_canvas = nullptr;
    m_text.clear();
    // Unit measures make the layout count characters; with no canvas, every line position is
    // ignored.
    m_lineHeight = m_charUnit = 1;
    LayoutColumns();
    PrintTitlePage();
    PrintPageHeader();
    PrintColumnHeadings();
    const uint32_t count = m_data.GetTextCount();
    for (uint32_t i = 0; i < count; ++i)
        PrintEntryRow(i);
    PrintFooter(1);
    return m_text;
}

int ProjectReport::TableLines()
{
    // The page header takes two lines, the column headings their lines and a
    // rule; five lines stay free for the footer.
    std::string cells[5];
    HeadingCells(cells);
    // Two header lines, the headings' own height and one rule. The result is always at least 1.
    const int usedLines = 2 + CellsHeight(cells) + 1;
    const int height = m_canvas->PageBottom() - m_canvas->PageTop();
    return std::max(1, (height - (usedLines + 5) * m_lineHeight) / m_lineHeight);
}

int ProjectReport::RowsPerPage(IReportCanvas& canvas)
{
    const CanvasScope scope(m_canvas, canvas);
    Select(IReportCanvas::Font::Courier40);
    LayoutColumns();
    // Rows of the minimum height only; LayOutPages counts the lines each row really takes.
    return std::max(1, TableLines() / LinesPerEntry());
}

int ProjectReport::LayOutPages(IReportCanvas& canvas)
{
    const CanvasScope scope(m_canvas, canvas);
    // What the pages depend on: the page and the fonts' measures.
    std::vector<int> key = {canvas.PageLeft(), canvas.PageTop(), canvas.PageRight(), canvas.PageBottom()};
    for (IReportCanvas::Font font :
         {IReportCanvas::Font::Courier40, IReportCanvas::Font::Arial60, IReportCanvas::Font::Courier45}) {
        Select(font);
        key.push_back(canvas.TextWidth("Wil 0123456789 ABC abc"));
        key.push_back(canvas.TextHeight());
    }
    if (key == m_layoutKey)
        return static_cast<int>(m_titleStarts.size() + m_tableFirst.size());

    // The title: a page ends before the first text that would cross its
    // bottom.
    m_measuring = true;
    m_titleBoxes.clear();
    LayoutColumns();
    PrintTitlePage();
    m_measuring = false;
    std::sort(m_titleBoxes.begin(), m_titleBoxes.end());
    const int height = canvas.PageBottom() - canvas.PageTop();
    m_titleStarts.assign(1, 0);
    // A new title page starts at a box's top when the box's bottom lies more than a page height
    // below the current page's start. The top check keeps a box taller than a page from giving an
    // empty page.
    for (const auto& [top, bottom] : m_titleBoxes)
        if (bottom - m_titleStarts.back() > height && top > m_titleStarts.back())
            m_titleStarts.push_back(top);

    // The text table: as many rows as their lines leave room for.
    Select(IReportCanvas::Font::Courier40);
    LayoutColumns();
    const int room = TableLines();
    std::string cells[5];
    m_tableFirst.clear();
    const uint32_t count = m_data.GetTextCount();
    // used starts at room, so the first row always opens a page. A row taller than the room still
    // gets a page of its own.
    int used = room;
    for (uint32_t i = 0; i < count; ++i) {
        EntryCells(i, cells);
        const int lines = CellsHeight(cells);
        if (used + lines > room) {
            m_tableFirst.push_back(i);
            used = 0;
        }
        used += lines;
    }
    m_layoutKey = key;
    return static_cast<int>(m_titleStarts.size() + m_tableFirst.size());
}

bool ProjectReport::PrintPage(IReportCanvas& canvas, int page)
{
    m_lastPage = false;
    m_drawn.clear();
    const uint32_t count = m_data.GetTextCount();
    if (page < 1)
        return false;
    LayOutPages(canvas);
    const CanvasScope scope(m_canvas, canvas);
    m_line = 0;
    const auto titlePages = static_cast<int>(m_titleStarts.size());
    if (page <= titlePages) {
        m_sliceFrom = m_titleStarts[static_cast<size_t>(page - 1)];
        // The last title page's slice has no lower end, so the rest of the title goes on it.
        m_sliceTo = page < titlePages ? m_titleStarts[static_cast<size_t>(page)] : INT32_MAX;
        LayoutColumns();
        PrintTitlePage();
        m_sliceFrom = 0;
        m_sliceTo = INT32_MAX;
        // Without text entries the title is the whole report.
        m_lastPage = count == 0 && page == titlePages;
        return true;
    }
    const auto table = static_cast<size_t>(page - titlePages - 1);
    // A page past the last table page gives false and marks the end.
    if (table >= m_tableFirst.size()) {
        m_lastPage = true;
        return false;
    }
    Select(IReportCanvas::Font::Courier40);
    LayoutColumns();
    PrintPageHeader();
    PrintColumnHeadings();
    // A table page runs up to the next page's first row, or up to the end for the last page.
    const uint32_t end = table + 1 < m_tableFirst.size() ? m_tableFirst[table + 1] : count;
    for (uint32_t i = m_tableFirst[table]; i < end; ++i)
        PrintEntryRow(i);
    if (end == count) {
        PutRule(m_line);  // under the last row
        m_lastPage = true;
    }
    PrintFooter(page);
    return true;
}

int ProjectReport::PageCount(int rowsPerPage) const
{
    const uint64_t rows = static_cast<uint64_t>(std::max(1, rowsPerPage));
    // One title page plus the table pages at the given rows per page, rounded up. The sum is done
    // in 64 bits and capped at INT32_MAX; a rows value below 1 counts as 1.
    const uint64_t tablePages = (uint64_t{m_data.GetTextCount()} + rows - 1) / rows;
    return static_cast<int>(std::min<uint64_t>(tablePages + 1, INT32_MAX));
}

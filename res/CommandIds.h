#pragma once
// Command ids of the main menu, the tool bar and the accelerators, in the
// program's classic numbering. wx window and menu ids must stay below 32767,
// so the user interface maps them with WxId and back with CmdFromWx.

namespace Cmd {
// File
constexpr int FileNewMenu = 32774;  // the menu's "New": nothing handles it
constexpr int FileNew = 57600;      // tool bar and Ctrl+N
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintPreview = 57609;
constexpr int FileMru1 = 57616;  // first of the eight recent files
constexpr int FileMruCount = 8;
constexpr int AppExit = 57665;
// Configuration
constexpr int TextData = 32775;
constexpr int SystemConfig = 32776;
constexpr int CodeTable = 32777;
constexpr int DocumentData = 32778;  // no menu entry
constexpr int CompanyName = 32779;
constexpr int Info = 32780;
constexpr int GsmConfig = 32814;
constexpr int SystemOnyx = 32819;
constexpr int Espa = 32821;
// Language
constexpr int LangGerman = 32812;
constexpr int LangEnglish = 32813;
constexpr int LangDutch = 32824;
constexpr int LangItalian = 32825;
constexpr int LangCzech = 32827;
constexpr int LangDanish = 32829;
constexpr int LangFrench = 32834;
constexpr int LangRomanian = 32835;
// Transfer
constexpr int DownloadConfig = 32787;
constexpr int FirmwareDownload = 32788;
constexpr int PcSettings = 32791;
constexpr int UploadConfig = 32795;
constexpr int EventMemory = 32816;
constexpr int LinkTest = 32789;  // the view's: no menu entry, tool bar button or accelerator sends it
// View
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
// Help
constexpr int HelpIndex = 57667;  // the menu's "&Help"
constexpr int HelpF1 = 57670;     // F1
constexpr int About = 57664;
// Editing accelerators and pane switching
constexpr int EditUndo = 57643;
constexpr int EditCut = 57635;
constexpr int EditCopy = 57634;
constexpr int EditPaste = 57637;
constexpr int NextPane = 59408;
constexpr int PrevPane = 59409;
// The comment editor's date/time menu
constexpr int CommentDateTime = 32783;
constexpr int CommentDateOnly = 32784;
constexpr int CommentTimeOnly = 32785;
constexpr int CommentTimeDate = 32786;
}

namespace Cmd {
// 32768..32999 -> 20000..20231, 57344..59999 -> 22000..24655 (clear of wx's
// own ids 4999..5999).
constexpr int kWxLow = 20000;
constexpr int kWxHigh = 22000;
constexpr int kWxLast = 24655;

constexpr int WxId(int cmd)
{
    if (cmd >= 32768 && cmd < 33000)
        return kWxLow + (cmd - 32768);
    if (cmd >= 57344 && cmd < 60000)
        return kWxHigh + (cmd - 57344);
    return cmd;
}

constexpr int CmdFromWx(int id)
{
    if (id >= kWxLow && id < kWxLow + 232)
        return 32768 + (id - kWxLow);
    if (id >= kWxHigh && id <= kWxLast)
        return 57344 + (id - kWxHigh);
    return id;
}

static_assert(CmdFromWx(WxId(FileMru1 + 7)) == FileMru1 + 7);
static_assert(CmdFromWx(WxId(LangRomanian)) == LangRomanian);
static_assert(WxId(NextPane) <= kWxLast && WxId(FileNewMenu) < kWxHigh);
}

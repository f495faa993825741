/*
 * Maps a command number to its fixed English help line. The recent-file entries are checked first
 * by range, since they form a block of numbers rather than single cases. Every other command is
 * matched in the switch. Any number the switch does not list gets an empty string.
 */
#include "app/CommandHelp.h"

#include "res/CommandIds.h"

namespace CommandHelp {

const char* Line(int cmd)
{
    // All recent-file entries share one line. With a count of four, for example, FileMru1 to
    // FileMru1 + 3 match and FileMru1 + 4 does not.
    if (cmd >= Cmd::FileMru1 && cmd < Cmd::FileMru1 + Cmd::FileMruCount)
        return "Open this project file";
    switch (cmd) {
    // The menu's New entry and the tool bar's New button have different numbers but share this
    // line.
    case Cmd::FileNewMenu:
    case Cmd::FileNew: return "Create a new project";
    case Cmd::FileOpen: return "Open an existing project file";
    case Cmd::FileSave: return "Save the project";
    case Cmd::FileSaveAs: return "Save the project under a new name";
    case Cmd::FileClose: return "Close the project";
    case Cmd::FilePrint: return "Print the project's text information";
    case Cmd::FilePrintPreview: return "Show the printed pages on the screen";
    case Cmd::FilePrintSetup: return "Choose the printer, the paper and its orientation";
    case Cmd::AppExit: return "Quit the program; asks to save a changed project";
    case Cmd::TextData: return "Edit the texts of the zones and detectors";
    case Cmd::CompanyName: return "Edit the idle display lines and the company logo";
    case Cmd::CodeTable: return "Edit the code table: panel codes and what the FAT does with them";
    case Cmd::SystemConfig: return "Edit the system configuration";
    case Cmd::Info: return "Edit the comment of the project";
    case Cmd::SystemOnyx: return "Edit the System Onyx settings";
    case Cmd::GsmConfig: return "Edit the GSM configuration";
    case Cmd::Espa: return "Edit the ESPA settings";
    case Cmd::LangGerman: return "Use the German system and event texts for the FAT";
    case Cmd::LangEnglish: return "Use the English system and event texts for the FAT";
    case Cmd::LangFrench: return "Use the French system and event texts for the FAT";
    case Cmd::LangDutch: return "Use the Dutch system and event texts for the FAT";
    case Cmd::LangItalian: return "Use the Italian system and event texts for the FAT";
    case Cmd::LangCzech: return "Use the Czech system and event texts for the FAT";
    case Cmd::LangDanish: return "Use the Danish system and event texts for the FAT";
    case Cmd::LangRomanian: return "Use the Romanian system and event texts for the FAT";
    case Cmd::DownloadConfig: return "Download the project into the FAT";
    case Cmd::UploadConfig: return "Read the configuration of the FAT into a new project file";
    case Cmd::FirmwareDownload: return "Download a firmware file into the FAT";
    case Cmd::EventMemory: return "Read and show the event memory of the FAT";
    case Cmd::PcSettings: return "Choose the serial port and its settings";
    case Cmd::ViewToolbar: return "Show or hide the tool bar";
    case Cmd::ViewStatusBar: return "Show or hide the status bar";
    case Cmd::HelpIndex: return "Open the help";
    case Cmd::About: return "Show the program's version and maker";
    // A command without a line gets an empty string, never null, so callers can build a string
    // from the result directly.
    default: return "";
    }
}

}

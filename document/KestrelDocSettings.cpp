// The document's program settings: "kestrel.ini" beside the program and the
// two last folders in the per-user store.
#include <cstdio>

#include "document/KestrelDoc.h"
#include "platform/Prompt.h"
#include "res/ResString.h"

namespace {

// Key names of the settings file's common section, and the per-user store key that holds the two
// last folders.
const char kCommon[] = "Common";
const char kPortPath[] = "PortPath";
const char kUserKey[] = "Software\\Norvik\\Kestrel-Win";

// The section of one protocol's column widths; protocol 3, for example, gives "Kanta03".
std::string ProtocolSection(uint8_t protocol)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "Kanta%.2d", protocol);
    return buf;
}

// The width keys run from "Spalte 0" to "Spalte 11", one per column.
std::string ColumnKey(int i)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "Spalte %d", i);
    return buf;
}

// The folder part of a path, with its trailing separator.
std::string FolderOf(const std::string& path)
{
    // Both kinds of slash count. "C:\a\b.fat" gives "C:\a\", while a bare "b.fat" gives an empty
    // folder.
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}

void CKestrelDoc::ReadSettings()
{
    int32_t port = 1;
    // A port value that does not parse falls back to 1. The result is cut to uint8_t, so 257
    // becomes 1.
    if (!ParseSettingsInt(m_IniFile.GetString(kCommon, "Port", "1"), port))
        port = 1;
    m_Settings.Port = static_cast<uint8_t>(port);
    m_Settings.PortPath = m_IniFile.GetString(kCommon, kPortPath, "");
    m_Settings.Baud = m_IniFile.GetInt(kCommon, "Baud", 57600);
    std::string parity = m_IniFile.GetString(kCommon, "Parity", "n");
    // Only the first character of the parity value is kept, and an empty value means 'n'.
    m_Settings.Parity = parity.empty() ? 'n' : parity[0];

    // The link's copies take the file's values and are pushed to the link's parameters before
    // logging is switched off.
    m_nPort = m_Settings.Port;
    m_strPortName = m_Settings.PortPath;
    m_nBaud = m_Settings.Baud;
    m_cParity = m_Settings.Parity;
    ApplyCommSettings();
    m_IHex.SetLogging(false);

    m_Settings.Path = m_IniFile.GetString(kCommon, "Path", "");
    m_Settings.Language = m_IniFile.GetString(kCommon, "Language", "DE");
    // Widths are zeroed here; LoadSettingsOfProtocol reads them for each protocol, with -1 meaning
    // none stored.
    m_Settings.WidthsStored = false;
    m_Settings.Dirty = false;
    m_Settings.Loaded = true;
    for (int32_t& w : m_Settings.ColumnWidths)
        w = 0;
    UpdateLanguageNumber();

    // The last folders are read only when the per-user key opens; otherwise they keep their
    // current values.
    if (m_hRegKey.Open(kUserKey)) {
        m_strLastPathFirmware = m_hRegKey.GetValue("LastPathFirmware", 260);
        m_strLastPathKonfig = m_hRegKey.GetValue("LastPathKonfig", 260);
    }
}

void CKestrelDoc::ReportMissingTextModule()
{
    // The file itself is read, with an empty default, so a file without a Language entry gives no
    // message even though "DE" is assumed elsewhere.
    const std::string named = m_IniFile.GetString(kCommon, "Language", "");
    if (named.empty() || HasTextModule(named))
        return;
    m_prompt.Show(FormatNewString(LoadResString(StrId::TheTextModuleOfTheLanguage).c_str(),
                                  TextModuleName(named).c_str(), named.c_str()),
                  Box::Ok | Box::IconExclamation);
}

void CKestrelDoc::LoadSettingsOfProtocol()
{
    const std::string section = ProtocolSection(m_Settings.Protocol);
    for (int i = 0; i < ProgramSettings::kColumns; ++i)
        m_Settings.ColumnWidths[i] = m_IniFile.GetInt(section, ColumnKey(i), -1);
    m_Settings.Language = m_IniFile.GetString(kCommon, "Language", "DE");
    UpdateLanguageNumber();
    // Column 0 alone decides whether widths were stored. Missing widths mark the settings dirty so
    // that the next SaveSettings writes them; a dirty flag already set stays set.
    m_Settings.WidthsStored = m_Settings.ColumnWidths[0] != -1;
    if (!m_Settings.Dirty)
        m_Settings.Dirty = !m_Settings.WidthsStored;
}

void CKestrelDoc::SaveSettings()
{
    // Column widths are written only while a protocol is loaded and its values are valid; the
    // common values are written every time.
    if (m_bProtocolLoaded && m_Settings.Loaded) {
        const std::string section = ProtocolSection(m_Settings.Protocol);
        for (int i = 0; i < ProgramSettings::kColumns; ++i)
            m_IniFile.WriteInt(section, ColumnKey(i), m_Settings.ColumnWidths[i]);
    }
    m_IniFile.WriteInt(kCommon, "Port", m_Settings.Port);
    // The device path stands beside the number, which older versions read;
    // a file that never had one keeps its old form.
    if (!m_Settings.PortPath.empty() || !m_IniFile.GetString(kCommon, kPortPath, "").empty())
        m_IniFile.WriteString(kCommon, kPortPath, m_Settings.PortPath);
    m_IniFile.WriteInt(kCommon, "Baud", m_Settings.Baud);
    m_IniFile.WriteString(kCommon, "Parity", std::string(1, m_Settings.Parity));
    m_IniFile.WriteString(kCommon, "Path", m_Settings.Path);
    m_IniFile.WriteString(kCommon, "Language", m_Settings.Language);
    m_Settings.Dirty = false;
}

void CKestrelDoc::SetLastConfigPath(const std::string& path)
{
    // Only the folder is kept, with its trailing separator. It is written to the per-user store
    // only when the key was opened in ReadSettings.
    m_strLastPathKonfig = FolderOf(path);
    if (m_hRegKey.IsOpen())
        m_hRegKey.SetValue("LastPathKonfig", m_strLastPathKonfig);
}

void CKestrelDoc::SetLastFirmwarePath(const std::string& path)
{
    m_strLastPathFirmware = FolderOf(path);
    if (m_hRegKey.IsOpen())
        m_hRegKey.SetValue("LastPathFirmware", m_strLastPathFirmware);
}

void CKestrelDoc::ApplyCommSettings()
{
    CCommParam& param = m_IHex.GetCommParam();
    param.SetChannel(0);
    // Only the low byte of the port number is passed on. Data bits and stop bits are fixed, and
    // channel 0 is always used.
    param.SetPort(static_cast<uint16_t>(m_nPort & 0xFF));
    param.SetBaud(static_cast<uint32_t>(m_nBaud), true);
    param.SetParityChar(m_cParity);
    param.SetDataBits(8);
    param.SetStopBits(0);
    param.SetPortName(m_strPortName);
}

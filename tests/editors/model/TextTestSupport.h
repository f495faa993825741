#pragma once
// Shared pieces of the text table tests: a project with the protocol-37
// descriptor, entries built from readable values, a table loaded and saved
// whole, and a recording prompt.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contract/IExportImport.h"
#include "editors/model/TextRowTable.h"
#include "model/Daten.h"
#include "model/FatText.h"
#include "model/ProjectLoad.h"
#include "platform/DynamicLibrary.h"
#include "platform/Prompt.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "support/RecordingPrompt.h"

namespace TextTest {

struct Entry {
    uint8_t kind = 0xFE;
    uint32_t zone = 0;
    uint8_t detector = 0;
    uint8_t line1Mode = 0;
    std::string line1;
    std::string line2;
    uint16_t type = TextEntryZone;
    uint8_t systemAddress = 0;
};

// An entry of protocol 37: zone in address bytes 1..3, detector in byte 4.
inline TextItem MakeItem(const DlgInfo& info, const Entry& e)
{
    DeviceTextRecord r = DefaultTextRecord();
    r.IndexByte = e.kind;
    r.AddressBytes[0] = uint8_t(e.zone >> 16);
    r.AddressBytes[1] = uint8_t(e.zone >> 8);
    r.AddressBytes[2] = uint8_t(e.zone);
    r.AddressBytes[3] = e.detector;
    r.AddressBytes[4] = 0;
    r.Line1Mode = e.line1Mode;
    r.Line2Flag = e.line2.empty() ? 0 : 1;
    std::memset(r.Line1, 0, sizeof r.Line1);
    std::memset(r.Line2, 0, sizeof r.Line2);
    std::memcpy(r.Line1, e.line1.data(), std::min<size_t>(20, e.line1.size()));
    std::memcpy(r.Line2, e.line2.data(), std::min<size_t>(20, e.line2.size()));
    TextItem item = BuildTextItem(r, info);
    item.EntryType = e.type;
    item.SystemAddress = e.systemAddress;
    return item;
}

// A project holding the protocol-37 descriptor and the entries.
class Project {
public:
    explicit Project(const std::vector<Entry>& entries = {}) : info(DescriptorOf(37))
    {
        data.SetDescriptor(&info);
        for (const Entry& e : entries)
            data.SetTextItem(data.GetTextCount(), MakeItem(info, e));
    }
    void SetThreeLineDisplay() { data.GetConfigRecordForUpdate()->OptionFlags1 |= 0x04; }

    DlgInfo info;
    CDaten data;
};

// Loads every entry into rows.
inline void LoadAll(TextRowTable& table)
{
    table.BeginLoad();
    for (int i = 0; i < 1000 && !table.LoadBatch(); ++i) {
    }
}

// Runs the save steps to the end; counts the steps and the modified calls,
// and hands back the warning the save closes with.
inline int SaveAll(TextRowTable& table, int& modifiedCalls, std::optional<PromptMessage>& warning)
{
    table.BeginSave();
    int steps = 0;
    while (table.SaveStep([&] { ++modifiedCalls; }) != TextRowTable::SaveState::Done && steps < 10000)
        ++steps;
    warning = table.FinishSave();
    return steps + 1;
}

// A save that has nothing to warn about.
inline int SaveAll(TextRowTable& table, int& modifiedCalls)
{
    std::optional<PromptMessage> warning;
    const int steps = SaveAll(table, modifiedCalls, warning);
    EXPECT_FALSE(warning.has_value()) << (warning ? warning->Text : std::string());
    return steps;
}

inline int SaveAll(TextRowTable& table)
{
    int modifiedCalls = 0;
    return SaveAll(table, modifiedCalls);
}

inline std::string TestDir()
{
    return std::string(KESTREL_SOURCE_DIR) + "/tests/editors/data/";
}

inline std::string ExampleFile(const std::string& name)
{
    return std::string(KESTREL_SOURCE_DIR) + "/examples/" + name;
}

// The interpreter plug-in of protocol 37, loaded from the build's program folder.
class Interpreter37 {
public:
    Interpreter37()
    {
        if (m_module.Load(std::string(KESTREL_BIN_DIR) + "/Varnex37" + DynamicLibrary::Suffix()))
            if (auto exemplar = reinterpret_cast<ExemplarFunction>(m_module.GetSymbol(kExemplarSymbol)))
                m_interpreter = exemplar();
    }
    ~Interpreter37()
    {
        if (m_interpreter != nullptr)
            if (auto release = reinterpret_cast<LoescheExemplarFunction>(
                    m_module.GetSymbol(kLoescheExemplarSymbol)))
                release();
    }
    Interpreter37(const Interpreter37&) = delete;
    Interpreter37& operator=(const Interpreter37&) = delete;
    IExportImport* Get() const { return m_interpreter; }

private:
    DynamicLibrary m_module;
    IExportImport* m_interpreter = nullptr;
};

}  // namespace TextTest

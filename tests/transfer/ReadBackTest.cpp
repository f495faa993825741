#include "transfer/ReadBack.h"

#include <cstdio>
#include <memory>

#include "AllocationProbe.h"
#include "TransferFixture.h"
#include "model/ProjectLoad.h"
#include "platform/ByteOrder.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "res/ResString.h"
#include "transfer/KdfHelper.h"
#include "transfer/KonfigDownload.h"

namespace {

class ReadBackTest : public TransferTest {
protected:
    void Download()
    {
        KonfigDownload run(link, doc, status, prompt);
        run.SetWaitFunction(Wait());
        run.DoTransfer();
        ASSERT_TRUE(run.Succeeded());
    }
    // The example project downloaded: the device now holds customer data.
    void DownloadTheExample()
    {
        LoadExampleProject();
        Download();
        PointerListLayout fields;
        fields.headerLength = 160;
        SetDevice(fields);
    }
    // The image a save-only download builds from `data`.
    std::vector<uint8_t> ImageOf(CDaten& data)
    {
        FakeDocument other;
        other.descriptor = doc.descriptor;
        other.interpreter = doc.interpreter;
        other.exeDir = folder.path;
        other.pathName = folder.path + "image.fat";
        // Through the project file, as the document would load it.
        EXPECT_TRUE(data.SaveProject(folder.path + "copy.fat"));
        EXPECT_TRUE(LoadProjectFile(other.data, folder.path + "copy.fat", *doc.descriptor));
        RecordingStatus quiet;
        KonfigDownload run(link, other, quiet, prompt);
        run.SaveOnly();
        return ReadWholeFile(folder.path + "image.kdf");
    }
    // The example project downloaded to a device with 64 KB of extension
    // memory; the device's pointer-list fields.
    PointerListLayout DownloadWithExtension()
    {
        LoadExampleProject();
        PointerListLayout fields;
        fields.extFlag = 1;
        fields.extCapacity = 0x10000;
        SetDevice(fields);
        Download();
        return fields;
    }
    template <class Kind = ReadBack>
    std::unique_ptr<ReadBack> Run(const std::string& target)
    {
        std::unique_ptr<ReadBack> run = std::make_unique<Kind>(link, doc, status, prompt);
        run->SetWaitFunction(Wait());
        run->RunReadBack(target);
        EXPECT_TRUE(run->Finished());
        return run;
    }
    // The customer-data header the download left in the device, with the
    // directory entry of `tag` changed and the check byte made to fit again.
    std::vector<uint8_t> DeviceHeaderWith(uint8_t tag, uint16_t count, uint16_t size, uint32_t offset)
    {
        std::vector<uint8_t> header = device.Peek(2, 0x20000, 160);
        bool found = false;
        for (size_t at = 15; at + 9 < header.size(); at += 9) {
            if (header[at] != tag)
                continue;
            PutLe16(&header[at + 1], count);
            PutLe16(&header[at + 3], size);
            PutLe32(&header[at + 5], offset);
            found = true;
            break;
        }
        EXPECT_TRUE(found) << tag;
        header.back() = 0;
        uint8_t sum = 0;
        for (uint8_t b : header)
            sum = uint8_t(sum + b);
        header.back() = uint8_t(-sum);
        return header;
    }
    // The bytes asked for by the device's read commands after the two reads
    // of the header at 0x20000: those of the record area behind it.
    uint64_t RecordBytesAskedFor() const
    {
        uint64_t bytes = 0;
        for (const auto& l : device.Transcript()) {
            const std::vector<uint8_t>& d = l.record.data;
            if (l.kind != sim::Line::Command || l.record.type != 0x08 || d.size() != 8)
                continue;
            const uint32_t at = uint32_t(d[0]) << 24 | uint32_t(d[1]) << 16 | uint32_t(d[2]) << 8 | d[3];
            if (at > 0x20000)
                bytes += uint32_t(d[4]) << 24 | uint32_t(d[5]) << 16 | uint32_t(d[6]) << 8 | d[7];
        }
        return bytes;
    }
};

// The read-back as it was before it read only what the directory covers:
// the device's whole record area.
class WholeAreaReadBack : public ReadBack {
public:
    using ReadBack::ReadBack;

protected:
    size_t RecordAreaLength(const std::vector<uint8_t>&, uint32_t dataLength) const override
    {
        return dataLength;
    }
};

TEST_F(ReadBackTest, DownloadThenReadBackGivesTheProjectBack)
{
    DownloadTheExample();
    device.ClearTranscript();
    prompt.messages.clear();
    prompt.answers = {Answer::Ok};  // take the read data over
    auto run = Run(folder.path + "back.fat");
    EXPECT_TRUE(run->Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::DataWasTransferedAndSavedSuccessfully)));
    EXPECT_EQ(doc.closed, 1);
    EXPECT_EQ(doc.opened, std::vector<std::string>{folder.path + "back.fat"});
    EXPECT_EQ(CountCommands(0x05), 1);  // end of communication, once
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.progress.back(), 100);

    CDaten back;
    ASSERT_TRUE(LoadProjectFile(back, folder.path + "back.fat", *doc.descriptor));
    EXPECT_EQ(back.GetTextCount(), doc.data.GetTextCount());
    EXPECT_EQ(back.GetComment(), doc.data.GetComment());
    EXPECT_EQ(ImageOf(back), ReadWholeFile(kExampleImage37));
}

TEST_F(ReadBackTest, ReadsOnlyTheRecordsTheDirectoryDescribesAndGetsTheSameProject)
{
    for (const char* name : {"Demo37", "Max37"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LoadProjectFile(doc.data, std::string(KESTREL_SOURCE_DIR) + "/examples/" + name + ".fat",
                                    plugins.descriptor));
        doc.pathName = folder.path + "plant.fat";
        // A device with 256 KiB for its records.
        PointerListLayout fields;
        fields.dataLength = 0x40000;
        SetDevice(fields);
        Download();
        // The image as the download sent it: the header, then every record.
        const std::vector<uint8_t> sent = ReadWholeFile(folder.path + "Original.dat");
        ASSERT_GT(sent.size(), 160u);
        fields.headerLength = 160;
        SetDevice(fields);

        prompt.answers = {Answer::Cancel};  // keep the open project
        device.ClearTranscript();
        auto whole = Run<WholeAreaReadBack>(folder.path + "whole.fat");
        ASSERT_TRUE(whole->Succeeded()) << prompt.All();
        EXPECT_EQ(RecordBytesAskedFor(), 0x40000u);  // what the device keeps for records

        prompt.answers = {Answer::Cancel};
        device.ClearTranscript();
        status.texts.clear();
        auto run = Run(folder.path + "back.fat");
        ASSERT_TRUE(run->Succeeded()) << prompt.All();
        const uint32_t records = uint32_t(sent.size() - 160);
        EXPECT_EQ(RecordBytesAskedFor(), records);
        const int pages = int(records / 0x10000 + 1);
        EXPECT_TRUE(status.Showed(
            FormatNewString(LoadResString(StrId::ReadingCustomerDataPage).c_str(), pages, pages)));
        EXPECT_FALSE(
            status.Showed(FormatNewString(LoadResString(StrId::ReadingCustomerDataPage).c_str(), 1, 5)));
        EXPECT_EQ(ReadWholeFile(folder.path + "back.fat"), ReadWholeFile(folder.path + "whole.fat"));
    }
}

TEST_F(ReadBackTest, DirectoryPastTheRecordAreaIsRefusedAsDamaged)
{
    LoadExampleProject();
    Download();
    // An erased count makes the texts reach far past the device's 32 KiB.
    const std::vector<uint8_t> good = device.Peek(2, 0x20000, 160);
    uint32_t textsAt = 0;
    for (size_t at = 15; at + 9 < good.size(); at += 9)
        if (good[at] == 'T')
            textsAt = GetLe32(&good[at + 5]);
    device.Poke(2, 0x20000, DeviceHeaderWith('T', 0xFFFF, 56, textsAt));
    PointerListLayout fields;
    fields.headerLength = 160;
    SetDevice(fields);
    const std::string refusal = LoadResString(StrId::CsErrorObjTkdText) +
                                FormatNewString(" Adr: %X FieldNum: %u", unsigned(textsAt), 0xFFFFu);
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole area" : "directory");
        prompt.Clear();
        device.ClearTranscript();
        auto run = whole ? Run<WholeAreaReadBack>(folder.path + "back.fat") : Run(folder.path + "back.fat");
        EXPECT_FALSE(run->Succeeded());
        EXPECT_TRUE(prompt.Shown(refusal)) << prompt.All();
        EXPECT_TRUE(prompt.Shown(LoadResString(StrId::FailedToReadingBackTheConfiguration)));
        EXPECT_LE(RecordBytesAskedFor(), fields.dataLength);
        EXPECT_FALSE(std::filesystem::exists(folder.path + "back.fat"));
    }
}

TEST_F(ReadBackTest, ExtensionTextsComeBackToo)
{
    PointerListLayout fields = DownloadWithExtension();
    fields.headerLength = 160;
    SetDevice(fields);
    prompt.answers = {Answer::Cancel};  // keep the open project
    auto run = Run(folder.path + "back.fat");
    EXPECT_TRUE(run->Succeeded());
    EXPECT_EQ(doc.closed, 0);
    EXPECT_EQ(run->GetReadData().GetTextCount(), doc.data.GetTextCount());
    EXPECT_TRUE(std::filesystem::exists(folder.path + "back.fat"));
}

TEST_F(ReadBackTest, WrongExtensionHeaderFailsTheRun)
{
    PointerListLayout fields = DownloadWithExtension();
    device.Poke(4, 0, {2, 0, 0, 0});
    fields.headerLength = 160;
    SetDevice(fields);
    auto run = Run(folder.path + "back.fat");
    EXPECT_FALSE(run->Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::FailedToReadingBackTheConfiguration)));
    EXPECT_FALSE(std::filesystem::exists(folder.path + "back.fat"));
}

TEST_F(ReadBackTest, DeviceWithoutCustomerData)
{
    auto run = Run(folder.path + "back.fat");
    EXPECT_FALSE(run->Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::NoCustomerData))));
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::FailedToReadingBackTheConfiguration)));
    EXPECT_EQ(CountCommands(0x05), 1);
}

TEST_F(ReadBackTest, HeaderWithABadChecksumIsRefused)
{
    LoadExampleProject();
    Download();
    std::vector<uint8_t> b = device.Peek(2, 0x20000 + 20, 1);
    device.Poke(2, 0x20000 + 20, {uint8_t(b[0] + 1)});
    PointerListLayout fields;
    fields.headerLength = 160;
    SetDevice(fields);
    auto run = Run(folder.path + "back.fat");
    EXPECT_FALSE(run->Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::HeaderChecksum))));
}

TEST_F(ReadBackTest, DeviceThatFallsSilentInTheRecordArea)
{
    DownloadTheExample();
    // The header streams have at most 10 records; the area's stream stops.
    device.AddFault({sim::Fault::StopStream, 0x08, 1000, -1, 20});
    auto run = Run(folder.path + "back.fat");
    EXPECT_FALSE(run->Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::ReadError))));
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::FailedToReadingBackTheConfiguration)));
    EXPECT_FALSE(std::filesystem::exists(folder.path + "back.fat"));
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(ReadBackTest, CustomerDataPastTheEndOfTheBankIsRefusedUnread)
{
    LoadExampleProject();
    Download();
    const std::vector<uint8_t> header = device.Peek(2, 0x20000, 160);
    struct Case {
        const char* what;
        uint32_t dataAddress;
        uint32_t dataLength;
    };
    const Case cases[] = {
        // The records would begin 0x60 bytes before the bank's end.
        {"area past the end of the bank", 0xFFFFFF00u, 0x8000},
        // An erased length asks for 4 GB.
        {"erased length", 0x20000, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.Poke(2, c.dataAddress, header);
        PointerListLayout fields;
        fields.headerLength = 160;
        fields.dataAddress = c.dataAddress;
        fields.dataLength = c.dataLength;
        SetDevice(fields);
        device.ClearTranscript();
        prompt.messages.clear();
        auto run = Run(folder.path + "back.fat");
        EXPECT_FALSE(run->Succeeded());
        EXPECT_TRUE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::AreaDamaged))));
        EXPECT_TRUE(prompt.Shown(LoadResString(StrId::FailedToReadingBackTheConfiguration)));
        // The pointer list is refused as it arrives: neither the header nor
        // the records are read.
        for (uint32_t at : {c.dataAddress, c.dataAddress + 160}) {
            char address[16];
            std::snprintf(address, sizeof address, " %08X", unsigned(at));
            for (const std::string& command : device.CommandLog())
                EXPECT_EQ(command.find(address), std::string::npos) << command;
        }
        EXPECT_EQ(CountCommands(0x05), 1);
        EXPECT_FALSE(std::filesystem::exists(folder.path + "back.fat"));
    }
}

TEST_F(ReadBackTest, ALengthTheDeviceNamesTakesMemoryOnlyAsTheBytesArrive)
{
    PointerListLayout fields = DownloadWithExtension();
    const std::vector<uint8_t> extensionHeader = device.Peek(4, 0, 16);
    const uint32_t recordSize = GetLe32(extensionHeader.data() + 4);
    const std::vector<uint8_t> header = device.Peek(2, 0x20000, 160);
    // Lengths of almost 4 GB that lie in their bank and pass every check made
    // before the read: a directory entry of 0xFFF0 records of 0xFFFF bytes in
    // a record area that large, and an extension memory that large. The
    // device then refuses the first page that holds one of its system
    // blocks, which it serves in its system bank only: the firmware block at
    // 0x80028 after six pages of customer data, the mode record at 0x8700 in
    // the first page of the extension memory.
    struct Case {
        const char* what;
        std::vector<uint8_t> header;
        uint32_t dataLength;
        uint32_t extensionCount;  // 0: as downloaded
        uint32_t extensionCapacity;
        std::string refusedPage;  // status text of the page the device refuses
        std::string shown;
    };
    const Case cases[] = {
        {"customer data", DeviceHeaderWith('V', 0xFFF0, 0xFFFF, 160), 0xFFF00000u, 0, 0x10000,
         "reading customer data page 7/65520", LoadResString(KdfErrorStringId(KdfErrorCodes::ReadError))},
        {"extension records", header, 0x8000, 0xFFF00000u / recordSize, 0xFFFFFFFFu,
         "reading extension memory page 1/65521", LoadResString(StrId::ErrorReadingExtensionMemory)},
    };
    // Far more than the pages read, far less than the length named.
    constexpr size_t kPlenty = size_t(16) << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> head = extensionHeader;
        if (c.extensionCount != 0) {
            PutLe32(head.data() + 8, c.extensionCount);
            head[12] = 0;
            uint8_t sum = 0;
            for (uint8_t b : head)
                sum = uint8_t(sum + b);
            head[12] = uint8_t(-sum);  // the header's bytes sum to zero
        }
        device.Poke(4, 0, head);
        device.Poke(2, 0x20000, c.header);
        fields.headerLength = 160;
        fields.dataLength = c.dataLength;
        fields.extCapacity = c.extensionCapacity;
        SetDevice(fields);
        device.ClearTranscript();
        prompt.messages.clear();
        status.texts.clear();
        size_t largest = 0;
        {
            AllocationProbe probe(kPlenty);
            auto run = Run(folder.path + "back.fat");
            largest = probe.Largest();
            EXPECT_FALSE(run->Succeeded());
        }
        EXPECT_TRUE(status.Showed(c.refusedPage));
        EXPECT_TRUE(prompt.Shown(c.shown));
        EXPECT_TRUE(prompt.Shown(LoadResString(StrId::FailedToReadingBackTheConfiguration)));
        EXPECT_LE(largest, kPlenty);
        EXPECT_FALSE(std::filesystem::exists(folder.path + "back.fat"));
    }
}

TEST_F(ReadBackTest, ALineThatFailsInTheReadStreamIsNamedOnce)
{
    // The adapter is pulled out as the records are read: at the read
    // command, or in mid-stream, where a record can no longer be
    // acknowledged. The warning names the port; the end of communication,
    // which cannot go out on that line either, does not say it again.
    DownloadTheExample();
    port.lineFailure = {EIO, "/dev/ttyUSB0", ""};
    const std::string reading = FormatNewString(LoadResString(StrId::ReadingCustomerDataPage).c_str(), 1, 1);
    const std::vector<std::string> expected = {KdfErrorText(KdfErrorCodes::ReadError) + ":  " +
                                                   CIHex::LineFailureText(port.lineFailure),
                                               LoadResString(StrId::FailedToReadingBackTheConfiguration)};
    struct Case {
        const char* name;
        int write;  // the host's write after the status text that no longer goes out
    } const cases[] = {{"at the read command", 1}, {"in mid-stream", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.Clear();
        bool started = false;
        bool pulled = false;
        int writes = 0;
        status.onText = [&](const std::string& text) { started = started || text == reading; };
        port.onWrite = [&] {
            if (started && ++writes == c.write) {
                pulled = true;
                port.lineGone = true;
            }
        };
        auto run = Run(folder.path + "back.fat");
        port.onWrite = nullptr;
        status.onText = nullptr;
        EXPECT_TRUE(pulled);
        EXPECT_FALSE(run->Succeeded());
        EXPECT_EQ(prompt.messages, expected) << prompt.All();
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST_F(ReadBackTest, FailedConnectionEndsWithoutEndOfCommunication)
{
    port.openResult = 2;
    auto run = Run(folder.path + "back.fat");  // the open question is answered with Cancel
    EXPECT_FALSE(run->Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::ErrorOpeningTheSerialInterface)));
    EXPECT_EQ(CountCommands(0x05), 0);
    EXPECT_EQ(status.closed, 1);
}

TEST_F(ReadBackTest, ATargetThatCannotBeWrittenIsSaidAndAnotherOneChosen)
{
    DownloadTheExample();
    prompt.Clear();
    const std::string gone = folder.path + "gone/back.fat";  // its folder was removed
    const std::string failed = ReadBack::SaveFailureText(gone, FileCause::FileNotFound);
    EXPECT_NE(failed.find(gone), std::string::npos);
    EXPECT_NE(failed.find(LoadResString(StrId::TheFolderDoesNotExist31128)), std::string::npos);

    // Another file is chosen: the data read lands there.
    status.savePaths = {folder.path + "elsewhere.cfg"};
    prompt.answers = {Answer::Ok, Answer::Cancel};  // the failure; keep the open project
    auto run = Run(gone);
    EXPECT_TRUE(run->Succeeded());
    EXPECT_EQ(status.saveFailures, std::vector<std::string>{gone});
    ASSERT_EQ(prompt.messages.size(), 2u) << prompt.All();
    EXPECT_EQ(prompt.messages[0], failed);
    EXPECT_EQ(prompt.types[0], Box::Ok | Box::IconExclamation);
    EXPECT_EQ(prompt.messages[1], LoadResString(StrId::DataWasTransferedAndSavedSuccessfully));
    EXPECT_EQ(run->GetTarget(), folder.path + "elsewhere.fat");
    CDaten back;
    ASSERT_TRUE(LoadProjectFile(back, folder.path + "elsewhere.fat", *doc.descriptor));
    EXPECT_EQ(back.GetTextCount(), doc.data.GetTextCount());

    // No other file: the operator is asked whether to give the data up; No
    // tries again, Yes lets it go.
    prompt.Clear();
    status.saveFailures.clear();
    prompt.answers = {Answer::Ok, Answer::No, Answer::Ok, Answer::Yes};
    run = Run(gone);
    EXPECT_FALSE(run->Succeeded());
    EXPECT_EQ(prompt.messages,
              (std::vector<std::string>{failed, LoadResString(StrId::TheConfigurationReadFromTheFatHas),
                                        failed, LoadResString(StrId::TheConfigurationReadFromTheFatHas)}));
    EXPECT_EQ(prompt.types[1], Box::YesNo | Box::IconQuestion);
    EXPECT_EQ(status.saveFailures.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// A disk with `room` bytes free: a project file written there fails as
// a full disk does, once the room is used up.
class FullDisk final : public RealFileSystem {
public:
    explicit FullDisk(uint64_t room) : m_room(room) { SetFileSystem(this); }
    ~FullDisk() override { SetFileSystem(nullptr); }
    std::unique_ptr<CFile> Open(const std::string& path, FileMode mode) override
    {
        return std::make_unique<File>(RealFileSystem::Open(path, mode), m_room);
    }

private:
    class File final : public CFile {
    public:
        File(std::unique_ptr<CFile> file, uint64_t& room) : m_file(std::move(file)), m_room(room) {}
        bool IsOpen() const override { return m_file->IsOpen(); }
        uint64_t GetPosition() const override { return m_file->GetPosition(); }
        uint64_t GetLength() const override { return m_file->GetLength(); }
        size_t Read(void* buffer, size_t count) override { return m_file->Read(buffer, count); }
        void Write(const void* buffer, size_t count) override
        {
            if (count > m_room)
                throw FileException(FileCause::DiskFull);
            m_room -= count;
            m_file->Write(buffer, count);
        }
        uint64_t Seek(int64_t offset, SeekFrom from) override { return m_file->Seek(offset, from); }
        void Close() override { m_file->Close(); }

    private:
        std::unique_ptr<CFile> m_file;
        uint64_t& m_room;
    };
    uint64_t m_room;
};

TEST_F(ReadBackTest, AFullDiskIsSaidOnceWithItsCause)
{
    DownloadTheExample();
    prompt.Clear();
    const std::string target = folder.path + "back.fat";
    const std::string failed = ReadBack::SaveFailureText(target, FileCause::DiskFull);
    EXPECT_NE(failed.find(LoadResString(StrId::TheDiskIsFull31130)), std::string::npos);

    // The project file's text section no longer fits; the operator chooses
    // no other file and agrees to everything: OK, and Yes, give the data up.
    prompt.answer = 0;
    std::unique_ptr<ReadBack> run;
    {
        FullDisk disk(1000);
        run = Run(target);
    }
    EXPECT_FALSE(run->Succeeded());
    EXPECT_EQ(prompt.messages,
              (std::vector<std::string>{failed, LoadResString(StrId::TheConfigurationReadFromTheFatHas)}));
    EXPECT_EQ(prompt.types[0], Box::Ok | Box::IconExclamation);
    EXPECT_EQ(status.saveFailures, std::vector<std::string>{target});
}

// A file system on which `path` is a write-protected file: it cannot be
// opened for writing, nor deleted, as Windows refuses to delete a read-only
// file (the tests run with rights that ignore modes).
class WriteProtectedFile final : public RealFileSystem {
public:
    explicit WriteProtectedFile(std::string path) : m_path(std::move(path)) { SetFileSystem(this); }
    ~WriteProtectedFile() override { SetFileSystem(nullptr); }
    bool CanOpenReadWrite(const std::string& p) override
    {
        return p != m_path && RealFileSystem::CanOpenReadWrite(p);
    }
    bool Remove(const std::string& p) override { return p != m_path && RealFileSystem::Remove(p); }
    std::unique_ptr<CFile> Open(const std::string& p, FileMode mode) override
    {
        if (p == m_path && mode != FileMode::ReadOnly)
            throw FileException(FileCause::AccessDenied, p);
        return RealFileSystem::Open(p, mode);
    }

private:
    std::string m_path;
};

TEST_F(ReadBackTest, WhatStandsInTheTargetsPlaceIsSaidAndNoTemporaryFileStays)
{
    DownloadTheExample();
    const std::string target = folder.path + "back.fat";
    const std::string temporary = folder.path + "back.$$$";
    struct Case {
        const char* name;
        bool folder;  // else a write-protected file
        StrId why;
    } const cases[] = {
        {"a folder", true, StrId::ThereIsAFolderOfThat},
        {"a write-protected file", false, StrId::TheFileThereIsWriteProtected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(target);
        std::unique_ptr<WriteProtectedFile> protecting;
        if (c.folder) {
            std::filesystem::create_directory(target);
        } else {
            std::ofstream(target) << "kept";
            protecting = std::make_unique<WriteProtectedFile>(target);
        }
        prompt.Clear();
        prompt.answers = {Answer::Ok, Answer::Yes};  // the failure; give the data up
        auto run = Run(target);
        protecting.reset();
        EXPECT_FALSE(run->Succeeded());
        const std::string failed = FormatNewString(
            LoadResString(StrId::TheConfigurationReadFromTheFatCould).c_str(), target.c_str(),
            LoadResString(c.why).c_str());
        EXPECT_EQ(prompt.messages, (std::vector<std::string>{
                                       failed, LoadResString(StrId::TheConfigurationReadFromTheFatHas)}));
        // The operator was told the data is lost: nothing of it stays behind.
        EXPECT_FALSE(std::filesystem::exists(temporary));
        if (c.folder)
            EXPECT_TRUE(std::filesystem::is_directory(target));
        else
            EXPECT_EQ(ReadWholeFile(target), (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
    }
}

TEST_F(ReadBackTest, CancelShowsItsMessageAndSavesNothing)
{
    DownloadTheExample();
    ReadBack run(link, doc, status, prompt);
    run.SetWaitFunction(Wait());
    int writes = 0;
    port.onWrite = [&] {
        if (++writes == 40)
            run.RequestCancel();
    };
    run.RunReadBack(folder.path + "back.fat");
    EXPECT_FALSE(run.Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::DataTransferAborted)));
    EXPECT_FALSE(prompt.Shown(LoadResString(StrId::FailedToReadingBackTheConfiguration)));
    EXPECT_FALSE(std::filesystem::exists(folder.path + "back.fat"));
}

TEST_F(ReadBackTest, TargetPaths)
{
    const struct {
        const char* text;
        const char* target;
    } cases[] = {
        {"", ""},
        {"/data/plant.cfg", "/data/plant.fat"},
        {"/data/plant", "/data/plant.fat"},
        {"/data/site.v2/plant", "/data/site.v2/plant.fat"},
        {"C:\\site.v2\\plant", "C:\\site.v2\\plant.fat"},
        {"plant.x.y", "plant.x.fat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadBack::TargetPath(c.text), c.target) << c.text;
    EXPECT_EQ(ReadBack::FolderOf("/data/plant.fat"), "/data/");
    EXPECT_EQ(ReadBack::FolderOf("plant.fat"), "");
}

TEST_F(ReadBackTest, ReadInPagesSplitsAtPageBoundaries)
{
    ASSERT_EQ(link.Open(), 0);
    std::vector<uint8_t> data(0x2000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 + 1);
    device.Poke(2, 0x1F000, data);
    ReadBack run(link, doc, status, prompt);
    link.SetAddressLow(2);
    std::vector<uint8_t> read(data.size());
    EXPECT_EQ(run.ReadInPages(StrId::ReadingCustomerDataPage, read.data(), read.size(), 0x1F000), 0);
    EXPECT_EQ(read, data);
    EXPECT_EQ(CountCommands(0x08), 2);
    EXPECT_EQ(status.texts,
              (std::vector<std::string>{"reading customer data page 1/1", "reading customer data page 2/1"}));
}

TEST_F(ReadBackTest, ImageOfAnotherProtocolLoadsItsInterpreterFromTheProgramFolder)
{
    DownloadTheExample();
    // The open project has another protocol: the interpreter is looked for
    // beside the program, which here has none.
    doc.data.GetConfigRecordForUpdate()->Protocol = 20;
    auto run = Run(folder.path + "back.fat");
    EXPECT_FALSE(run->Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::InterpreterMissing))));

    // With the module in the program folder it is loaded and released again.
    std::filesystem::copy_file(std::string(KESTREL_BIN_DIR) + "/Varnex37" + DynamicLibrary::Suffix(),
                               folder.path + "Varnex37" + DynamicLibrary::Suffix());
    const int loaded = DynamicLibrary::LoadedCount();
    prompt.messages.clear();
    prompt.answers = {Answer::Cancel};
    auto again = Run(folder.path + "back.fat");
    EXPECT_TRUE(again->Succeeded());
    EXPECT_EQ(DynamicLibrary::LoadedCount(), loaded);
    EXPECT_EQ(again->GetReadData().GetTextCount(), doc.data.GetTextCount());
}

}

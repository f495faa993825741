#pragma once
// A simulated device: the device side of the serial command protocol with a
// memory of banks and 64 KB pages, the pointer list, record streams that wait
// for the host's ACK and repeat on NAK, personalities, fault injection and a
// transcript of everything it received. Transports (in memory, pseudo-
// terminal) feed it bytes and deliver what it writes.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim/SimFrame.h"

namespace sim {

// Banks (the address-low byte of a read) in which the device serves its
// system blocks; a read of such a block in any other bank is refused with
// NAK 0x13, as the device refuses an unknown bank.
constexpr uint8_t kSystemBank = 5;       // firmware information, mode record
constexpr uint8_t kEventMemoryBank = 4;  // event memory
constexpr uint32_t kFirmwareInfoAddress = 0x80028;
constexpr uint32_t kFirmwareInfoSize = 46;
constexpr uint32_t kEventMemorySpan = 0x20000;  // from the base: state, ring, old layout
constexpr int kNakUnknownBank = 0x13;

// How a device answers identification.
struct Personality {
    std::vector<uint8_t> pointerList;  // streamed for the pointer-list command
    int pointerListNak = -2;           // >= -1: refuse it (NAK, -1 without code)
    bool probeAck = true;              // probe for normal operation
    int modeQueryAnswer = -2;          // -2 ACK, -1 NAK without code, else NAK with code
    uint8_t deviceType = 0x22;
    uint8_t bootloaderVersion[4] = {1, 2, 3, 4};
    size_t bootloaderInfoLength = 16;
    bool canSwitchMode = true;  // obeys the mode record on restart
    bool bootloader = false;    // starts in bootloader mode
    // Refuses every command but start of communication (NAK 0x0B) until it
    // was started, again after each restart.
    bool startRequired = false;
    // Still starting up after each restart: leaves this many starts of
    // communication unanswered (they start nothing).
    int startsMissedAfterRestart = 0;
    // Refuses the announcement (245) and the end (247) of a customer-data
    // download, as a device that refuses the probe for normal operation does.
    bool refusesDownloadCommands = false;
    // Takes firmware lines in normal operation, without a bootloader (an
    // older device).
    bool firmwareInNormalMode = false;
    // Where the event memory lies (0: the device keeps none); the pointer
    // list names it at byte 25.
    uint32_t eventMemoryBase = 0;
    // Data bytes in each record of a stream (1 to 16).
    size_t streamRecordSize = 16;
    // The records of a memory read carry the low 16 bits of the device
    // address of their first byte instead of counting from 0 at the start
    // of the area.
    bool absoluteRecordAddresses = false;

    // Sets the event memory and its place in the pointer list.
    void PlaceEventMemory(uint32_t base);

    static Personality CurrentNormal();
    static Personality CheckResult2();
    static Personality BootloaderMode();
    static Personality Older();
    static Personality ShortPointerList();
    static Personality Unrecognised();
};

struct Fault {
    enum Kind {
        DropAnswer,     // no answer at all to the command
        LateAnswer,     // the answer comes after the host's answer time-out
        Nak,            // NAK (with nakCode, or without code when -1) instead of acting
        JunkBeforeAck,  // stray bytes in front of the ACK
        CorruptRecord,  // stream record `recordIndex` first goes out with a bad checksum
        SplitRecord,    // the first stream record is cut in two, its head sent with the ACK
        DataInAck,      // the first stream record is sent together with the ACK
        StopStream,     // the stream falls silent at record `recordIndex`
        RepeatRecord,   // record `recordIndex` is sent twice (as after a lost ACK)
        RunOnStream,    // the stream runs on past the requested bytes with `recordIndex`
                        // further data records and no end-of-file record, then falls silent
        SkipRecord,     // record `recordIndex` of the stream is never sent (a hole)
        WrapStream,     // the record address wraps round to the start of the area and
                        // the area is sent again and again: `recordIndex` further data
                        // records and no end-of-file record, then the stream falls silent
    };
    Kind kind;
    int commandType = -1;  // record type of the host command it applies to (-1: any)
    int times = 1;
    int nakCode = -1;
    size_t recordIndex = 0;
};

// One line the device received.
struct Line {
    enum Kind { Command, Ack, Nak, Junk } kind;
    std::string text;  // without the carriage return
    Record record;     // Command only
    int nakCode = -1;  // Nak only (-1 without code)
};

// One write of the device to the line.
struct Write {
    std::string bytes;
    bool late = false;
};

class Device {
public:
    explicit Device(Personality personality = Personality::CurrentNormal());

    // Bytes from the host; returns what the device writes in answer.
    std::vector<Write> Receive(const uint8_t* bytes, size_t count);

    void AddFault(const Fault& fault);
    std::vector<Line> Transcript() const;
    size_t TranscriptSize() const;
    void ClearTranscript();
    // Commands of the transcript as "TT AAAA" plus data in hex ("06 0000").
    std::vector<std::string> CommandLog() const;

    // Memory: bank (address-low byte of the commands), 32-bit address.
    void Poke(uint8_t bank, uint32_t address, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> Peek(uint8_t bank, uint32_t address, size_t count) const;
    // The whole memory: the pages ever touched, by bank and page (a page
    // never written reads as erased, 0xFF).
    using Memory = std::map<std::pair<uint8_t, uint16_t>, std::vector<uint8_t>>;
    Memory MemoryPages() const;
    // Places a mode record (neutral frame) at 0x8700 + offset.
    void PlaceModeRecord(uint32_t offset);
    bool InBootloader() const;
    // The line to the host went away and came back (an adapter plugged in
    // again): communication must be started anew.
    void ForgetStart();
    int Restarts() const;
    // XON characters received (a host lets the device go on).
    int XonsReceived() const;
    // Not while a transport thread runs the device: use SetPersonality then.
    Personality& GetPersonality() { return m_personality; }
    void SetPersonality(const Personality& personality);
    // Firmware records received in bootloader mode.
    std::vector<Record> FirmwareRecords() const;

private:
    void HandleLine(const std::string& line, std::vector<Write>& out);
    void HandleCommand(const Record& r, std::vector<Write>& out);
    // `first`: the record address of the first byte.
    void StartStream(std::vector<uint8_t> bytes, const std::string& ack, int type, std::vector<Write>& out,
                     uint16_t first = 0);
    void SendStreamRecord(std::vector<Write>& out, std::string prefix = {});
    bool TakeFault(Fault::Kind kind, int type, Fault* hit = nullptr);
    bool TakeStreamFault(Fault::Kind kind, size_t index);
    // False when [start, start + length) touches a block that the device
    // serves in another bank than `bank`.
    bool BankServes(uint8_t bank, uint32_t start, uint32_t length) const;
    uint8_t& Byte(uint8_t bank, uint32_t address);
    uint8_t ByteAt(uint8_t bank, uint32_t address) const;
    void Restart();

    mutable std::mutex m_mutex;
    Personality m_personality;
    std::map<std::pair<uint8_t, uint16_t>, std::vector<uint8_t>> m_pages;
    std::string m_input;
    std::vector<Line> m_transcript;
    std::vector<Fault> m_faults;
    std::vector<Record> m_firmware;
    int m_restarts = 0;
    int m_xons = 0;
    uint32_t m_modeRecordAddress = 0;
    bool m_started = false;  // start of communication received since the last restart
    int m_startsToMiss = 0;  // starts still to go unanswered after the last restart

    bool m_writing = false;
    uint8_t m_writeBank = 0;
    uint16_t m_writePage = 0;

    struct Stream {
        bool active = false;
        std::vector<Record> records;  // data records, then the end-of-file record
        size_t next = 0;              // index of the record last sent
        bool silent = false;
        bool corruptPending = false;
        bool repeatPending = false;
        size_t runOn = 0;   // further records still to send past the end
        size_t wrapOn = 0;  // further records still to send round the area again
        size_t area = 0;    // data records of the area (WrapStream)
    } m_stream;
};

}

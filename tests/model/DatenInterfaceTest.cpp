// The operations of the data access interface keep their fixed positions:
// the interpreter plug-in calls them by position.

#include <gtest/gtest.h>

#include <cstring>

#include "model/Daten.h"
#include "platform/DynamicLibrary.h"

namespace {

// Itanium C++ ABI: a pointer to a virtual member function holds
// 1 + the byte offset of its slot in the table of operations.
struct MemberPointer {
    uintptr_t ptr;
    // This-pointer adjustment half of the pair; the test never reads it.
    ptrdiff_t adj;
};

// Copies the member pointer's bytes into MemberPointer and returns the first word. The
// static_assert makes sure the memcpy reads the two-word form and nothing beyond it. On a 64-bit
// build, slot 3 gives 1 + 3 * 8 = 25.
template <class F>
uintptr_t SlotValue(F f)
{
    static_assert(sizeof(F) == sizeof(MemberPointer));
    MemberPointer raw;
    std::memcpy(&raw, &f, sizeof raw);
    return raw.ptr;
}

// Pairs the expected position with the operation name, which is used in failure messages, and the
// value taken from the member pointer.
struct Slot {
    int position;
    const char* name;
    uintptr_t value;
};

// clang-format off
#define SLOT(n, op) Slot{n, #op, SlotValue(&DatenInterface::op)}
// clang-format on

}  // namespace

TEST(DatenInterfaceTest, OperationsKeepTheirPositions)
{
    // The interface must hold nothing but its table pointer. A virtual destructor would add
    // entries to the table, so it is ruled out.
    static_assert(std::is_polymorphic_v<DatenInterface>);
    static_assert(sizeof(DatenInterface) == sizeof(void*), "no data");
    static_assert(!std::has_virtual_destructor_v<DatenInterface>);
    const Slot slots[] = {
        SLOT(0, OpenProjectFile),
        SLOT(1, CloseProjectFile),
        SLOT(2, GetProjectFileName),
        SLOT(3, IsProtocolConsistent),
        SLOT(4, SetDescriptor),
        SLOT(5, GetDescriptor),
        SLOT(6, LoadAllSections),
        SLOT(7, ApplyDescriptor),
        SLOT(8, SaveProject),
        SLOT(9, SetSectionImage),
        SLOT(10, GetSectionImage),
        SLOT(11, GetConfigRecord),
        SLOT(12, GetConfigRecordForUpdate),
        SLOT(13, ResetConfig),
        SLOT(14, GetCodeEntry),
        SLOT(15, SetCodeEntry),
        SLOT(16, CountUsedCodes),
        SLOT(17, ResetCodes),
        SLOT(18, GetCodeProtocol),
        SLOT(19, SetCodeProtocol),
        SLOT(20, GetCommentPtr),
        SLOT(21, GetComment),
        SLOT(22, SetComment),
        SLOT(23, GetDetectorRow),
        SLOT(24, SetDetectorRow),
        SLOT(25, CountDetectorRows),
        SLOT(26, ClearDetectorRow),
        SLOT(27, ResetDetectorTable),
        SLOT(28, GetLedEntry),
        SLOT(29, FindUsedLed),
        SLOT(30, SetLedEntry),
        SLOT(31, FindLed),
        SLOT(32, CountUsedLeds),
        SLOT(33, ResetLeds),
        SLOT(34, GetPermLedEntry),
        SLOT(35, SetPermLedEntry),
        SLOT(36, GetPermLedCount),
        SLOT(37, ResetPermLeds),
        SLOT(38, GetClassRecord),
        SLOT(39, SetClassRecord),
        SLOT(40, FindClass),
        SLOT(41, GetClassCount),
        SLOT(42, ResetClasses),
        SLOT(43, GetTextItem),
        SLOT(44, GetTextItemPtr),
        SLOT(45, SetTextItem),
        SLOT(46, RemoveLastTextItem),
        SLOT(47, GetDefaultTextRecord),
        SLOT(48, ResetTexts),
        SLOT(49, GetIdleLine1Ptr),
        SLOT(50, GetIdleLine1),
        SLOT(51, GetIdleLine2Ptr),
        SLOT(52, GetIdleLine2),
        SLOT(53, SetIdleLine1),
        SLOT(54, SetIdleLine2),
        SLOT(55, GetTextCount),
        SLOT(56, GetGsmEntry),
        SLOT(57, SetGsmEntry),
        SLOT(58, GetGsmEntryCount),
        SLOT(59, ResetGsm),
        SLOT(60, SetGsmPin),
        SLOT(61, GetGsmPin),
        SLOT(62, GetGsmPinText),
        SLOT(63, GetSmsCentre),
        SLOT(64, GetSmsCentreText),
        SLOT(65, SetSmsCentre),
        SLOT(66, GetSystemOnyx),
        SLOT(67, GetSystemOnyxPtr),
        SLOT(68, SetSystemOnyx),
        SLOT(69, ResetSystemOnyx),
        SLOT(70, GetSupervision),
        SLOT(71, SetSupervision),
        SLOT(72, ResetSupervision),
        SLOT(73, GetOutputs),
        SLOT(74, SetOutputs),
        SLOT(75, ResetOutputs),
        SLOT(76, GetSio),
        SLOT(77, SetSio),
        SLOT(78, ResetSio),
        SLOT(79, GetEspa),
        SLOT(80, GetEspaPtr),
        SLOT(81, SetEspa),
        SLOT(82, ResetEspa),
        SLOT(83, GetLogo),
        SLOT(84, GetLogoPtr),
        SLOT(85, SetLogo),
        SLOT(86, ClearLogo),
    };
    // The loop checks that the listed positions run in order and that each value equals 1 + i *
    // pointer size. For example, slot 55 on a 64-bit build is 1 + 55 * 8 = 441.
    ASSERT_EQ(std::size(slots), 87u);
    for (size_t i = 0; i < std::size(slots); ++i) {
        EXPECT_EQ(slots[i].position, static_cast<int>(i));
        EXPECT_EQ(slots[i].value, 1 + i * sizeof(void*)) << slots[i].name;
    }
}

TEST(DatenInterfaceTest, PluginReadsTextCountThroughSlot55)
{
    DynamicLibrary module;
    // KESTREL_SLOT_PLUGIN names the plug-in file to load. One export calls through the fixed slot
    // 55 and the other through the interface header, and both must return the same count.
    ASSERT_TRUE(module.Load(KESTREL_SLOT_PLUGIN)) << KESTREL_SLOT_PLUGIN;
    using CountFn = uint32_t (*)(DatenInterface*);
    auto bySlot = reinterpret_cast<CountFn>(module.GetSymbol("TextCountThroughSlot55"));
    auto byHeader = reinterpret_cast<CountFn>(module.GetSymbol("TextCountThroughInterface"));
    ASSERT_NE(bySlot, nullptr);
    ASSERT_NE(byHeader, nullptr);

    CDaten data;
    DatenInterface* door = &data;
    // A new object has no texts, so the call through the slot returns 0.
    EXPECT_EQ(bySlot(door), 0u);
    for (uint32_t i = 0; i < 3; ++i)
        door->SetTextItem(door->GetTextCount(), door->GetTextItem(0));
    ASSERT_EQ(door->GetTextCount(), 3u);
    EXPECT_EQ(bySlot(door), 3u);
    EXPECT_EQ(byHeader(door), 3u);
}

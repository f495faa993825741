// Cancel in the progress window of the event history read, at every step:
// the read is repeated and Cancel pressed once the device has received its
// k-th line, for every line of a whole read. Reading changes nothing in the
// FAT, so the run must end at once, send nothing after the Cancel but the
// end of communication, and show no message.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "editors/EventMemDlg.h"
#include "gui/GuiTest.h"
#include "link/EventRecord.h"
#include "link/IHex.h"
#include "platform/ByteOrder.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryPort.h"
#include "support/DocTestSupport.h"

namespace {

constexpr uint8_t kBank = 4;
constexpr uint32_t kBase = 0x20000;

// A device whose event memory holds three events, read index 0, write 3.
std::unique_ptr<sim::Device> DeviceWithEvents()
{
    sim::Personality p = sim::Personality::CurrentNormal();
    p.PlaceEventMemory(kBase);
    auto device = std::make_unique<sim::Device>(p);
    std::vector<uint8_t> state(40, 0);
    std::memcpy(state.data(), "sptrOnyx", 8);
    PutLe32(state.data() + 24, 0x40);
    PutLe32(state.data() + 32, 0x100);
    device->Poke(kBank, kBase, state);
    std::vector<uint8_t> ptr(12, 0);
    PutLe16(ptr.data(), 3);
    device->Poke(kBank, kBase + 0x40, ptr);
    std::vector<uint8_t> ring(4 + 3 * 62, 0);
    PutLe16(ring.data(), 62);
    PutLe16(ring.data() + 2, 3);
    for (int i = 0; i < 3; ++i) {
        EventRecord r{};
        r.Flag = 0x80;
        r.Code = uint8_t(i + 1);
        r.Time = uint32_t(100 * i);
        std::memcpy(ring.data() + 4 + i * 62, r.Bytes(), 62);
    }
    device->Poke(kBank, kBase + 0x100, ring);
    return device;
}

class EventMemCancelSweep : public DocTest::DocFixture {};

TEST_F(EventMemCancelSweep, CancelAtEveryStepEndsTheReadAtOnceWithoutAMessage)
{
    auto doc = NewDoc();
    auto run = [&](size_t k, size_t& steps) {
        auto device = DeviceWithEvents();
        sim::MemoryPort port(*device);
        port.pacedReads = true;
        CIHex link(&port);
        bool pressed = false;
        size_t at = 0;
        int timeoutsAt = 0;
        port.onWait = [&] {
            if (k == 0 || pressed || device->TranscriptSize() < k)
                return;
            pressed = true;
            at = device->TranscriptSize();
            timeoutsAt = port.timeouts;
            link.Cancel();  // the progress window's Cancel
        };
        prompt.Clear();
        auto* dlg = new CEventMemDlg(*doc, GuiTest::HiddenFrame(), &link);
        dlg->SetTraceDirectory(ProjectDir());
        dlg->ReadDevice();
        const int listed = dlg->GetList()->GetCount();
        dlg->Destroy();
        GuiTest::Yield();
        port.onWait = nullptr;
        steps = device->TranscriptSize();
        if (k == 0) {
            EXPECT_EQ(listed, 3) << prompt.All();
            return;
        }
        if (!pressed)
            return;
        SCOPED_TRACE("Cancel at step " + std::to_string(k));
        EXPECT_EQ(port.timeouts, timeoutsAt) << "an answer awaited after Cancel";
        const std::vector<sim::Line> lines = device->Transcript();
        for (size_t i = at; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].kind == sim::Line::Command && lines[i].record.type == 0x05)
                << "after Cancel: " << lines[i].text;
        EXPECT_EQ(prompt.All(), "");
        EXPECT_FALSE(link.IsOpen());
    };
    size_t steps = 0;
    run(0, steps);  // the whole read
    ASSERT_GT(steps, 0u);
    for (size_t k = 1; k <= steps && !HasFailure(); ++k) {
        size_t ignored = 0;
        run(k, ignored);
    }
}

}

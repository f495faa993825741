// Cancel in the progress window of the event history read, at every step:
// the read is repeated and Cancel pressed once the device has received its
// k-th line, for every line of a whole read, before the device answers, with
// its answer on its way and with its answer late (it comes after the read
// went on). Reading changes nothing in the FAT, so the run must end at once,
// take no answer for a later command's, send nothing after the Cancel but
// the end of communication, and show no message.

#include <gtest/gtest.h>

#include <memory>

#include "EventMemDevice.h"
#include "editors/EventMemDlg.h"
#include "gui/GuiTest.h"
#include "link/IHex.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryPort.h"
#include "support/DocTestSupport.h"

namespace {

// A device whose event memory holds three events, read index 0, write 3.
std::unique_ptr<sim::Device> DeviceWithEvents()
{
    sim::Personality p = sim::Personality::CurrentNormal();
    p.PlaceEventMemory(EventMemDevice::kBase);
    auto device = std::make_unique<sim::Device>(p);
    EventMemDevice::PlaceEvents(
        *device, 0, 3,
        {EventMemDevice::Event(1, 0), EventMemDevice::Event(2, 100), EventMemDevice::Event(3, 200)});
    return device;
}

class EventMemCancelSweep : public DocTest::DocFixture {};

TEST_F(EventMemCancelSweep, CancelAtEveryStepEndsTheReadAtOnceWithoutAMessage)
{
    auto doc = NewDoc();
    using Arrival = sim::MemoryPort::Arrival;
    // `arrival`: when the answer to line k comes (AtOnce: it is on its way
    // at the Cancel).
    auto run = [&](size_t k, Arrival arrival, size_t& steps) {
        auto device = DeviceWithEvents();
        sim::MemoryPort port(*device);
        port.pacedReads = true;
        CIHex link(&port);
        bool armed = arrival == Arrival::AtOnce;
        bool pressed = false;
        size_t at = 0;
        int timeoutsAt = 0;
        port.onReceived = [&] {
            if (k == 0 || armed || device->TranscriptSize() < k)
                return;
            armed = true;
            port.arrival = arrival;
        };
        port.onWait = [&] {
            if (k == 0 || !armed || pressed || device->TranscriptSize() < k)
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
        port.onReceived = nullptr;
        steps = device->TranscriptSize();
        if (k == 0) {
            EXPECT_EQ(listed, 3) << prompt.All();
            return;
        }
        if (!pressed)
            return;
        SCOPED_TRACE("Cancel at step " + std::to_string(k) + ", answer " +
                     (arrival == Arrival::AtOnce ? "on its way"
                      : arrival == Arrival::Late ? "late"
                                                 : "after"));
        EXPECT_EQ(port.timeouts, timeoutsAt) << "an answer awaited after Cancel";
        EXPECT_EQ(port.staleAnswers, 0) << "an answer taken for a later command's";
        const std::vector<sim::Line> lines = device->Transcript();
        for (size_t i = at; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].kind == sim::Line::Command && lines[i].record.type == 0x05)
                << "after Cancel: " << lines[i].text;
        EXPECT_EQ(prompt.All(), "");
        EXPECT_FALSE(link.IsOpen());
    };
    size_t steps = 0;
    run(0, Arrival::AtOnce, steps);  // the whole read
    ASSERT_GT(steps, 0u);
    for (size_t k = 1; k <= steps && !HasFailure(); ++k) {
        for (Arrival arrival : {Arrival::AfterTheWait, Arrival::AtOnce, Arrival::Late}) {
            size_t ignored = 0;
            run(k, arrival, ignored);
        }
    }
}

}

// tests/platform/device_watch_test.cpp - the watch of the pads' devices, with FIFOs standing in for devices: a quiet one never wakes the host, input wakes it at once, a device reporting without pause at most once a retrace, one that goes away is dropped, and a device file appearing wakes it.
#include "platform/device_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "scratch_files.h"

namespace {

using platform::detail::DeviceWatch;
using std::chrono::milliseconds;

std::atomic<int> gWakes{0};
void countWake() { ++gWakes; }

// Waits up to two seconds for the count to reach at least n.
bool wokenAtLeast(int n) {
    for (int i = 0; i < 200 && gWakes < n; ++i) std::this_thread::sleep_for(milliseconds(10));
    return gWakes >= n;
}

TEST(DeviceWatch, InputWakesTheHostAndAQuietOrMissingDeviceDoesNot) {
    support::ScratchFolder scratch("devices");
    const std::string pad = scratch.file("event0");
    ASSERT_EQ(mkfifo(pad.c_str(), 0600), 0);
    const int writer = open(pad.c_str(), O_RDWR);  // the device's side, held open
    ASSERT_GE(writer, 0);
    gWakes = 0;
    DeviceWatch watch;
    watch.start(countWake, "");
    EXPECT_FALSE(watch.watchesFolder());
    const std::vector<bool> watched = watch.watchDevices({pad, scratch.file("missing"), ""});
    EXPECT_EQ(watched, (std::vector<bool>{true, false, false}));
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(gWakes, 0) << "a device with nothing to say woke the host";

    ASSERT_EQ(write(writer, "press", 5), 5);
    EXPECT_TRUE(wokenAtLeast(1));
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(gWakes, 1) << "what the device said was not read and woke the host again";

    // A device that reports without pause for half a second wakes the host at most once a
    // retrace (35 times), and at least once.
    gWakes = 0;
    const auto until = std::chrono::steady_clock::now() + milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
        ASSERT_EQ(write(writer, "x", 1), 1);
        std::this_thread::sleep_for(milliseconds(1));
    }
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_GE(gWakes, 1);
    EXPECT_LE(gWakes, 37);
    close(writer);
    watch.stop();
}

TEST(DeviceWatch, ADeviceThatGoesAwayIsDroppedAndANewDeviceFileWakesTheHost) {
    support::ScratchFolder scratch("devices");
    const std::string pad = scratch.file("event0");
    ASSERT_EQ(mkfifo(pad.c_str(), 0600), 0);
    int writer = open(pad.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    gWakes = 0;
    DeviceWatch watch;
    watch.start(countWake, scratch.path());
    EXPECT_TRUE(watch.watchesFolder());
    ASSERT_EQ(watch.watchDevices({pad}), std::vector<bool>{true});
    std::this_thread::sleep_for(milliseconds(100));
    // Pulled out: the FIFO's other side closes, which reads as a hang-up for ever after; the
    // watch wakes the host for it and then waits on the device no more.
    close(writer);
    EXPECT_TRUE(wokenAtLeast(1));
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_LE(gWakes, 2) << "a device that went away kept waking the host";

    // Plugged in: the folder's new file wakes the host at once, then at the retrace pace for a
    // second while the device settles, then no more.
    gWakes = 0;
    ASSERT_EQ(mkfifo(scratch.file("event1").c_str(), 0600), 0);
    EXPECT_TRUE(wokenAtLeast(2));
    std::this_thread::sleep_for(milliseconds(1300));
    const int settled = gWakes;
    EXPECT_LE(settled, 75);
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(gWakes, settled) << "the watch went on waking the host after the new device settled";
    watch.stop();
}

}  // namespace

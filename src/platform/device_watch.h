// platform/device_watch.h - the pads' own devices waited on: a thread that sleeps until a pad has input or a device comes or goes, then wakes the host (inside the platform only).
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::detail {

// A window host whose event wait cannot see the pads (SDL's wait polls every millisecond while
// one is open) updates them itself when this watch wakes it: when a watched device has something
// to read, when the folder of devices changes (a pad plugged in or pulled out), and then at the
// retrace pace for a second while the new device settles. A device that reports without pause
// wakes the host at most once a retrace. The watch reads its own copy of each device's input
// (each reader of an input device gets every event) and throws it away; the host's library reads
// its own.
class DeviceWatch {
public:
    ~DeviceWatch() { stop(); }
    // Starts the thread; wake is called from it. folder: watched for devices coming and going
    // ("" or one that cannot be watched: none).
    void start(void (*wake)(), const std::string& folder);
    void stop();
    // The devices waited on from now, in place of those before; for each path whether it is
    // (it opened for reading).
    std::vector<bool> watchDevices(const std::vector<std::string>& paths);
    bool watchesFolder() const { return folderFd_ >= 0; }

private:
    void run();

    void (*wake_)() = nullptr;
    int controlFd_ = -1;  // an eventfd: the device list changed, or stop
    int folderFd_ = -1;   // inotify on the folder of devices
    std::thread thread_;
    std::mutex lock_;
    std::vector<int> handed_;  // devices opened and not yet taken by the thread
    bool newList_ = false;
    bool stopping_ = false;
};

}  // namespace platform::detail

// platform/device_watch.cpp - the pads' own devices waited on with poll(2), the folder of devices with inotify, in a thread that wakes the host.
#include "platform/device_watch.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/backend.h"
#include "platform/retrace_clock.h"

namespace platform::detail {

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kNanosPerMilli = 1000000;
constexpr int64_t kRetraceNanos = kNanosPerSecond / kRetraceHz;
// A device just plugged in is announced to the libraries a little after its file appears.
constexpr int64_t kSettleNanos = kNanosPerSecond;

// Reads and throws away what the descriptor holds now.
void drain(int fd) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) continue;
        if (got < 0 && errno == EINTR) continue;
        return;
    }
}

void sleepNanos(int64_t nanos) {
    timespec ts{time_t(nanos / kNanosPerSecond), long(nanos % kNanosPerSecond)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace

void DeviceWatch::start(void (*wake)(), const std::string& folder) {
    if (thread_.joinable()) return;
    wake_ = wake;
    controlFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (controlFd_ < 0) return;
    if (!folder.empty()) {
        folderFd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (folderFd_ >= 0 && inotify_add_watch(folderFd_, folder.c_str(),
                                                IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO |
                                                    IN_MOVED_FROM) < 0) {
            close(folderFd_);
            folderFd_ = -1;
        }
    }
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
}

void DeviceWatch::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    const uint64_t one = 1;
    if (write(controlFd_, &one, sizeof one) < 0) {
    }
    thread_.join();
    for (int fd : handed_) close(fd);
    handed_.clear();
    newList_ = false;
    close(controlFd_);
    controlFd_ = -1;
    if (folderFd_ >= 0) close(folderFd_);
    folderFd_ = -1;
}

std::vector<bool> DeviceWatch::watchDevices(const std::vector<std::string>& paths) {
    std::vector<bool> watched;
    std::vector<int> fds;
    for (const std::string& path : paths) {
        const int fd = thread_.joinable()
                           ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)
                           : -1;
        watched.push_back(fd >= 0);
        if (fd >= 0) fds.push_back(fd);
    }
    if (!thread_.joinable()) return watched;
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (int fd : handed_) close(fd);  // a list the thread never took
        handed_ = fds;
        newList_ = true;
    }
    const uint64_t one = 1;
    if (write(controlFd_, &one, sizeof one) < 0) {
    }
    return watched;
}

void DeviceWatch::run() {
    std::vector<int> devices;
    int64_t settleUntil = 0;  // while a new device settles, the host is woken every retrace
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({controlFd_, POLLIN, 0});
        if (folderFd_ >= 0) fds.push_back({folderFd_, POLLIN, 0});
        const size_t first = fds.size();
        for (int fd : devices) fds.push_back({fd, POLLIN, 0});
        const int64_t now = monotonicNanos();
        const int timeout = settleUntil > now ? int(kRetraceNanos / kNanosPerMilli) : -1;
        const int ready = poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR) break;
        if (ready < 0) continue;
        bool wake = ready == 0 && settleUntil > now;
        if (fds[0].revents) {
            drain(controlFd_);
            std::lock_guard<std::mutex> hold(lock_);
            if (stopping_) break;
            if (newList_) {
                for (int fd : devices) close(fd);
                devices = handed_;
                handed_.clear();
                newList_ = false;
            }
            continue;
        }
        if (folderFd_ >= 0 && fds[1].revents) {
            drain(folderFd_);
            settleUntil = monotonicNanos() + kSettleNanos;
            wake = true;
        }
        for (size_t i = first; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            wake = true;
            if (fds[i].revents & POLLIN) drain(fds[i].fd);
            if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) {
                // Gone (pulled out): not waited on again; the host hears of it from its library.
                for (size_t d = 0; d < devices.size(); ++d)
                    if (devices[d] == fds[i].fd) {
                        close(devices[d]);
                        devices.erase(devices.begin() + long(d));
                        break;
                    }
            }
        }
        if (!wake) continue;
        wake_();
        // Whatever a device reports meanwhile wakes the host again one retrace later at the soonest.
        sleepNanos(kRetraceNanos);
    }
    for (int fd : devices) close(fd);
}

}  // namespace platform::detail

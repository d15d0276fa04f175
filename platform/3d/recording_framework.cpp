/*
 * Plays a whole framework from a script, so that start-up, failures and lost surfaces can be
 * tested without a graphics driver. The kit filters the scripted devices, then hands its script
 * and log to each framework it creates. All of them write to the one shared log, which the test
 * can still read after they are gone.
 */
#include "platform/3d/recording_framework.h"

#include <algorithm>

namespace plat3d {

namespace {

class RecordingFramework final : public Framework3D {
public:
    RecordingFramework(const RecordingFrameworkScript& script, std::shared_ptr<RecordingFrameworkLog> log)
        : script_(script), log_(std::move(log))
    {
        ++log_->frameworksCreated;
    }
    ~RecordingFramework() override { ++log_->frameworksDeleted; }

    Result initialize(PresentTarget* target, int32_t, int32_t deviceId, int32_t width, int32_t height) override
    {
        // Logged before the scripted failure is checked, so failed attempts show up as well.
        log_->initialized.push_back(deviceId);
        if (std::find(script_.failingDevices.begin(), script_.failingDevices.end(), deviceId) !=
            script_.failingDevices.end()) {
            return failed3d;
        }
        device_ = std::make_unique<RecordingDevice3D>(width, height);
        log_->lastDevice = device_.get();
        target_ = target;
        return ok3d;
    }
    Device3D* device() override { return device_.get(); }
    void destroyObjects() override
    {
        // Another framework may have made a later device; the log's pointer is cleared only if it
        // is this one's, before the device goes.
        if (log_->lastDevice == device_.get()) {
            log_->lastDevice = nullptr;
        }
        device_.reset();
    }
    Result restoreSurfaces() override
    {
        ++log_->surfacesRestored;
        return ok3d;
    }
    void move(int32_t x, int32_t y) override { log_->moves.emplace_back(x, y); }
    Result showFrame() override
    {
        // The lost frame is counted too. With loseSurfaceOnFrame 1, the first call presents, the
        // second reports the loss and the third presents again. The default of -1 never matches.
        const int frame = log_->framesShown++;
        if (frame == script_.loseSurfaceOnFrame) {
            return surfaceLost3d;
        }
        if (target_ != nullptr && device_) {
            target_->present(device_->lockBackBuffer());
        }
        return ok3d;
    }

private:
    RecordingFrameworkScript script_;
    std::shared_ptr<RecordingFrameworkLog> log_;
    std::unique_ptr<RecordingDevice3D> device_;
    PresentTarget* target_ = nullptr;
};

} // namespace

std::vector<DeviceInfo> RecordingFrameworkKit::usualDevices()
{
    DeviceInfo hardware;
    hardware.name = "hardware";
    hardware.hardware = true;
    hardware.canRenderWindowed = true;
    hardware.driverCaps2 = driverCapsWindowed;
    hardware.deviceId = 0;
    DeviceInfo software = hardware;
    software.name = "software";
    software.hardware = false;
    software.deviceId = 1;
    return {hardware, software};
}

Result RecordingFrameworkKit::enumerateDevices(const ConfirmDevice& confirm)
{
    ++log_->enumerations;
    // Emptied before the scripted failure, so a selection after a failed enumeration finds
    // nothing.
    accepted_.clear();
    if (script_.failEnumeration) {
        return failed3d;
    }
    for (const DeviceInfo& d : script_.devices) {
        if (!confirm || confirm(d) == ok3d) {
            accepted_.push_back(d);
        }
    }
    return accepted_.empty() ? failed3d : ok3d;
}

Result RecordingFrameworkKit::selectDefaultDevice(bool softwareOnly, DeviceInfo& chosen)
{
    log_->selections.push_back(softwareOnly);
    // The order of the script decides: the first accepted device that fits wins.
    for (const DeviceInfo& d : accepted_) {
        if (!softwareOnly || !d.hardware) {
            chosen = d;
            return ok3d;
        }
    }
    return failed3d;
}

std::unique_ptr<Framework3D> RecordingFrameworkKit::createFramework()
{
    if (script_.failCreation) {
        // frameworksCreated does not change here, as the framework's constructor does the
        // counting.
        return nullptr;
    }
    return std::make_unique<RecordingFramework>(script_, log_);
}

} // namespace plat3d

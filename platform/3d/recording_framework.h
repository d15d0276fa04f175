#pragma once
// A framework kit for unit tests: its devices and failures are scripted, its
// framework objects draw on recording devices, and it counts what was asked.
#include "platform/3d/framework.h"
#include "platform/3d/recording_device.h"

#include <memory>
#include <vector>

namespace plat3d {

struct RecordingFrameworkLog {
    int enumerations = 0;
    std::vector<bool> selections;   // softwareOnly of each selection
    std::vector<int32_t> initialized;  // device id of each initialize call
    int frameworksCreated = 0;
    int frameworksDeleted = 0;
    int framesShown = 0;
    int surfacesRestored = 0;
    std::vector<std::pair<int32_t, int32_t>> moves;
    RecordingDevice3D* lastDevice = nullptr;
};

struct RecordingFrameworkScript {
    std::vector<DeviceInfo> devices;     // what enumeration offers
    bool failEnumeration = false;
    std::vector<int32_t> failingDevices;  // device ids whose initialize fails
    bool failCreation = false;
    int loseSurfaceOnFrame = -1;          // showFrame reports a lost surface on this frame (0 = first)
};

class RecordingFrameworkKit final : public FrameworkKit {
public:
    RecordingFrameworkKit(RecordingFrameworkScript script, std::shared_ptr<RecordingFrameworkLog> log)
        : script_(std::move(script)), log_(std::move(log))
    {
    }
    Result enumerateDevices(const ConfirmDevice& confirm) override;
    Result selectDefaultDevice(bool softwareOnly, DeviceInfo& chosen) override;
    std::unique_ptr<Framework3D> createFramework() override;

    // A hardware device that renders windowed and a software one.
    static std::vector<DeviceInfo> usualDevices();

private:
    RecordingFrameworkScript script_;
    std::shared_ptr<RecordingFrameworkLog> log_;
    std::vector<DeviceInfo> accepted_;
};

} // namespace plat3d

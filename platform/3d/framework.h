#pragma once
// The 3D framework kit the billiards view starts its table with: the list of
// devices (each confirmed by the caller's check), the choice of the default
// device (any, or software only), and the framework object that owns the
// device and its surfaces on a render window, restores lost surfaces, follows
// the window and shows each frame.
#include "platform/3d/device.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat3d {

// The driver can render into a window (a bit of the driver's second caps word).
constexpr uint32_t driverCapsWindowed = 0x00080000;

struct DeviceInfo {
    std::string name;
    bool hardware = false;
    bool canRenderWindowed = false;  // the device itself
    uint32_t driverCaps2 = 0;        // the driver's
    int32_t driverId = 0;
    int32_t deviceId = 0;
    DeviceCaps caps;
};

// The caller's device check: ok3d accepts the device.
using ConfirmDevice = std::function<Result(const DeviceInfo& device)>;

// Where the frames are shown: the render window.
class PresentTarget {
public:
    virtual ~PresentTarget() = default;
    virtual void present(const plat::PictureView& frame) = 0;
};

class Framework3D {
public:
    // Deleting the object destroys its objects.
    virtual ~Framework3D() = default;
    // Creates the device and its surfaces (with a depth buffer) for the
    // target, width x height pixels; 0 or a failure.
    virtual Result initialize(PresentTarget* target, int32_t driverId, int32_t deviceId, int32_t width,
                              int32_t height) = 0;
    // The device after initialize; null before.
    virtual Device3D* device() = 0;
    virtual void destroyObjects() = 0;
    virtual Result restoreSurfaces() = 0;
    // The render window's new place on the screen.
    virtual void move(int32_t x, int32_t y) = 0;
    // Shows the frame: ok3d, or surfaceLost3d when the surfaces were lost.
    virtual Result showFrame() = 0;
};

class FrameworkKit {
public:
    virtual ~FrameworkKit() = default;
    // Lists the devices the check accepts; a failure when none is accepted.
    virtual Result enumerateDevices(const ConfirmDevice& confirm) = 0;
    // The default device of the list (the first, or the first software one).
    virtual Result selectDefaultDevice(bool softwareOnly, DeviceInfo& chosen) = 0;
    // A new framework object; null when it cannot be made.
    virtual std::unique_ptr<Framework3D> createFramework() = 0;
};

// The kit over OpenGL (an offscreen context of the toolkit; needs a display
// with GL, not the offscreen platform): a hardware and a software entry,
// both drawn by the GL driver in use.
std::unique_ptr<FrameworkKit> makeGlFrameworkKit();

} // namespace plat3d

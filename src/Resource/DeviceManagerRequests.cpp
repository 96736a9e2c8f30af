// The device manager's members that ask the server: the download of one
// device and the wake-up of a camera's device.

#include "Resource/DeviceManager.h"

#include <memory>

#include "Download/WebServiceComm/CmsEncodeDeviceList.h"
#include "Download/WebServiceComm/CmsResourceWakeUp.h"
#include "Resource/Entity/Logical/CameraElement.h"
#include "Resource/Entity/Logical/ElementManagerInner.h"
#include "Resource/Entity/Physical/Login/MessageLoopForDeviceLogin.h"
#include "WrenBase/Task.h"

namespace Inventory {

namespace details {
namespace {

// Where a camera's device is reached: its site, device and channel (the
// remote channel id for a camera of a remote site).
struct WakeUpTargetStruct {
    ID site = kHostWorkstationID;
    ID device = INVALID_ID;
    ID channel = INVALID_ID;
};

// Leaves the target untouched when the camera is not held. A camera of site 0 gives its own
// channel id; one of site 3, say, gives its remote channel id, since the request is addressed by
// site, device and channel together.
bool FindWakeUpTarget(ID camera, WakeUpTargetStruct& target) {
    const auto held = CElementManagerInner::Instance().FindCameraElementByID(camera);
    if (!held) {
        return false;
    }
    target.site = held->GetWorkStationID();
    target.device = held->GetDeviceID();
    target.channel = target.site == kHostWorkstationID ? held->GetChannelID() : held->GetRemoteChannelID();
    return true;
}

Wren::Base::Error::ErrorCode NotFoundError() { return Wren::Base::Error::ErrorCode(2, 20, 2); }

}  // namespace

// Wakes a device from the device-login loop and reports through the device
// manager's notice.
class CDeviceWakeUpTask : public Wren::Base::CTask {
public:
    // The parameters are references but the members are copies, so the task does not depend on the
    // caller's locals, which are gone by the time the loop runs it.
    CDeviceWakeUpTask(const unsigned& site, const unsigned& device, const unsigned& channel, const unsigned& camera)
        : m_site(site), m_device(device), m_channel(channel), m_camera(camera) {}

    void Exec() override {
        CmsResourceWakeUp result;
        const bool woken = CmsResourceWakeUp::SendCmsResourceWakeUp(result, m_site, m_device, m_channel);
        // Reports both outcomes, since the caller of AsynWakeUpDevice has long returned and only
        // learned whether the task was queued.
        CDeviceManager::Instance().NotifyWakeUpResult(m_device, m_camera, woken, result.error_code);
    }

private:
    const ID m_site;
    const ID m_device;
    const ID m_channel;
    const ID m_camera;
};

}  // namespace details

bool CDeviceManager::SyncDownloadDeviceByID(ID device) { return SyncDownloadDeviceByID(kHostWorkstationID, device, false); }

bool CDeviceManager::SyncDownloadDeviceByID(ID site, ID device, bool force) {
    // A forced call skips this test and asks the server even for a held device, which CreateDevice
    // then updates if the answer is visible.
    if (!force && FindDeviceBySiteIDAndDevice(site, device)) {
        return true;
    }
    CmsEncodeDeviceList list;
    // The request takes the device before the site, the reverse of this method's order. The empty
    // test guards front() below, which is undefined on an empty list.
    if (!CmsEncodeDeviceList::GetCmsEncodeDeviceByID(list, device, site) || list.device_list.empty()) {
        return false;
    }
    // The device is stored under the site and id in the answer, not under the arguments. Two
    // threads may fetch the same device at once; CreateDevice settles which one stays.
    CreateDevice(list.device_list.front());
    return true;
}

bool CDeviceManager::AsynWakeUpDevice(ID camera) {
    details::WakeUpTargetStruct target;
    // The order of the two tests matters: the lookup fills the target from which the task is
    // built, and nothing is posted when it fails.
    if (!details::FindWakeUpTarget(camera, target) ||
        !CMessageLoopForDeviceLogin::Instance().PostTask(
            std::make_shared<details::CDeviceWakeUpTask>(target.site, target.device, target.channel, camera))) {
        Wren::Base::Error::SetLastError(details::NotFoundError());
        return false;
    }
    return true;
}

bool CDeviceManager::SynWakeUpDevice(ID camera, Wren::Base::Error::ErrorCode& error) {
    details::WakeUpTargetStruct target;
    if (!details::FindWakeUpTarget(camera, target)) {
        error = details::NotFoundError();
        return false;
    }
    CmsResourceWakeUp result;
    const bool woken = CmsResourceWakeUp::SendCmsResourceWakeUp(result, target.site, target.device, target.channel);
    // Written on success as well, so the caller's earlier value does not survive the request. No
    // notice is queued in this form.
    error = result.error_code;
    return woken;
}

}  // namespace Inventory

#pragma once
// The update tasks of pushed websocket messages, one per message kind. The
// websocket message manager makes one per message, holding its own copy of
// the raw text, and posts it to CMessageLoopForUpdate; Exec parses the text
// and applies it to the model on that loop's single thread, so the tasks
// never run at the same time as each other. Nothing is reported back: a
// message missing a value applies that value's default, and a text that is
// not JSON is logged and dropped.

#include <string>
#include <utility>

#include "WrenBase/Task.h"

namespace Inventory {

// Base of the tasks that keep the message text.
class CRawMessageTask : public Wren::Base::CTask {
public:
    const std::string& RawMessage() const { return m_raw; }

protected:
    explicit CRawMessageTask(std::string raw) : m_raw(std::move(raw)) {}

private:
    const std::string m_raw;
};

// Message type 3: resources were added, changed or deleted on the platform.
// Drops the person cache and the remote record settings, then synchronises
// the resource types changed since the client's version. Keeps no text.
class CResourceUpdateTask : public Wren::Base::CTask {
public:
    void Exec() override;
};

// Message type 4: an access zone's arm state, the global status version and
// online/offline id lists per resource type.
class CStateUpdateTask : public CRawMessageTask {
public:
    explicit CStateUpdateTask(std::string raw) : CRawMessageTask(std::move(raw)) {}
    void Exec() override;
};

// Message types 16 and 17: the mask-detection switch or the temperature unit
// (chosen by the message's own "Type").
class CThermometryUpdateTask : public CRawMessageTask {
public:
    explicit CThermometryUpdateTask(std::string raw) : CRawMessageTask(std::move(raw)) {}
    void Exec() override;
};

// Message type 102: the wake-up state of a low-power camera.
class CWakeupStateUpdateTask : public CRawMessageTask {
public:
    explicit CWakeupStateUpdateTask(std::string raw) : CRawMessageTask(std::move(raw)) {}
    void Exec() override;
};

// Message type 103: deleted devices and elements.
class CResourceDeleteUpdateTask : public CRawMessageTask {
public:
    explicit CResourceDeleteUpdateTask(std::string raw) : CRawMessageTask(std::move(raw)) {}
    void Exec() override;
};

// Message type 210400: zone, radar, alarm sub-system and alarm host states.
class CIntrusionUpdateTask : public CRawMessageTask {
public:
    explicit CIntrusionUpdateTask(std::string raw) : CRawMessageTask(std::move(raw)) {}
    void Exec() override;
};

// Message type 220003: a third-party element's online state, or the central
// site's third-party switch.
class CThirdPartyUpdateTask : public CRawMessageTask {
public:
    explicit CThirdPartyUpdateTask(std::string raw) : CRawMessageTask(std::move(raw)) {}
    void Exec() override;
};

// Message type 240003: hot spots added, changed or removed, or e-maps deleted.
class CEmapResourceUpdateTask : public CRawMessageTask {
public:
    explicit CEmapResourceUpdateTask(std::string raw) : CRawMessageTask(std::move(raw)) {}
    void Exec() override;
};

}  // namespace Inventory

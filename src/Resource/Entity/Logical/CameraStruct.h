#pragma once
// The camera's records: the downloaded camera record with its camera part,
// the human and face attribute lists a camera supports, and the camera's
// notices with the interface through which other plug-ins receive them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Resource/Entity/IBasePublicDef/InventoryTypes.h"
#include "Resource/Entity/IBasePublicDef/WrapperRecord.h"
#include "Resource/Entity/Logical/Attribute/EncodeDeviceAttributeStruct.h"
#include "Resource/Entity/Logical/ElementStruct.h"
#include "WrenBase/Error.h"
#include "WrenBase/Observer.h"

namespace Inventory {

// The human-attribute values a camera can recognise, per attribute.
struct BodyAttribute {
    std::vector<std::int32_t> vs_age_group;
    std::vector<std::int32_t> vs_gender;
    std::vector<std::int32_t> vs_jacket_type;
    std::vector<std::int32_t> vs_jacket_color;
    std::vector<std::int32_t> vs_trousers_type;
    std::vector<std::int32_t> vs_trousers_color;
    std::vector<std::int32_t> vs_hair_style;
    std::vector<std::int32_t> vs_wear_glasses;
    std::vector<std::int32_t> vs_carrying_pack;
    std::vector<std::int32_t> vs_cycling;
    std::vector<std::int32_t> vs_carrying_something;
    std::vector<std::int32_t> vs_hat;        // kept and copied; no accessor
    std::vector<std::int32_t> vs_direction;  // kept and copied; no accessor
};

class CBodyAttribute : public CWrapperRecord<BodyAttribute> {
public:
    using CWrapperRecord::CWrapperRecord;

    // The keys under which the element store reports body attributes.
    enum BodyAttrType : std::int32_t {
        AGE_GROUP = 0,
        GENDER = 1,
        WEAR_GLASSES = 2,
        HAIR_STYLE = 3,
        JACKET_TYPE = 4,
        JACKET_COLOR = 5,
        TROUSERS_TYPE = 6,
        TROUSERS_COLOR = 7,
        CARRYING_PACK = 8,
        CARRYING_SOMETHING = 9,
        CYCLING = 10,
        HAT = 11,
        DIRECTION = 12,
    };

    INVENTORY_RECORD_OUT_FIELD(vs_age_group)
    INVENTORY_RECORD_OUT_FIELD(vs_gender)
    INVENTORY_RECORD_OUT_FIELD(vs_jacket_type)
    INVENTORY_RECORD_OUT_FIELD(vs_jacket_color)
    INVENTORY_RECORD_OUT_FIELD(vs_trousers_type)
    INVENTORY_RECORD_OUT_FIELD(vs_trousers_color)
    INVENTORY_RECORD_OUT_FIELD(vs_hair_style)
    INVENTORY_RECORD_OUT_FIELD(vs_wear_glasses)
    INVENTORY_RECORD_OUT_FIELD(vs_carrying_pack)
    INVENTORY_RECORD_OUT_FIELD(vs_cycling)
    INVENTORY_RECORD_OUT_FIELD(vs_carrying_something)
};

// The face-attribute values a camera can recognise, per attribute.
struct FaceAttribute {
    std::vector<std::int32_t> vs_mask;
    std::vector<std::int32_t> temperature_state;
    std::vector<std::int32_t> vs_age_group;
    std::vector<std::int32_t> vs_gender;
    std::vector<std::int32_t> vs_wear_glasses;
    std::vector<std::int32_t> vc_smile;
};

class CFaceAttribute : public CWrapperRecord<FaceAttribute> {
public:
    using CWrapperRecord::CWrapperRecord;

    // The keys under which the element store reports face attributes (4 is
    // not used).
    enum FaceAttrType : std::int32_t {
        FACE_AGE_GROUP = 0,
        FACE_GENDER = 1,
        FACE_WEAR_GLASSES = 2,
        FACE_SMILE = 3,
        FACE_TEMPERATURE_STATE = 5,
        FACE_MASK = 6,
    };

    INVENTORY_RECORD_OUT_FIELD(vs_mask)
    INVENTORY_RECORD_OUT_FIELD(temperature_state)
    INVENTORY_RECORD_OUT_FIELD(vs_age_group)
    INVENTORY_RECORD_OUT_FIELD(vs_gender)
    INVENTORY_RECORD_OUT_FIELD(vs_wear_glasses)
    INVENTORY_RECORD_OUT_FIELD(vc_smile)
};

// The camera part of a downloaded camera record.
struct CameraAttributeStruct {
    std::uint8_t multi_stream_proto = 0;
    BodyAttribute human_attribute;
    FaceAttribute face_attribute;
    std::uint8_t preview_adaptive_stream = 0;
    bool b_support_playback_adaptive_stream = false;
    std::int32_t playback_limit_time = -1;
    std::int32_t fec_place_type = -1;  // fisheye placement; -1 until fetched
    bool b_fec_place_type_downloaded = false;
};

// One camera as the server describes it.
struct CameraStruct {
    EncodeDeviceAttribute device_attribute;
    ElementAttributeStruct element_attribute;
    CameraAttributeStruct camera_attribute;
    std::int32_t method = 0;  // 0 add, 1 modify, 2 delete

    CameraStruct() = default;
    CameraStruct(const EncodeDeviceAttribute& device, const ElementAttributeStruct& element,
                 const CameraAttributeStruct& camera)
        : device_attribute(device), element_attribute(element), camera_attribute(camera) {}
};

// What a camera notice reports. The numbers are part of the interface with
// the other plug-ins; no other value is sent.
struct CameraObserverStates {
    enum State : std::int32_t {
        CAMERA_ONLINE = 2,
        CAMERA_OFFLINE = 3,
        DEVICE_LOGIN_SUCCEEDED = 4,
        DEVICE_LOGIN_FAILED = 5,
        NAME_CHANGED = 6,  // strName: the new name
        WAKEUP_STATUS_CHANGED = 7,
        PROTOCOL_TYPE_CHANGED = 8,
        FEC_PLACE_TYPE_OBTAINED = 12,
        FEC_PLACE_TYPE_FAILED = 13,  // error_code_: why
    };
};

// One camera notice; a notice fills only the fields its state needs.
struct CameraObserverParam : CameraObserverStates {
    ID id = INVALID_ID;  // the camera's element id
    ID workstation_id = kHostWorkstationID;
    State enumState = static_cast<State>(0);
    std::string strName;
    std::uint64_t current_config_number = 0;
    Wren::Base::Error::ErrorCode error_code_;
};

class CCameraObserverParam : public CWrapperRecord<CameraObserverParam>, public CameraObserverStates {
public:
    using CWrapperRecord::CWrapperRecord;

    INVENTORY_RECORD_FIELD(id)
    INVENTORY_RECORD_FIELD(workstation_id)
    INVENTORY_RECORD_FIELD(enumState)
    INVENTORY_RECORD_FIELD(strName)
    INVENTORY_RECORD_FIELD(current_config_number)
    INVENTORY_RECORD_FIELD(error_code_)
};

// Implemented by the other plug-ins; called on the notification loop, in
// registration order.
class CCameraObserver : public Wren::Base::IBaseObserver {
public:
    using Param = std::shared_ptr<CCameraObserverParam>;

    virtual void UpdateCameraState(const Param& param) = 0;

protected:
    ~CCameraObserver() = default;
};

}  // namespace Inventory

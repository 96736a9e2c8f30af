#pragma once
// The business library's lifecycle, in the order the plug-in drives it:
//
//   InitKeystone(nullptr, configText);   // settings, logger, transport, routes
//   CLoginManager::Instance().Login(error);   // the host, before UpdateFrame
//   UpdateAfterSwitch(); SwitchLanguale("en");  // after each login or switch
//   StopWorking();
//   UninitKeystone();                    // drains the pools, ends the session
//
// Each call is recorded in the call journal as "Keystone::<name>". None of
// them throws or fails the caller; InitKeystone reports whether the
// configuration was fully usable.

#include <string>

namespace Keystone {

// The framework's common-service interface. The plug-in passes none (null);
// the library neither needs nor dereferences it.
class CICommonServiceInterface {
public:
    virtual ~CICommonServiceInterface() = default;
};

// Reads the configuration text (docs/configuration.md) and applies it: the
// log4cxx file (when named), the transport and its routes, the client data
// folder, the destroy-entity delay, the field cipher. A text that is not
// usable leaves the defaults for what it lacks and logs each problem on
// "Keystone". Returns false when there was any problem. May be called again;
// the new configuration then replaces the old one.
bool InitKeystone(CICommonServiceInterface* commonService, std::string config);

// After a login or a site switch.
void UpdateAfterSwitch();

// The client's language changed ("SwitchLanguale" is the established name).
void SwitchLanguale(std::string language);
// The language last set by SwitchLanguale ("" before).
std::string GetCurrentLanguage();

// The plug-in stops working; the session stays until UninitKeystone.
void StopWorking();

// Runs every task queued on the two thread pools to its end, then forgets
// the session (tokens, cipher key, login info, permission items).
void UninitKeystone();

}  // namespace Keystone

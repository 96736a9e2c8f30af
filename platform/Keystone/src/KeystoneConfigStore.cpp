/*
 * Keeps the process-wide Keystone configuration as an immutable object behind a mutex. Readers
 * receive a shared_ptr of their own, so a later replacement does not disturb the configuration
 * they are still using.
 */
#include <mutex>

#include "Keystone/KeystoneConfig.h"

namespace Keystone {
namespace {

struct ConfigHolderStruct {
    std::mutex mutex;
    std::shared_ptr<const CKeystoneConfig> config = std::make_shared<const CKeystoneConfig>();
};

// Leaked on purpose: readers on other threads may outlive static destruction.
ConfigHolderStruct& Holder() {
    static ConfigHolderStruct* holder = new ConfigHolderStruct();
    return *holder;
}

}  // namespace

std::shared_ptr<const CKeystoneConfig> GetKeystoneConfig() {
    ConfigHolderStruct& holder = Holder();
    std::lock_guard<std::mutex> lock(holder.mutex);
    return holder.config;
}

void SetKeystoneConfig(std::shared_ptr<const CKeystoneConfig> config) {
    // Callers such as Login dereference the result without a null test, so null is turned into a
    // default configuration.
    if (!config) {
        config = std::make_shared<const CKeystoneConfig>();
    }
    ConfigHolderStruct& holder = Holder();
    std::lock_guard<std::mutex> lock(holder.mutex);
    holder.config = std::move(config);
}

}  // namespace Keystone

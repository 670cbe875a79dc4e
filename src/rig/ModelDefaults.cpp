/*
 * Creates a hamlib rig for the model without opening any port, copies its CI-V address from its
 * configuration and its serial and timing values from its caps, then frees it. A negative or
 * unknown model gives the defaults with known false.
 */
#include "ModelDefaults.h"

#include <hamlib/rig.h>

namespace olvane {

ModelDefaults ReadModelDefaults(int model) {
    ModelDefaults d;
    if (model < 0) return d;
    RIG* rig = rig_init(static_cast<rig_model_t>(model));
    if (!rig) return d;
    d.known = true;
    const token_t token = rig_token_lookup(rig, "civaddr");
    char buffer[64] = {};
    // civAddress stays empty when the model has no "civaddr" token or reading it fails.
    if (token != RIG_CONF_END && rig_get_conf(rig, token, buffer) == RIG_OK)
        d.civAddress = QString::fromLatin1(buffer);
    const rig_caps* caps = rig->caps;
    d.maxBaud = caps->serial_rate_max;
    d.dataBits = caps->serial_data_bits;
    d.stopBits = caps->serial_stop_bits;
    d.parity = static_cast<int>(caps->serial_parity);
    d.handshake = static_cast<int>(caps->serial_handshake);
    d.retries = caps->retry;
    d.timeoutMs = caps->timeout;
    d.writeDelayMs = caps->write_delay;
    d.postWriteDelayMs = caps->post_write_delay;
    // Freed only after every caps field has been copied.
    rig_cleanup(rig);
    return d;
}

}  // namespace olvane

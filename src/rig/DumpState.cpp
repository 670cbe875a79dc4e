/*
 * Builds the two texts of DescribeRig from an open hamlib handle. The body takes numbered lines
 * and lists mostly from rig->state, and the settings take key=value lines mostly from rig->caps.
 * Each list is written until hamlib's end entry or its array size, whichever comes first, then
 * closed by a line of zeros. All numbers go through format, which cuts each piece at 255 bytes.
 */
#include "DumpState.h"

#include <cinttypes>
#include <cstdio>

// Exported by hamlib 4.5 but declared only in one of its private headers.
extern "C" int rig_sprintf_agc_levels(RIG* rig, char* str, int lenstr);

namespace olvane::rigctld {

namespace {

// snprintf returns the length it would have written, so a 300-character result is cut to the 255
// bytes that fit before the terminator; a negative return (an encoding error) gives an empty
// piece.
QByteArray format(const char* pattern, auto... values) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, values...);
    return QByteArray(buffer, n < 0 ? 0 : std::min<int>(n, sizeof buffer - 1));
}

// One line per range: start, end, the mode mask in hexadecimal, low and high power, VFO and
// antenna.
QByteArray rangeLines(const freq_range_t* list) {
    QByteArray out;
    for (int i = 0; i < HAMLIB_FRQRANGESIZ && !RIG_IS_FRNG_END(list[i]); ++i) {
        const freq_range_t& r = list[i];
        out += format("%f %f 0x%" PRIx64 " %d %d 0x%x 0x%x\n", r.startf, r.endf,
                      static_cast<uint64_t>(r.modes), r.low_power, r.high_power,
                      static_cast<unsigned>(r.vfo), static_cast<unsigned>(r.ant));
    }
    // The zero line is added even to an empty list, so the reader always finds where the list
    // ends.
    return out + "0 0 0 0 0 0 0\n";
}

QByteArray mask(setting_t bits) {
    return format("0x%" PRIx64 "\n", static_cast<uint64_t>(bits));
}

}  // namespace

DumpState DescribeRig(RIG* rig) {
    DumpState d;
    const rig_state& s = rig->state;
    const rig_caps& caps = *rig->caps;
    QByteArray& b = d.body;
    b += "1\n";  // protocol version
    // The order of these lines is fixed: the reader takes each line by position, so nothing may be
    // added or moved.
    b += format("%d\n", static_cast<int>(caps.rig_model));
    b += "0\n";  // the ITU region, no longer used
    b += rangeLines(s.rx_range_list);
    b += rangeLines(s.tx_range_list);
    // Each tuning step is written as its mode mask and its step size.
    for (int i = 0; i < HAMLIB_TSLSTSIZ && !RIG_IS_TS_END(s.tuning_steps[i]); ++i)
        b += format("0x%" PRIx64 " %ld\n", static_cast<uint64_t>(s.tuning_steps[i].modes),
                    static_cast<long>(s.tuning_steps[i].ts));
    // Closes the step list, as "0 0" closes the filter list below.
    b += "0 0\n";
    for (int i = 0; i < HAMLIB_FLTLSTSIZ && !RIG_IS_FLT_END(s.filters[i]); ++i)
        b += format("0x%" PRIx64 " %ld\n", static_cast<uint64_t>(s.filters[i].modes),
                    static_cast<long>(s.filters[i].width));
    b += "0 0\n";
    b += format("%ld\n%ld\n%ld\n", static_cast<long>(s.max_rit), static_cast<long>(s.max_xit),
                static_cast<long>(s.max_ifshift));
    b += format("%d\n", static_cast<int>(s.announces));
    // Values stop at the first zero entry, each followed by a space; the newline is written even
    // when the list is empty.
    for (int i = 0; i < HAMLIB_MAXDBLSTSIZ && s.preamp[i]; ++i) b += format("%d ", s.preamp[i]);
    b += '\n';
    for (int i = 0; i < HAMLIB_MAXDBLSTSIZ && s.attenuator[i]; ++i)
        b += format("%d ", s.attenuator[i]);
    b += '\n';
    // Six lines, in this order: get and set functions, get and set levels, get and set parameters.
    b += mask(s.has_get_func) + mask(s.has_set_func) + mask(s.has_get_level) +
         mask(s.has_set_level) + mask(s.has_get_parm) + mask(s.has_set_parm);

    QByteArray& k = d.settings;
    k += format("vfo_ops=0x%x\n", static_cast<unsigned>(caps.vfo_ops));
    k += format("ptt_type=0x%x\n", static_cast<unsigned>(s.pttport.type.ptt));
    k += format("targetable_vfo=0x%x\n", static_cast<unsigned>(caps.targetable_vfo));
    // Each has_ line is 1 when the caps hold that callback and 0 when it is null.
    k += format("has_set_vfo=%d\n", caps.set_vfo != nullptr);
    k += format("has_get_vfo=%d\n", caps.get_vfo != nullptr);
    k += format("has_set_freq=%d\n", caps.set_freq != nullptr);
    k += format("has_get_freq=%d\n", caps.get_freq != nullptr);
    k += format("has_set_conf=%d\n", caps.set_conf != nullptr);
    k += format("has_get_conf=%d\n", caps.get_conf != nullptr);
    k += format("has_power2mW=%d\n", caps.power2mW != nullptr);
    k += format("has_mW2power=%d\n", caps.mW2power != nullptr);
    k += format("timeout=%d\n", caps.timeout);
    k += format("rig_model=%d\n", static_cast<int>(caps.rig_model));
    k += QByteArray("rigctld_version=") + hamlib_version2 + '\n';
    // The buffer starts zeroed, so it holds a terminated text whatever the call writes.
    char agc[1024] = {};
    rig_sprintf_agc_levels(rig, agc, sizeof agc);
    k += QByteArray("agc_levels=") + agc + '\n';
    // A list that the caps lack gets no line at all, not an empty one.
    if (caps.ctcss_list) {
        k += "ctcss_list=";
        // Tones are stored in tenths, so 885 becomes " 88.5"; the remainder is a single digit.
        for (int i = 0; i < CTCSS_LIST_SIZE && caps.ctcss_list[i] != 0; ++i)
            k += format(" %u.%1u", caps.ctcss_list[i] / 10, caps.ctcss_list[i] % 10);
        k += '\n';
    }
    if (caps.dcs_list) {
        k += "dcs_list=";
        for (int i = 0; i < DCS_LIST_SIZE && caps.dcs_list[i] != 0; ++i)
            k += format(" %u", caps.dcs_list[i]);
        k += '\n';
    }
    // "done" ends the settings.
    k += "done\n";
    return d;
}

}  // namespace olvane::rigctld
